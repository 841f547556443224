/*
 * Reads the two optional credit limits from the settings and tests a total against them.
 */
#include "creditlimits.h"

#include <QSettings>
#include <QString>

namespace selection {

namespace {

std::optional<int> setting(const QString &key)
{
    bool whole = false;
    // Going through text makes "12.5", "abc" and a missing key all fail the conversion, so each
    // reads as no limit.
    const int value = QSettings().value(key).toString().toInt(&whole);
    return whole && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CreditLimits CreditLimits::fromSettings()
{
    return {setting(QStringLiteral("registration/minimumCredits")),
            setting(QStringLiteral("registration/maximumCredits"))};
}

bool CreditLimits::allows(int total) const
{
    // Both ends are allowed: with 12 to 20, 12 and 20 pass and 21 does not.
    return (!minimum || total >= *minimum) && (!maximum || total <= *maximum);
}

} // namespace selection
