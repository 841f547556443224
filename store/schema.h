#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

class Database;
struct Dialect;

// A table every database must hold, with the columns both engines have, in order
// (the hidden row identity `id` last).
struct TableShape {
    QString name;
    QStringList columns;
};
const QList<TableShape> &tableShapes();
// The four tables' names.
QStringList requiredTables();

// The statements that create the four tables, their keys and cascades in the
// engine's SQL...
QStringList tableStatements(const Dialect &dialect);
// ...and their indexes and triggers, which a bulk load runs after the rows.
QStringList indexStatements(const Dialect &dialect);
// Both, in that order. Only school-db and test fixtures run them.
QStringList schemaStatements(const Dialect &dialect);

// Runs `statements` on the database inside one transaction; throws StoreError.
void runInTransaction(Database &db, const QStringList &statements);
// Runs schemaStatements() on an empty database inside one transaction; throws StoreError.
void createSchema(Database &db);

} // namespace store
