#include "engineinfo.h"

#include "database.h"
#include "dialect.h"
#include "connection.h"

#include <sqlite3.h>

namespace store {

QString engineName()
{
    return QStringLiteral("SQLite");
}

QString engineVersion()
{
    // The library loaded at run time, which Qt's SQLite driver uses too.
    return QString::fromLatin1(sqlite3_libversion());
}

QString engineName(const Database &db)
{
    return db.dialect().name;
}

QString engineVersion(Database &db)
{
    try {
        return db.engineVersion();
    } catch (const StoreError &) {
        return QString();
    }
}

} // namespace store
