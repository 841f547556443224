#pragma once

#include "connection.h"
#include "location.h"
#include "query.h"
#include "statement.h"
#include "storeerror.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace store {

class Recordset;
struct Dialect;

// One open database: the one door through which every part of the program reaches
// the engine. Every connection is opened here with the same settings (a busy wait
// of 2 s, foreign keys on, durable commits, read-only where asked, a page cache
// sized for the file). Every failure throws StoreError with the engine's
// description. Not for use by two threads at once: a thread opens its own.
class Database final : public StatementKeeper, public std::enable_shared_from_this<Database> {
public:
    struct OpenOptions {
        // The lock, once taken, is kept: no other connection reads after this one has written.
        bool exclusive = false;
        // Every write is refused with the engine's message.
        bool readOnly = false;
        // A missing database file is made, empty (school-db and test fixtures only).
        bool create = false;
        // The start-up check that the four tables and their columns are there.
        bool checkTables = true;
        // A server's password typed by the user, tried before the URI's own and the
        // one given earlier in this run; empty lets libpq's own sources serve.
        QString password;
        // Writes go into the change history where the file keeps one; bulk fills
        // of made-up rows (the demo) leave it out.
        bool history = true;
    };

    // Opens the database at `location` (a database file's path or a server's URI; a
    // malformed URI throws, saying what is wrong). A password in the URI is taken
    // out of it: path() never holds one. A server password that worked is
    // remembered for this run, so later connections to it need not ask. Unless told not to,
    // checks at once that it is a database holding the four tables with their
    // columns, so a bad file is reported here, with what is wrong with it.
    static std::shared_ptr<Database> Open(const Location &location, const OpenOptions &options);
    static std::shared_ptr<Database> Open(const QString &location, const OpenOptions &options);
    // Opens an existing file; never creates one.
    static std::shared_ptr<Database> OpenDatabase(const QString &path, bool exclusive = false,
                                                  bool readOnly = false);
    // Makes a new database at `location` holding the four tables, their keys,
    // cascades, triggers and indexes (school-db and test fixtures only).
    static std::shared_ptr<Database> Create(const QString &location);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // An updatable, navigable record set over the statement, on its first row.
    std::shared_ptr<Recordset> OpenRecordset(const Query &query);
    // Runs an action statement with bound values; returns the rows it wrote.
    qint64 Execute(const QString &statement, const QVariantList &values = {});
    // A prepared statement, kept for reuse once it is handed back.
    Statement Prepare(const QString &statement);
    // A forward-only read of the statement's rows with bound values, ready for next().
    Statement Read(const QString &statement, const QVariantList &values = {});

    void BeginTrans();   // one transaction at a time; a second one is an error
    void CommitTrans();  // a failed commit leaves the transaction open for Rollback
    void Rollback();
    // Runs `undo` if the open transaction rolls back (none open: never), after the
    // engine has rolled it back: a record set puts back its view of a row it wrote.
    void onRollback(std::function<void()> undo);
    bool inTransaction() const { return m_inTransaction; }

    void Close();
    bool isOpen() const { return m_connection != nullptr; }
    // The database file's absolute path, or the server's URI without a password.
    const QString &path() const { return m_location.safeText(); }
    const Location &location() const { return m_location; }
    const Dialect &dialect() const { return *m_dialect; }
    // Every table has the row version, so writes check it (false for a database made
    // before it; `school-db upgrade` adds it). Known from the start-up check, or asked
    // of the engine when first needed.
    bool hasRowVersions();
    // Counts the connections opened: a statement prepared on an earlier one is stale.
    int generation() const { return m_generation; }

    // The table's column names in order, or an empty list when there is no such table.
    QStringList tableColumns(const QString &table);
    bool hasTable(const QString &table);
    // Copies the whole database, as committed at one moment, into the empty file at `path`.
    void copyTo(const QString &path);
    // The engine's version, as About shows it ("15.5", "3.40.1").
    QString engineVersion();
    // Requests sent to the server and waited for so far (none on a file), for benchmarks.
    qint64 roundTrips();
    // The store's name of the connection, unique in the process.
    QString connectionName();

private:
    friend class Seeker;
    // The open connection; throws StoreError when the database is closed. A connection
    // that was lost (a server gone away) is opened again here, with the same settings:
    // the failure was reported by the command that met it, the next one goes on.
    engine::Connection &connection();
    Database(Location location, ConnectionSettings settings, std::unique_ptr<engine::Connection> connection);
    friend QStringList upgrade(Database &db);   // upgrade.h
    void reconnect();
    // Checks that the four tables and their columns are there, and notes whether the
    // row versions are.
    void checkTables();
    bool keeperOpen() const override { return isOpen(); }
    int keeperGeneration() const override { return m_generation; }
    void giveBack(const QString &sql, std::unique_ptr<engine::Statement> statement, int generation) override;

    Location m_location;
    ConnectionSettings m_settings;
    std::unique_ptr<engine::Connection> m_connection;
    int m_generation = 0;
    const Dialect *m_dialect;
    bool m_inTransaction = false;
    mutable std::optional<bool> m_rowVersions;
    std::vector<std::function<void()>> m_undo;   // of the open transaction, in order
    // Prepared statements not in use, by their text.
    std::unordered_map<QString, std::vector<std::unique_ptr<engine::Statement>>> m_idle;
    int m_idleCount = 0;
};

// Rolls back on scope exit unless committed: every write command holds one.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

// Runs `statements` on the database inside one transaction; throws StoreError.
void runInTransaction(Database &db, const QStringList &statements);
// Runs schemaStatements() on an empty database inside one transaction; throws StoreError.
void createSchema(Database &db);

} // namespace store
