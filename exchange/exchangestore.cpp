#include "exchangestore.h"

#include "database.h"
#include "storeerror.h"

#include <QSqlError>
#include <QSqlRecord>

namespace exchange {

namespace {

// Keys are looked up this many to a statement.
constexpr int kKeysPerLookup = 200;

[[noreturn]] void fail(const QSqlError &error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw store::StoreError(text, error.nativeErrorCode());
}

QVariant bound(const QVariant &value)
{
    return value.isNull() ? QVariant() : value;
}

QString marks(qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

} // namespace

RowCursor::RowCursor(QSqlQuery query)
    : m_query(std::make_unique<QSqlQuery>(std::move(query))), m_columns(m_query->record().count())
{
}

RowCursor::~RowCursor()
{
    if (m_query)
        m_query->finish();
}

bool RowCursor::next()
{
    if (m_query->next())
        return true;
    if (m_query->lastError().isValid())
        fail(m_query->lastError());
    m_query->finish();
    return false;
}

QByteArray RowCursor::value(int column) const
{
    const QVariant value = m_query->value(column);
    return value.isNull() ? QByteArray() : value.toString().toUtf8();
}

ExchangeStore::ExchangeStore(store::Database &database) : m_database(database)
{
}

ExchangeStore::~ExchangeStore() = default;

std::unique_ptr<store::Transaction> ExchangeStore::beginWrite()
{
    return std::make_unique<store::Transaction>(m_database);
}

QSqlQuery &ExchangeStore::prepared(const QString &statement)
{
    auto found = m_statements.find(statement);
    if (found != m_statements.end())
        return found->second;
    QSqlQuery query(m_database.connection());
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        fail(query.lastError());
    return m_statements.emplace(statement, std::move(query)).first->second;
}

void ExchangeStore::run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, bound(values.at(i)));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        fail(error);
    }
}

QSet<QString> ExchangeStore::storedKeys(const QString &table, const QString &column, const QStringList &keys)
{
    QSet<QString> stored;
    for (qsizetype from = 0; from < keys.size(); from += kKeysPerLookup) {
        const QStringList part = keys.mid(from, kKeysPerLookup);
        QSqlQuery &query = prepared(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IN (%3)")
                                        .arg(column, table, marks(part.size())));
        run(query, QVariantList(part.begin(), part.end()));
        while (query.next())
            stored.insert(query.value(0).toString());
        const QSqlError error = query.lastError();
        query.finish();
        if (error.isValid())
            fail(error);
    }
    return stored;
}

void Writer::run(const QVariantList &values)
{
    m_store->run(*m_query, values);
}

Writer ExchangeStore::inserter(const QString &table, const QStringList &columns)
{
    return Writer(*this, prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")), marks(columns.size()))));
}

Writer ExchangeStore::updater(const QString &table, const QString &keyColumn, const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    return Writer(*this, prepared(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                      .arg(table, sets.join(QStringLiteral(", ")), keyColumn)));
}

Writer ExchangeStore::remover(const QString &table, const QString &keyColumn)
{
    return Writer(*this, prepared(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn)));
}

qint64 ExchangeStore::count(const QString &table)
{
    QSqlQuery &query = prepared(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    run(query, {});
    const qint64 rows = query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return rows;
}

RowCursor ExchangeStore::readTable(const QString &table, const QStringList &columns)
{
    QSqlQuery query(m_database.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table)))
        fail(query.lastError());
    return RowCursor(std::move(query));
}

RowCursor ExchangeStore::readRegistrations()
{
    QSqlQuery query(m_database.connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT f.register_no, f.student_no, f.register_date, s.sub_no"
            " FROM select_father AS f LEFT JOIN select_son AS s ON s.register_no = f.register_no"
            " ORDER BY f.id, s.id")))
        fail(query.lastError());
    return RowCursor(std::move(query));
}

} // namespace exchange
