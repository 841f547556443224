#pragma once

#include "history.h"

#include <QString>
#include <QStringList>

namespace app {

// A change of the history as the clerk knows it: tables by the windows that edit
// them, columns by their captions there.

// The editor's window a table is edited in ("Student_data" for student_data); the
// table's own name for a table of no editor.
QString windowOfTable(const QString &table);

// What the change did, column by column in the table's order, each by its caption:
// "Name: 王小明 → 王大明" for an update, the values written for an insert, those
// removed for a delete; a coded column by its word.
QString describeChange(const store::Change &change);

// The numbers a change names (its row's key, the student's and the course's numbers
// in its values), for finding a student's or a course's changes.
QStringList numbersOf(const store::Change &change);

} // namespace app
