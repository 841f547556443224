#pragma once

#include <optional>

namespace selection {

// The fewest and most credits a registration should have, from the settings
// registration/minimumCredits and registration/maximumCredits. Neither is set by
// default; a value that is not a whole number from 0 counts as not set.
struct CreditLimits {
    std::optional<int> minimum;
    std::optional<int> maximum;

    static CreditLimits fromSettings();
    bool allows(int total) const;
};

} // namespace selection
