#pragma once

#include "storeerror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// The store's own plumbing over Qt SQL; not for use outside the store.
namespace store {

// The engine's failure as the store reports it: its own description (without the
// driver's "Unable to fetch row" and the like), native code and kind.
StoreError engineError(const QSqlError &error);

// A forward-only statement prepared on the connection; throws StoreError.
QSqlQuery prepared(const QSqlDatabase &connection, const QString &statement);
// Runs a prepared statement with the values bound to it; throws StoreError, leaving it finished.
void exec(QSqlQuery &query);
// A field as the record set hands it out: a null is a valid, null text.
QVariant fieldValue(QVariant value);

} // namespace store
