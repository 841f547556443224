#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

class Database;
struct Dialect;

// A table every database must hold, with its columns in order (the hidden row
// identity `id`, then the row's version, last).
struct TableShape {
    QString name;
    QStringList columns;
};
const QList<TableShape> &tableShapes();
// The four tables' names.
QStringList requiredTables();

// The hidden column a write checks and bumps, so that a row changed or deleted by
// someone else since it was read is never overwritten. Databases made before it
// lack it: they open and work without the check until `school-db upgrade` adds it.
QString rowVersionColumn();
// The statement that adds it to an older table, at the end, after `id`.
QString addRowVersionStatement(const QString &table);

// The statements that create the four tables, their keys and cascades in the
// engine's SQL...
QStringList tableStatements(const Dialect &dialect);
// ...and their indexes and triggers, which a bulk load runs after the rows.
QStringList indexStatements(const Dialect &dialect);
// The change history's change_log table and its indexes in the engine's SQL (on a
// server also the triggers that write it): what `init` makes and what an upgrade of
// an older database runs to add the history.
QStringList historyStatements(const Dialect &dialect);
// The triggers that write into change_log of a file, in the same transaction, what each
// insert, update and delete on the four tables changed: TEMP triggers, one script,
// that the store's own connections create for themselves (the functions they call
// exist there alone), so other programs write the file unlogged.
QString historyTriggerScript();
// All of them, in that order. Only school-db and test fixtures run them.
QStringList schemaStatements(const Dialect &dialect);

// The column of each table that names a row to the user (a registration's number
// for its courses), as the history's key.
QString historyKeyColumn(const QString &table);

// Runs `statements` on the database inside one transaction; throws StoreError.
void runInTransaction(Database &db, const QStringList &statements);
// Runs schemaStatements() on an empty database inside one transaction; throws StoreError.
void createSchema(Database &db);

} // namespace store
