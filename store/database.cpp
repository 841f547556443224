#include "database.h"

#include "dialect.h"
#include "recordset.h"
#include "schema.h"
#include "sqlhelpers.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace store {

namespace {

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("store-%1").arg(++counter);
}

void run(QSqlDatabase connection, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery q(connection);
    if (!q.prepare(statement))
        throw engineError(q.lastError());
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw engineError(q.lastError());
    q.finish();
}

// A real read of every table, so a file that is no database, lacks a table or is
// locked is reported when it is opened.
void checkTables(QSqlDatabase connection)
{
    for (const QString &table : requiredTables())
        run(connection, QStringLiteral("SELECT 1 FROM %1 WHERE 1=0").arg(table));
}

} // namespace

Database::Database(QString path, QString connectionName)
    : m_path(std::move(path)), m_connectionName(std::move(connectionName))
{
}

std::shared_ptr<Database> Database::OpenDatabase(const QString &path, bool exclusive, bool readOnly)
{
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        throw StoreError(QStringLiteral("Could not find the database file '%1'.").arg(path));

    const Dialect &dialect = sqliteDialect();
    std::shared_ptr<Database> db(new Database(file.absoluteFilePath(), newConnectionName()));
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(dialect.driver, db->m_connectionName);
        connection.setDatabaseName(db->m_path);
        connection.setConnectOptions(dialect.connectOptions(readOnly));
        if (!connection.open())
            throw engineError(connection.lastError());
        for (const QString &statement : dialect.setup(exclusive))
            run(connection, statement);
        checkTables(connection);
    }
    return db;
}

Database::~Database()
{
    Close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Database::isOpen() const
{
    return connection().isOpen();
}

void Database::Close()
{
    if (m_inTransaction) {
        try {
            Rollback();
        } catch (const StoreError &) {
            // Closing discards the open transaction either way.
        }
    }
    connection().close();
}

void Database::requireOpen() const
{
    if (!isOpen())
        throw StoreError(QStringLiteral("The database is not open."));
}

std::shared_ptr<Recordset> Database::OpenRecordset(const Query &query)
{
    requireOpen();
    return std::make_shared<Recordset>(shared_from_this(), query);
}

void Database::Execute(const QString &statement, const QVariantList &values)
{
    requireOpen();
    run(connection(), statement, values);
}

void Database::BeginTrans()
{
    if (m_inTransaction)
        throw StoreError(QStringLiteral("A transaction is already open."));
    requireOpen();
    run(connection(), sqliteDialect().beginWrite);
    m_inTransaction = true;
}

void Database::CommitTrans()
{
    if (!m_inTransaction)
        throw StoreError(QStringLiteral("CommitTrans without BeginTrans."));
    // A failed commit leaves the transaction open for the caller's Rollback.
    run(connection(), QStringLiteral("COMMIT"));
    m_inTransaction = false;
}

void Database::Rollback()
{
    if (!m_inTransaction)
        throw StoreError(QStringLiteral("Rollback without BeginTrans."));
    m_inTransaction = false;
    run(connection(), QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(Database &db) : m_db(db)
{
    m_db.BeginTrans();
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.Rollback();
    } catch (...) {
        // A destructor must not throw; Rollback has already closed the transaction's flag.
    }
}

void Transaction::commit()
{
    m_db.CommitTrans();
    m_open = false;
}

} // namespace store
