/*
 * Turns Qt SQL's error returns into StoreError: prepared() and exec() both throw through
 * engineError().
 */
#include "sqlhelpers.h"

#include "dialect.h"

namespace store {

StoreError engineError(const QSqlError &error)
{
    const QString description = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return StoreError(description, error.nativeErrorCode(), sqliteDialect().classify(error.nativeErrorCode()));
}

QSqlQuery prepared(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw engineError(q.lastError());
    return q;
}

void exec(QSqlQuery &query)
{
    if (!query.exec()) {
        // Copied before finish() ends the run, so the exception carries exec()'s own failure.
        const QSqlError error = query.lastError();
        query.finish();
        throw engineError(error);
    }
}

QVariant fieldValue(QVariant value)
{
    // A null integer and a null date both come out as a null QString.
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return value;
}

} // namespace store
