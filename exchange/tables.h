#pragma once

#include "tabledef.h"

#include <QList>

namespace exchange {

// The exchange reads and writes the tables as the store defines them: a column's
// width, whether it is required, and a coded column's words are the rules every
// imported value meets (rowchecks.h); a table's visible columns in their stored
// order are the columns of its files.
using ColumnRule = store::FieldDef;
using TableRules = store::TableDef;

using store::allTables;
using store::courseTable;
using store::registrationTable;
using store::selectionTable;
using store::studentTable;
using store::tableNamed;

// The columns of a registrations file, one row per selected course: the header's
// columns, then the course's number.
QList<ColumnRule> registrationFileColumns();
// The columns' names, in order.
QStringList namesOf(const QList<ColumnRule> &columns);

} // namespace exchange
