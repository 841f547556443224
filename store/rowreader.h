#pragma once

#include "columns.h"
#include "query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVector>
#include <utility>

namespace store {

class Keyset;

// Reads a record set's rows by identity a batch at a time into two windows of
// places, the batch read last and the one before, so moving back and forth over a
// boundary reads nothing. Internal to the store.
class RowReader {
public:
    // Rows are read this many at a time.
    static constexpr int kBatch = 256;

    // `base` is the base table's escaped name. Throws StoreError.
    RowReader(const QSqlDatabase &connection, const Query &query, const QString &base);

    const Columns &columns() const { return m_columns; }

    // The fields of the row at `place`, reading its batch in the direction of travel;
    // null when the row has gone from the database or out of the statement's join.
    const QVariant *row(const Keyset &keyset, int place, bool backward);
    // The row at `place` changed: it is read again when next asked for.
    void forget(int place);
    // Places moved or rows changed: everything is read again.
    void clear();

private:
    struct Window {
        int first = 0;
        int count = 0;
        QVector<QVariant> values;   // count rows of the statement's visible columns
        QVector<bool> present;      // false: the row was not found, or has changed since
        bool holds(int place) const { return place >= first && place < first + count; }
    };

    const QVariant *cached(int place) const;
    void read(const Keyset &keyset, int first);

    QSqlQuery m_query;
    Columns m_columns;
    int m_idColumn = 0;
    Window m_windows[2];
    int m_newest = 0;
    int m_lastPlace = 0;
    const QVariant *m_last = nullptr;   // the row asked for last: a field at a time is read from it
    QVector<std::pair<qint64, int>> m_slots;   // (identity, slot) of the batch being read, sorted
};

} // namespace store
