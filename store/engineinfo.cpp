#include "engineinfo.h"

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

} // namespace store
