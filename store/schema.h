#pragma once

#include "historyschema.h"
#include "tabledef.h"

#include <QString>
#include <QStringList>

namespace store {

struct Dialect;

// The statement that adds the row version to a table made before it, at the end, after `id`.
QString addRowVersionStatement(const Dialect &dialect, const QString &table);

// The statements that create the four tables, their keys and cascades in the
// engine's SQL...
QStringList tableStatements(const Dialect &dialect);
// ...and their indexes and triggers, which a bulk load runs after the rows.
QStringList indexStatements(const Dialect &dialect);
// The triggers among them that carry a corrected student or course number over to
// the registrations that hold it (on a server, made or replaced with their functions).
QStringList carryStatements(const Dialect &dialect);
// All of them, then the change history's (historyStatements), in that order. Only
// school-db and test fixtures run them.
QStringList schemaStatements(const Dialect &dialect);

} // namespace store
