/*
 * Keeps one prepared query per statement text, made on first use and run again with new values.
 */
#include "statementcache.h"

#include "database.h"
#include "sqlhelpers.h"

#include <QSqlDriver>

namespace store {

StatementCache::StatementCache(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

// The reference holds only until a get() that inserts, since QHash may then move its values.
QSqlQuery &StatementCache::get(const QString &text)
{
    auto found = m_prepared.find(text);
    if (found == m_prepared.end())
        found = m_prepared.insert(text, prepared(m_db->connection(), text));
    return found.value();
}

int StatementCache::write(const QString &text, const QVariantList &values)
{
    QSqlQuery &q = get(text);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    exec(q);
    // Read before finish(), since an inactive query reports -1.
    const int touched = q.numRowsAffected();
    q.finish();
    return touched;
}

QString StatementCache::escapedColumn(const QString &name) const
{
    return m_db->connection().driver()->escapeIdentifier(name, QSqlDriver::FieldName);
}

} // namespace store
