#pragma once

#include "connection.h"
#include "location.h"

namespace store::engine {

// The server engine over libpq, on a server's location. The password comes from
// the settings or, when they have none, from libpq's own sources (~/.pgpass,
// PGPASSWORD, PGSERVICE).
std::unique_ptr<Connection> openPostgres(const Location &location, const ConnectionSettings &settings,
                                         const QString &name);

} // namespace store::engine
