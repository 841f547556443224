#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace exchange {

// One column of a table as the application writes it. `width` is the most
// characters the editors' boxes take (0: no limit); `exactWidth` means the value
// must have exactly that many; `required` columns may not be empty.
struct ColumnRule {
    QString name;
    int width = 0;
    bool exactWidth = false;
    bool required = false;
    // Coded columns: the stored codes "1" and "0" and the words the student
    // editor shows for them; empty for plain text.
    QString wordForOne;
    QString wordForZero;
};

// A table's visible columns in their stored order (the hidden row identity `id`
// is not among them) and its natural key column.
struct TableRules {
    QString name;
    QList<ColumnRule> columns;
    QString key;

    QStringList columnNames() const;
    // The column's place, or -1.
    int indexOf(const QString &column) const;
};

const TableRules &studentTable();
const TableRules &courseTable();
const TableRules &registrationTable();   // select_father
const TableRules &selectionTable();      // select_son

// The four tables in the order a workbook of every table lists them.
QList<const TableRules *> allTables();
// A table by its own name, or nullptr.
const TableRules *tableNamed(const QString &name);

} // namespace exchange
