/*
 * Builds and runs the SQL that import and export need on one database connection. ExchangeStore
 * prepares statements and lends them to Writer and KeyFinder, which bind and run them row by row,
 * while RowCursor owns the statement it reads from. SeenKeys keeps its own temporary table and two
 * statements on the same connection. Names are put into the SQL text, since identifiers cannot be
 * bound, and values go in as parameters counted from 0.
 */
#include "exchangestore.h"

#include "database.h"
#include "schema.h"
#include "storeerror.h"

namespace exchange {

namespace {

// Three columns give "?, ?, ?".
QString marks(qsizetype count)
{
    QStringList list;
    for (qsizetype i = 0; i < count; ++i)
        list << QStringLiteral("?");
    return list.join(QStringLiteral(", "));
}

void bindUtf8(store::Statement &statement, int index, QByteArrayView utf8)
{
    // Only a null view becomes NULL; an empty view that is not null is bound as empty text.
    if (utf8.isNull())
        statement.bindNull(index);
    else
        statement.bindText(index, utf8);
}

} // namespace

// m_rows is declared before m_columns, so the count is asked of the statement already moved in,
// not of the emptied parameter.
RowCursor::RowCursor(store::Statement rows) : m_rows(std::move(rows)), m_columns(m_rows.columnCount())
{
}

Writer &Writer::bind(int index, QByteArrayView utf8)
{
    bindUtf8(*m_statement, index, utf8);
    return *this;
}

bool KeyFinder::contains(QByteArrayView key)
{
    m_statement->bindText(0, key);
    const bool found = m_statement->next();
    // Reset whether or not a row came, so the shared statement holds no read open between keys.
    m_statement->reset();
    return found;
}

namespace {

// ", v0, v1, ..." for the values kept beside a key met.
// ", v0, v1..." after the columns before them; with their type where they are made.
QString valueColumns(int values, const QString &type = QString())
{
    QString list;
    // With no values the result is empty, and the same SQL patterns serve a set that keeps only
    // lines.
    for (int i = 0; i < values; ++i)
        list += QStringLiteral(", v%1%2").arg(i).arg(type);
    return list;
}

// Makes the table afresh (one left by an import that ended abruptly is replaced).
QString madeTable(store::Database &database, const QString &table, int values)
{
    database.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    database.Execute(QStringLiteral("CREATE TEMP TABLE %1 (key TEXT PRIMARY KEY, line INTEGER NOT NULL%2)")
                         .arg(table, valueColumns(values, QStringLiteral(" TEXT"))));
    return table;
}

} // namespace

// The table is made while m_table is initialised, because m_add and m_find are prepared against
// it; the members must stay declared in this order. For two values the insert takes four
// parameters: key, line, v0 and v1.
SeenKeys::SeenKeys(store::Database &database, QString table, int values)
    : m_database(database), m_table(madeTable(database, table, values)),
      m_add(database.Prepare(QStringLiteral("INSERT INTO %1 (key, line%2) VALUES (?, ?%3) ON CONFLICT DO NOTHING")
                                 .arg(m_table, valueColumns(values), QStringLiteral(", ?").repeated(values)))),
      m_find(database.Prepare(QStringLiteral("SELECT line%1 FROM %2 WHERE key = ?").arg(valueColumns(values), m_table)))
{
}

SeenKeys::~SeenKeys()
{
    // find() leaves its statement on a row, and an engine may refuse to drop a table that is still
    // being read, so both are reset first. The catch below keeps an exception from leaving the
    // destructor, which would end the program.
    m_add.reset();
    m_find.reset();
    try {
        m_database.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_table));
    } catch (const store::StoreError &) {
        // Left behind, the table is replaced by the next import; the connection's
        // end removes it at the latest.
    }
}

bool SeenKeys::add(QByteArrayView key, int line, std::initializer_list<QByteArrayView> values)
{
    // Key and line take parameters 0 and 1, so values start at 2; pass as many as the set was made
    // with.
    m_add.bindText(0, key).bindInteger(1, line);
    int index = 2;
    for (const QByteArrayView value : values)
        bindUtf8(m_add, index++, value);
    // No row is written for a key met before, so the line and values of its first occurrence stay.
    return m_add.execute() == 1;
}

bool SeenKeys::find(QByteArrayView key)
{
    m_find.bindText(0, key);
    // Not reset here, unlike in KeyFinder::contains: line() and value() read from the row the
    // statement stands on.
    return m_find.next();
}

ExchangeStore::ExchangeStore(store::Database &database) : m_database(database)
{
}

ExchangeStore::~ExchangeStore() = default;

std::unique_ptr<store::Transaction> ExchangeStore::beginWrite()
{
    return std::make_unique<store::Transaction>(m_database);
}

// Returns the statement for this SQL text, preparing it on first use. Writer and KeyFinder keep
// pointers to the result, which std::map leaves valid as entries are added; they must not outlive
// the store. Equal SQL text means one shared statement, bindings included.
store::Statement &ExchangeStore::prepared(const QString &statement)
{
    auto found = m_statements.find(statement);
    if (found == m_statements.end())
        found = m_statements.emplace(statement, m_database.Prepare(statement)).first;
    return found->second;
}

KeyFinder ExchangeStore::finder(const QString &table, const QString &column)
{
    return KeyFinder(prepared(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column)));
}

std::unique_ptr<SeenKeys> ExchangeStore::seenKeys(const QString &name, int values)
{
    // make_unique cannot reach the private constructor; this class can, as a friend.
    return std::unique_ptr<SeenKeys>(new SeenKeys(m_database, QStringLiteral("exchange_seen_") + name, values));
}

Writer ExchangeStore::newKeyInserter(const QString &table, const QStringList &columns)
{
    // A key already taken makes run() return 0 instead of failing.
    return Writer(prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
                               .arg(table, columns.join(QStringLiteral(", ")), marks(columns.size()))));
}

Writer ExchangeStore::updater(const QString &table, const QString &keyColumn, const QStringList &columns)
{
    QStringList sets;
    for (const QString &column : columns)
        sets << column + QStringLiteral(" = ?");
    // An editor that read the row before the import must see it changed.
    if (m_database.hasRowVersions())
        sets << QStringLiteral("%1 = %1 + 1").arg(store::rowVersionColumn());
    // For the columns sub_name and credit with the key sub_no this gives "SET sub_name = ?, credit
    // = ? WHERE sub_no = ?", so the key is bound at index 2, the number of columns.
    return Writer(prepared(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), keyColumn)));
}

qint64 ExchangeStore::count(const QString &table)
{
    store::Statement rows = m_database.Read(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return rows.next() ? rows.integer(0) : 0;
}

RowCursor ExchangeStore::readTable(const QString &table, const QStringList &columns)
{
    // The table must have an id column, whatever columns are asked for.
    return RowCursor(
        m_database.Read(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns.join(QStringLiteral(", ")), table)));
}

RowCursor ExchangeStore::readRegistrations()
{
    // Ordering by f.id first keeps the rows of one registration together; s.id then orders its
    // courses.
    return RowCursor(m_database.Read(
        QStringLiteral("SELECT f.register_no, f.student_no, f.register_date, s.sub_no"
                       " FROM select_father AS f LEFT JOIN select_son AS s ON s.register_no = f.register_no"
                       " ORDER BY f.id, s.id")));
}

} // namespace exchange
