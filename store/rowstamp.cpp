#include "rowstamp.h"

#include <QCoreApplication>

#include "database.h"
#include "dialect.h"
#include "schema.h"
#include "storeerror.h"

namespace store {

namespace {

// The row as read, in the statement that writes it, so no other write can come between
// the check and the write: its identity, and its version where there is one.
QString asRead(Database &db, const RowStamp &stamp, QVariantList &values)
{
    values << stamp.id;
    if (!db.hasRowVersions())
        return QStringLiteral(" WHERE id = ?");
    values << stamp.version;
    return QStringLiteral(" WHERE id = ? AND %1 = ?").arg(rowVersionColumn());
}

void written(qint64 rows)
{
    if (rows == 0)
        throw conflict();
}

} // namespace

StoreError conflict()
{
    return StoreError(QCoreApplication::translate("store", "The row was changed or deleted by someone else after it was read;"
                                     " nothing was written."),
                      QString(), StoreError::Kind::Conflict);
}

void updateAsRead(Database &db, const QString &table, const QStringList &sets, QVariantList values,
                  const RowStamp &stamp)
{
    QStringList assignments = sets;
    if (db.hasRowVersions())
        assignments << QStringLiteral("%1 = %1 + 1").arg(rowVersionColumn());
    const QString where = asRead(db, stamp, values);
    written(db.Execute(QStringLiteral("UPDATE %1 SET %2").arg(db.dialect().quote(table),
                                                              assignments.join(QStringLiteral(", ")))
                           + where,
                       values));
}

void deleteAsRead(Database &db, const QString &table, const RowStamp &stamp)
{
    QVariantList values;
    const QString where = asRead(db, stamp, values);
    written(db.Execute(QStringLiteral("DELETE FROM %1").arg(db.dialect().quote(table)) + where, values));
}

} // namespace store
