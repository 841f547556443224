/*
 * Routes a location to an engine: an installed connector takes precedence over both engines, then
 * a server location goes to PostgreSQL, and whatever remains is opened by SQLite from its safe
 * text.
 */
#include "engine.h"

#include "pgengine.h"
#include "sqliteengine.h"

namespace store::engine {

namespace {

const Connector &installed()
{
    return Connectors::instance();
}

} // namespace

std::unique_ptr<Connection> connect(const Location &location, const ConnectionSettings &settings,
                                    const QString &name)
{
    if (installed())
        return installed()(location.safeText(), settings, name);
    if (location.isServer())
        return openPostgres(location, settings, name);
    return openSqlite(location.safeText(), settings, name);
}

} // namespace store::engine
