#pragma once

#include <QString>
#include <functional>

namespace store {

// Files kept beside others (a restore's copy of what it replaced) never take the
// place of an earlier one: they go under `base`, or when that is taken under the
// first free of `base`.1, `base`.2, …

// Calls `make` with each of those names in turn until it makes the file there;
// `make` returns 0, or the errno of its failure, EEXIST when something (a symbolic
// link included) already has the name. Returns the name made; another failure
// throws std::runtime_error ("name: reason").
QString makeUnderFreeName(const QString &base, const std::function<int(const QString &name)> &make);

// The first of those names that nothing has now, for telling the user beforehand.
QString firstFreeName(const QString &base);

} // namespace store
