#pragma once

#include <QSqlDatabase>
#include <QStringList>

namespace store {

// The statements that create the four tables, their keys, cascades, triggers and
// indexes on an empty SQLite database. Only school-db and test fixtures run them.
QStringList schemaStatements();
// Runs schemaStatements() on an open connection inside one transaction; throws StoreError.
void createSchema(QSqlDatabase &connection);
// The four tables every database must hold.
QStringList requiredTables();

} // namespace store
