#pragma once

#include "connection.h"

namespace store::engine {

// The server engine over libpq: `uri` is a connection URI in libpq's form
// (postgresql://[user@]host[:port]/dbname[?param=value]). The password comes from
// the settings or, when they have none, from libpq's own sources (~/.pgpass,
// PGPASSWORD, PGSERVICE).
std::unique_ptr<Connection> openPostgres(const QString &uri, const ConnectionSettings &settings,
                                         const QString &name);

// The URI as it may be shown: user@host/dbname, never a password.
QString displayLocation(const QString &uri);

} // namespace store::engine
