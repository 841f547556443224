#pragma once

#include <QString>

namespace store {

// The engine behind the store and the version of its library in this process, as
// About shows them ("SQLite", "3.40.1").
QString engineName();
QString engineVersion();

} // namespace store
