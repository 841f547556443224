#pragma once

#include <QString>
#include <functional>

namespace store {
class Database;
}

namespace demo {

// Builds a new database file with the schema, lets `fill` add rows to it, and only
// then moves it to `path`: a failed or interrupted run leaves the old file (or none)
// and no half-made one. The rows go in before the secondary indexes are built, which
// is several times faster than keeping them up to date row by row. With replace, an
// existing file at `path` is overwritten; without it, the return value is false
// when `path` already exists. The rows `fill` adds are not in the change history.
// Throws store::StoreError.
bool createDatabaseFile(const QString &path, bool replace, const std::function<void(store::Database &)> &fill = {});

// Creates the schema in the server's database at `uri` (a database made by
// createdb), in one transaction. With replace, the four tables and their rows are
// dropped first; without it, the return value is false when any of them is there.
// Throws store::StoreError.
bool createServerSchema(const QString &uri, bool replace);

} // namespace demo
