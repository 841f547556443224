#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

namespace store {

class Database;

// Prepared statements kept for reuse on one database, by statement text. Internal to the store.
class StatementCache {
public:
    explicit StatementCache(std::shared_ptr<Database> db);

    QSqlQuery &get(const QString &text);
    // Runs a write with bound values and returns the rows it touched.
    int write(const QString &text, const QVariantList &values);
    // A column name from the known field list, escaped for the engine.
    QString escapedColumn(const QString &name) const;

private:
    std::shared_ptr<Database> m_db;
    QHash<QString, QSqlQuery> m_prepared;
};

} // namespace store
