#pragma once

#include "engine.h"

namespace store::engine {

// The server engine over libpq: `uri` is a connection URI in libpq's form
// (postgresql://[user@]host[:port]/dbname[?param=value]). The password comes from
// the settings or, when they have none, from libpq's own sources (~/.pgpass,
// PGPASSWORD, PGSERVICE).
std::unique_ptr<Connection> openPostgres(const QString &uri, const ConnectionSettings &settings,
                                         const QString &name);

// `sql` with its `?` placeholders numbered as the server reads them ($1, $2, ...),
// those in quoted texts, quoted names and comments left alone; `count` receives
// how many there were.
QString numberPlaceholders(const QString &sql, int *count = nullptr);

// The URI as it may be shown: user@host/dbname, never a password.
QString displayLocation(const QString &uri);

} // namespace store::engine
