#include "engine.h"

#include "location.h"
#include "pgengine.h"
#include "sqliteengine.h"

namespace store::engine {

bool isServerLocation(const QString &location)
{
    return Location::isServer(location);
}

namespace {

const Connector &installed()
{
    return Connectors::instance();
}

} // namespace

std::unique_ptr<Connection> connect(const QString &location, const ConnectionSettings &settings,
                                    const QString &name)
{
    if (installed())
        return installed()(location, settings, name);
    if (isServerLocation(location))
        return openPostgres(location, settings, name);
    return openSqlite(location, settings, name);
}

} // namespace store::engine
