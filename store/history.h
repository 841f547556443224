#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace store {

class Database;

// One row of the change history: what one insert, update or delete did to one row.
struct Change {
    qint64 id = 0;
    qint64 group = 0;   // the rows one save or delete wrote share it
    QString when;       // UTC, ISO 8601
    QString who;
    QString table;
    QString key;        // the row's number as the user knows it (its table's key)
    qint64 rowId = 0;
    QString action;     // insert, update or delete
    QString oldValues;  // JSON: the columns as they were (an update: those it changed)
    QString newValues;  // JSON: the columns as they became
};

// Which changes to read; an empty field does not filter.
struct ChangeFilter {
    QString table;
    QString key;
    QString since;      // a date or time, compared with Change::when
    int limit = 0;      // the newest this many; 0 for all
};

// The history's columns, in the order of Change's members.
QStringList changeColumns();

// A change's old or new values (Change::oldValues, Change::newValues) by column;
// empty for none.
QVariantMap changedValues(const QString &json);

// Whether the database keeps a change history (an older file may not).
bool hasHistory(Database &db);

// The changes that pass the filter, newest first. Throws StoreError.
QList<Change> readChanges(Database &db, const ChangeFilter &filter);

// Puts every row the change `group` wrote back as it was before, in one
// transaction that the history records as a change of its own: a deleted row comes
// back (a registration with its courses), an added one goes, an updated one gets
// its old values. Refused with a StoreError of Kind::Conflict, and nothing done,
// when a row is no longer as that change left it; the message says who changed it
// since, when the history knows.
void undoChange(Database &db, qint64 group);

} // namespace store
