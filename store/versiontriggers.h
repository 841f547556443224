#pragma once

#include <QString>
#include <QStringList>

namespace store {

class Database;
struct Dialect;

// The triggers that move a row's version whatever program updates the row (the
// sqlite3 shell, psql, an older version of this one), so that a clerk's save of a
// row changed that way is refused as any other clerk's change would be. The store's
// own writes move the version themselves; the triggers leave those as they are.
QStringList rowVersionTriggerStatements(const Dialect &dialect);

// The statements of the triggers the database lacks (none when it has them all):
// what an upgrade of a database made before them runs, after the row versions.
QStringList missingRowVersionTriggers(Database &db);

} // namespace store
