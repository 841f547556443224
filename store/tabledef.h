#pragma once

#include "columntype.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

// One column of a table: how it is stored, what the editors let a clerk type into
// it, and how they label it.
struct FieldDef {
    QString name{};
    ColumnType type = ColumnType::Text;
    // The most characters the editors take (0: no limit); with `exactWidth`, exactly
    // that many. `checkedWidth`: the engine refuses any other width as well.
    int width = 0;
    bool exactWidth = false;
    bool checkedWidth = false;
    bool required = false;
    bool unique = false;
    // The column this one names a row by; deleting or renumbering that row carries
    // over here (e.g. "select_father(register_no)"). Empty for none.
    QString references{};
    // A coded column stores "1" and "0"; the student editor shows these words for them.
    QString wordForOne{};
    QString wordForZero{};
    // The label the editor shows for the column: beside its box, or its grid heading
    // without the heading's padding. The student editor's are designed texts, marked
    // for translation under "designed".
    const char *caption = "";

    bool coded() const { return !wordForOne.isEmpty(); }
};

// One table: its visible columns in their stored order and its natural key. Every
// table is stored with the hidden row identity and row version after them, so the
// columns the editors address by position keep their places.
struct TableDef {
    QString name;
    QList<FieldDef> columns;
    QString key;   // the column that names a row to the user (a registration's number for its courses)
    QStringList uniqueTogether;   // a key over several columns; empty for none

    QStringList columnNames() const;
    // The visible columns, then the hidden ones, as the engine holds them.
    QStringList storedColumnNames() const;
    // The column's place among the visible ones, or -1.
    int indexOf(const QString &column) const;
};

const TableDef &studentTable();        // student_data
const TableDef &courseTable();         // course
const TableDef &registrationTable();   // select_father
const TableDef &selectionTable();      // select_son

// The four tables, parents before the children that name their rows.
QList<const TableDef *> allTables();
// A table by its own name, or nullptr.
const TableDef *tableNamed(const QString &name);
// The four tables' names, in that order.
QStringList requiredTables();

// The hidden columns every table ends with: the row identity every write names its
// row by, then the row's version.
const QList<FieldDef> &hiddenColumns();
// Whether `column` (in any letters) is one of them.
bool isHiddenColumn(const QString &column);

// The hidden column a write checks and bumps, so that a row changed or deleted by
// someone else since it was read is never overwritten. Databases made before it
// lack it: they open and work without the check until `school-db upgrade` adds it.
QString rowVersionColumn();

} // namespace store
