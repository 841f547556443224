/*
 * Wraps one engine statement on loan from its keeper and converts values on the way in and out.
 * Binding, stepping and reading go through prepared(), which throws once the keeper is closed or
 * the statement has been moved away. The loan ends on destruction or when another Statement is
 * move-assigned over this one: the engine statement then goes back with its SQL text and the
 * generation it was taken under.
 */
#include "statement.h"

#include "connection.h"

namespace store {

void bindValue(engine::Statement &statement, int index, const QVariant &value)
{
    // Tested before the type, so a null int is bound as NULL and not as 0.
    if (value.isNull()) {
        statement.bindNull(index);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        statement.bindInteger(index, value.toLongLong());
        return;
    case QMetaType::QByteArray:
        // The bytes are taken as UTF-8 already and bound unconverted.
        statement.bindText(index, value.toByteArray());
        return;
    default:
        // A double lands here too: 2.5 is bound as the text "2.5".
        statement.bindText(index, value.toString().toUtf8());
    }
}

QVariant textValue(QByteArrayView utf8)
{
    // An empty text has a pointer and size 0, so it passes this test and stays an empty, non-null
    // string.
    if (utf8.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return QString::fromUtf8(utf8);
}

Statement::Statement(std::shared_ptr<StatementKeeper> db, QString sql, std::unique_ptr<engine::Statement> statement)
    : m_db(std::move(db)), m_sql(std::move(sql)), m_statement(std::move(statement)),
      m_generation(m_db ? m_db->keeperGeneration() : 0)
{
}

// The move leaves the source's pointers null, so its destructor gives nothing back.
Statement::Statement(Statement &&other) noexcept = default;

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back first, while m_db still names the keeper it came
        // from.
        if (m_db && m_statement)
            m_db->giveBack(m_sql, std::move(m_statement), m_generation);
        m_db = std::move(other.m_db);
        m_sql = std::move(other.m_sql);
        m_statement = std::move(other.m_statement);
        m_generation = other.m_generation;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_db && m_statement)
        m_db->giveBack(m_sql, std::move(m_statement), m_generation);
}

bool Statement::stale() const
{
    return !m_db || m_db->keeperGeneration() != m_generation;
}

engine::Statement &Statement::prepared() const
{
    if (!m_statement || !m_db || !m_db->keeperOpen())
        throw StoreError(QStringLiteral("The database is not open."));
    return *m_statement;
}

Statement &Statement::bindNull(int index)
{
    prepared().bindNull(index);
    return *this;
}

Statement &Statement::bindInteger(int index, qint64 value)
{
    prepared().bindInteger(index, value);
    return *this;
}

Statement &Statement::bindText(int index, QByteArrayView utf8)
{
    prepared().bindText(index, utf8);
    return *this;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    bindValue(prepared(), index, value);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    // Placeholders beyond the list are not touched: with SQLite, two values for three placeholders
    // leave the third as last bound.
    for (int i = 0; i < values.size(); ++i)
        bind(i, values.at(i));
    return *this;
}

qint64 Statement::execute()
{
    engine::Statement &statement = prepared();
    // Drops a run begun with next(), so the loop starts from the beginning.
    statement.reset();
    // Stepped to the end because the SQLite engine takes its count of changes only when the run is
    // done.
    while (statement.next()) {
    }
    const qint64 written = statement.changes();
    statement.reset();
    return written;
}

bool Statement::next()
{
    return prepared().next();
}

void Statement::reset()
{
    // Does not go through prepared(), so a moved-from statement is left alone instead of throwing.
    if (m_statement)
        m_statement->reset();
}

int Statement::columnCount() const
{
    return prepared().columnCount();
}

QString Statement::columnName(int column) const
{
    return prepared().columnName(column);
}

QByteArrayView Statement::utf8(int column) const
{
    return prepared().text(column);
}

bool Statement::isNull(int column) const
{
    return prepared().isNull(column);
}

qint64 Statement::integer(int column) const
{
    return prepared().integer(column);
}

QString Statement::text(int column) const
{
    const QByteArrayView value = utf8(column);
    return value.isNull() ? QString() : QString::fromUtf8(value);
}

QVariant Statement::value(int column) const
{
    engine::Statement &statement = prepared();
    switch (statement.type(column)) {
    case engine::Statement::Type::Integer:
        return QVariant(qlonglong(statement.integer(column)));
    case engine::Statement::Type::Real:
        return QVariant(statement.real(column));
    case engine::Statement::Type::Null:
    case engine::Statement::Type::Text:
        break;
    }
    // NULL comes this way too: its null view becomes a null text.
    return textValue(statement.text(column));
}

} // namespace store
