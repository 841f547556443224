#include "engine.h"

#include "pgengine.h"
#include "sqliteengine.h"

namespace store::engine {

bool isServerLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

std::unique_ptr<Connection> connect(const QString &location, const ConnectionSettings &settings,
                                    const QString &name)
{
    if (isServerLocation(location))
        return openPostgres(location, settings, name);
    return openSqlite(location, settings, name);
}

} // namespace store::engine
