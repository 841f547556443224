#include "engine.h"

#include "sqliteengine.h"

namespace store::engine {

namespace {

bool isServerLocation(const QString &location)
{
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

} // namespace

std::unique_ptr<Connection> connect(const QString &location, const ConnectionSettings &settings,
                                    const QString &name)
{
    if (isServerLocation(location))
        throw StoreError(QStringLiteral("This program opens database files only, not the server at '%1'.")
                             .arg(location));
    return openSqlite(location, settings, name);
}

} // namespace store::engine
