#include "exchangestore.h"

#include "database.h"

namespace exchange {

namespace {

// Keys are looked up this many to a statement.
constexpr int kKeysPerLookup = 200;

QString marks(qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

} // namespace

RowCursor::RowCursor(store::Statement rows) : m_rows(std::move(rows)), m_columns(m_rows.columnCount())
{
}

void Writer::run(const QVariantList &values)
{
    m_statement->bindAll(values).execute();
}

ExchangeStore::ExchangeStore(store::Database &database) : m_database(database)
{
}

ExchangeStore::~ExchangeStore() = default;

std::unique_ptr<store::Transaction> ExchangeStore::beginWrite()
{
    return std::make_unique<store::Transaction>(m_database);
}

store::Statement &ExchangeStore::prepared(const QString &statement)
{
    auto found = m_statements.find(statement);
    if (found == m_statements.end())
        found = m_statements.emplace(statement, m_database.Prepare(statement)).first;
    return found->second;
}

QSet<QString> ExchangeStore::storedKeys(const QString &table, const QString &column, const QStringList &keys)
{
    QSet<QString> stored;
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerLookup) {
        const QStringList part = keys.mid(from, kKeysPerLookup);
        store::Statement &query =
            prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)").arg(column, table, marks(part.size())));
        query.bindAll(QVariantList(part.begin(), part.end()));
        while (query.next())
            stored.insert(query.text(0));
    }
    return stored;
}

Writer ExchangeStore::inserter(const QString &table, const QStringList &columns)
{
    return Writer(prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks(columns.size()))));
}

Writer ExchangeStore::updater(const QString &table, const QString &keyColumn, const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    return Writer(prepared(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), keyColumn)));
}

Writer ExchangeStore::remover(const QString &table, const QString &keyColumn)
{
    return Writer(prepared(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn)));
}

qint64 ExchangeStore::count(const QString &table)
{
    store::Statement rows = m_database.Read(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return rows.next() ? rows.integer(0) : 0;
}

RowCursor ExchangeStore::readTable(const QString &table, const QStringList &columns)
{
    return RowCursor(
        m_database.Read(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table)));
}

RowCursor ExchangeStore::readRegistrations()
{
    return RowCursor(m_database.Read(
        QStringLiteral("SELECT f.register_no, f.student_no, f.register_date, s.sub_no"
                       " FROM select_father AS f LEFT JOIN select_son AS s ON s.register_no = f.register_no"
                       " ORDER BY f.id, s.id")));
}

} // namespace exchange
