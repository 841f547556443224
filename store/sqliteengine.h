#pragma once

#include "connection.h"

namespace store::engine {

// The embedded engine over SQLite's own C library: `path` is a database file.
std::unique_ptr<Connection> openSqlite(const QString &path, const ConnectionSettings &settings,
                                       const QString &name);

} // namespace store::engine
