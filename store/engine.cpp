#include "engine.h"

#include "pgengine.h"
#include "sqliteengine.h"

namespace store::engine {

namespace {

Connector &installed()
{
    static Connector connector;
    return connector;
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

Connector installConnector(Connector connector)
{
    Connector previous = std::move(installed());
    installed() = std::move(connector);
    return previous;
}

} // namespace store::engine
