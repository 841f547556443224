/*
 * Opens one engine connection, runs statements and transactions over it, and replaces it when it
 * is lost. Open() settles the passwords and settings, connects, and by default checks the tables.
 * Statements are prepared through connection(), which reconnects first where needed; Prepare()
 * takes them from an idle pool and giveBack() refills it, with the generation number keeping out
 * those of an earlier connection. Undo steps registered during a transaction are dropped by a
 * successful commit and run by a rollback.
 */
#include "database.h"

#include "dialect.h"
#include "engine.h"
#include "pgengine.h"
#include "schema.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <atomic>

namespace store {

namespace {

// Prepared statements kept for reuse beyond this many are finalized instead.
constexpr int kMaxIdleStatements = 64;

// One naming scheme for every connection the store opens.
QString newConnectionName()
{
    // Atomic because each thread opens its own database, and two opening at once must not draw the
    // same number.
    static std::atomic<int> counter{0};
    return QStringLiteral("store-%1").arg(++counter);
}

StoreError notOurDatabase(const Location &location, const QString &problem)
{
    const QString what = location.isServer()
        ? QCoreApplication::translate("store", "The database %1 on the server").arg(location.addressName())
        : QCoreApplication::translate("store", "The file '%1'").arg(location.safeText());
    // Both texts go in through one arg() call, so a file name that itself contains "%2" is left as
    // it is.
    return StoreError(QCoreApplication::translate("store", "%1 is not a database of this application: %2.").arg(what, problem), QString(),
                      StoreError::Kind::NotADatabase);
}

} // namespace

// Members are initialized in the order the class declares them, so m_connection must stay declared
// before m_dialect, which is read from it.
Database::Database(Location location, ConnectionSettings settings, std::unique_ptr<engine::Connection> connection)
    : m_location(std::move(location)), m_settings(std::move(settings)), m_connection(std::move(connection)),
      m_dialect(&m_connection->dialect())
{
}

std::shared_ptr<Database> Database::Open(const QString &location, const OpenOptions &options)
{
    return Open(Location::parse(location), options);
}

std::shared_ptr<Database> Database::Open(const Location &location, const OpenOptions &options)
{
    location.check();
    ConnectionSettings settings;
    settings.readOnly = options.readOnly;
    settings.exclusive = options.exclusive;
    settings.create = options.create;
    settings.history = options.history;
    settings.fileHistory = fileHistory();
    const QString &safe = location.safeText();
    settings.password = options.password;
    if (settings.password.isEmpty())
        settings.password = location.password();
    if (settings.password.isEmpty() && location.isServer())
        settings.password = sessionPasswords::find(safe);
    settings.sslPassword = location.sslPassword();
    if (settings.sslPassword.isEmpty() && location.isServer())
        settings.sslPassword = sessionPasswords::findSslPassword(safe);
    // The absolute form is also what reconnect() uses later, so a change of working directory in
    // between does not lead it to another file.
    const Location absolute = location.absolute();
    std::unique_ptr<engine::Connection> connection = engine::connect(absolute, settings, newConnectionName());
    std::shared_ptr<Database> db(new Database(absolute, settings, std::move(connection)));
    // Reached only when connect() has not thrown, so a password the server refused is not
    // remembered.
    if (location.isServer() && !settings.password.isEmpty())
        sessionPasswords::remember(safe, settings.password);
    if (location.isServer() && !settings.sslPassword.isEmpty())
        sessionPasswords::rememberSslPassword(safe, settings.sslPassword);
    if (options.checkTables)
        db->checkTables();
    return db;
}

std::shared_ptr<Database> Database::OpenDatabase(const QString &path, bool exclusive, bool readOnly)
{
    OpenOptions options;
    options.exclusive = exclusive;
    options.readOnly = readOnly;
    return Open(path, options);
}

std::shared_ptr<Database> Database::Create(const QString &location)
{
    OpenOptions options;
    options.create = true;
    // The new database has no tables yet, so the check would refuse it; the second Open() below
    // makes it.
    options.checkTables = false;
    // The database is held only by a temporary pointer, so this first connection is gone before
    // the next one opens.
    createSchema(*Open(location, options));
    // Opened again as every connection is: one opened on the empty file has no
    // history to write into.
    return Open(location, OpenOptions());
}

Database::~Database()
{
    Close();
}

// Every table is looked for before any column, so a file of another application is
// named for the first table it lacks. The row version is not required: a database
// made before it works without the check.
void Database::checkTables()
{
    const QList<const TableDef *> tables = allTables();
    QList<QStringList> found;
    for (const TableDef *table : tables) {
        found << connection().tableColumns(table->name);
        if (found.last().isEmpty())
            throw notOurDatabase(m_location, QCoreApplication::translate("store", "no such table: %1").arg(table->name));
    }
    // One table without the column is enough to make this false for the whole database.
    m_rowVersions = true;
    for (qsizetype t = 0; t < found.size(); ++t) {
        const TableDef &table = *tables.at(t);
        for (const QString &column : table.storedColumnNames()) {
            if (found.at(t).contains(column, Qt::CaseInsensitive))
                continue;
            if (column != rowVersionColumn())
                throw notOurDatabase(m_location,
                                     QCoreApplication::translate("store", "the table %1 has no column %2").arg(table.name, column));
            m_rowVersions = false;
        }
    }
}

bool Database::hasRowVersions()
{
    if (!m_rowVersions) {
        m_rowVersions = true;
        for (const QString &table : requiredTables()) {
            if (!connection().tableColumns(table).contains(rowVersionColumn(), Qt::CaseInsensitive))
                m_rowVersions = false;
        }
    }
    return *m_rowVersions;
}

// Use the reference at once and don't keep it: a later call may replace the connection, and
// Close() destroys it.
engine::Connection &Database::connection()
{
    if (!m_connection)
        throw StoreError(QStringLiteral("The database is not open."));
    if (m_connection->lost())
        reconnect();
    return *m_connection;
}

QStringList Database::tableColumns(const QString &table)
{
    return connection().tableColumns(table);
}

bool Database::hasTable(const QString &table)
{
    return !tableColumns(table).isEmpty();
}

void Database::copyTo(const QString &path)
{
    connection().copyTo(path);
}

QString Database::engineVersion()
{
    return connection().engineVersion();
}

qint64 Database::roundTrips()
{
    return connection().roundTrips();
}

QString Database::connectionName()
{
    return connection().connectionName();
}

// What the old connection held went with it: its transaction and its statements.
void Database::reconnect()
{
    m_inTransaction = false;
    // Idle statements belong to the old connection, so they are destroyed before it is.
    m_idle.clear();
    m_idleCount = 0;
    // A copy, because name() returns a reference and the connection behind it is destroyed on the
    // next line. The new connection takes over the same name.
    const QString name = m_connection->name();
    m_connection.reset();
    // Statements still in use carry the old number, so giveBack() will not pool them for the new
    // connection.
    ++m_generation;
    m_connection = engine::connect(m_location, m_settings, name);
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
    m_idle.clear();
    m_idleCount = 0;
    m_connection.reset();
}

Statement Database::Prepare(const QString &statement)
{
    // Comes before the pool is searched, because a reconnect empties the pool.
    engine::Connection &open = connection();
    auto idle = m_idle.find(statement);
    // An entry may be present but empty: taking its last statement leaves the text behind as a
    // key. The same text can be in use several times at once, each with an engine statement of its
    // own.
    if (idle != m_idle.end() && !idle->second.empty()) {
        std::unique_ptr<engine::Statement> reused = std::move(idle->second.back());
        idle->second.pop_back();
        --m_idleCount;
        return Statement(shared_from_this(), statement, std::move(reused));
    }
    return Statement(shared_from_this(), statement, open.prepare(statement));
}

// Takes ownership, so returning early destroys the statement. The limit counts all texts together:
// with 64 idle, the next one handed back is not kept.
void Database::giveBack(const QString &sql, std::unique_ptr<engine::Statement> statement, int generation)
{
    // A closed or lost connection's statements are only finalized.
    if (!m_connection || generation != m_generation || m_idleCount >= kMaxIdleStatements)
        return;
    // Ends the run but leaves the bound values in place, so the next user must bind every
    // parameter again.
    statement->reset();
    m_idle[sql].push_back(std::move(statement));
    ++m_idleCount;
}

Statement Database::Read(const QString &statement, const QVariantList &values)
{
    Statement read = Prepare(statement);
    read.bindAll(values);
    return read;
}

qint64 Database::Execute(const QString &statement, const QVariantList &values)
{
    return Prepare(statement).bindAll(values).execute();
}

void Database::BeginTrans()
{
    if (m_inTransaction)
        throw StoreError(QStringLiteral("A transaction is already open."));
    connection().beginWrite();
    // Set only once the engine has begun, so a refused lock leaves no transaction marked as open.
    m_inTransaction = true;
}

void Database::CommitTrans()
{
    if (!m_inTransaction)
        throw StoreError(QStringLiteral("CommitTrans without BeginTrans."));
    // A transaction does not survive its connection: a new one must not commit nothing.
    if (!m_connection || m_connection->lost()) {
        m_inTransaction = false;
        throw StoreError(QCoreApplication::translate("store", "The connection to the server was lost; nothing was saved."), QString(),
                         StoreError::Kind::ConnectionLost);
    }
    // If this throws, the flag and the undo steps stay as they are, ready for Rollback().
    m_connection->commit();
    m_inTransaction = false;
    m_undo.clear();
}

void Database::Rollback()
{
    if (!m_inTransaction)
        throw StoreError(QStringLiteral("Rollback without BeginTrans."));
    // Cleared before anything can fail, so a failed rollback does not block the next BeginTrans().
    m_inTransaction = false;
    std::vector<std::function<void()>> undo;
    undo.swap(m_undo);
    // What the record sets show follows what is stored, even when the engine's
    // rollback fails (the transaction is then gone all the same).
    const auto putBack = qScopeGuard([&undo] {
        // Newest first: if a row went from A to B and then to C, the steps put back B and then A,
        // where the other order would end at B. They run in the guard's destructor, after the
        // engine's rollback, so a step must not throw.
        for (auto step = undo.rbegin(); step != undo.rend(); ++step)
            (*step)();
    });
    connection().rollback();
}

void Database::onRollback(std::function<void()> undo)
{
    if (m_inTransaction)
        m_undo.push_back(std::move(undo));
}

void runInTransaction(Database &db, const QStringList &statements)
{
    // If a statement throws, this object's destructor rolls back the ones before it.
    Transaction transaction(db);
    for (const QString &statement : statements)
        db.Execute(statement);
    transaction.commit();
}

void createSchema(Database &db)
{
    runInTransaction(db, schemaStatements(db.dialect()));
}

Transaction::Transaction(Database &db) : m_db(db)
{
    // If this throws because a transaction is already open, the object was never constructed and
    // its destructor does not run, so the outer transaction is left alone.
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
    // Reached only after a successful commit; when CommitTrans() throws, m_open stays true and the
    // destructor still calls Rollback().
    m_open = false;
}

} // namespace store
