#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {

class Database;
class StoreError;

// A row as it was read: its identity and its version (always 0 in a database
// without row versions, where only the row's existence is checked).
struct RowStamp {
    qint64 id = 0;
    qint64 version = 0;
    bool operator==(const RowStamp &) const = default;
};

// The refusal of a write to a row that someone else changed or deleted since it was read.
StoreError conflict();

// "UPDATE table SET sets WHERE <the row as read>", bumping the version where the
// database has one; `values` are the sets' values. Throws conflict() when the row
// is no longer as read: nothing is written then.
void updateAsRead(Database &db, const QString &table, const QStringList &sets, QVariantList values,
                  const RowStamp &stamp);
// Deletes the row of `table` as read; throws conflict() when it is no longer as read.
void deleteAsRead(Database &db, const QString &table, const RowStamp &stamp);

} // namespace store
