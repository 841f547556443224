#pragma once

#include "storeerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>

// The engine layer under the store: what one database engine must offer so that
// Database, Recordset and Statement work on it unchanged. Each engine (an SQLite
// file, a PostgreSQL server) implements these two classes over its own C library; what differs in
// the SQL text lives in its Dialect. Errors are StoreError with the engine's own
// description, its native code and a Kind.
namespace store {

struct Dialect;

// How a file's connection writes the change history, through triggers of its own
// (TEMP) made by the history code: `keepsHistory` is a query whose one value is
// non-zero when the file keeps a history, `triggers` the script that makes them.
struct FileHistory {
    QByteArray keepsHistory;
    QByteArray triggers;
};

// What every connection is opened with. The store decides them in one place
// (Database::Open); each engine applies them in its own way.
struct ConnectionSettings {
    bool readOnly = false;    // every write is refused with the engine's message
    bool exclusive = false;   // a lock, once taken, is kept until the connection closes
    bool create = false;      // a missing database is made, empty
    int busyTimeoutMs = 2000; // a writer elsewhere is waited for this long, then "locked"
    // The server's password when libpq's own sources (~/.pgpass, PGPASSWORD, PGSERVICE)
    // give none; empty lets them serve. Never logged, shown or stored in settings.
    QString password;
    // The password of the client certificate's key (libpq's sslpassword), from the
    // address or given earlier in this run; kept as the password is.
    QString sslPassword;
    bool history = true;      // writes go into the change history where the database keeps one
    FileHistory fileHistory;  // a file's way to write it; empty: a file's writes go unlogged
};

namespace engine {

// A statement prepared once and run any number of times. Placeholders are `?`,
// numbered from 0 here. Not for use by two threads at once.
class Statement {
public:
    enum class Type { Null, Integer, Real, Text };

    virtual ~Statement() = default;

    virtual int parameterCount() const = 0;
    // A value stays bound until it is bound again.
    virtual void bindNull(int index) = 0;
    virtual void bindInteger(int index, qint64 value) = 0;
    // Text as UTF-8; an empty view is the empty text, never null.
    virtual void bindText(int index, QByteArrayView utf8) = 0;

    // Runs the statement (the first call after reset()) or steps to its next row;
    // true while there is a row. Throws StoreError; the statement is then reset.
    virtual bool next() = 0;
    // Ends the run, read to its end or not, so the statement can run again.
    virtual void reset() = 0;
    // Rows written by the last run that went to its end.
    virtual qint64 changes() const = 0;

    // Every later run yields at most `rows` rows (a LIMIT bound with it); 0 when
    // unknown. An engine that hands rows out one at a time as they arrive, so a large
    // read never sits whole in memory, may then read a run's rows in one piece.
    virtual void expectAtMost(int rows) { (void)rows; }
    // Starts the run now, without waiting for its rows, so that a server works on them
    // while the caller goes on; next() then reads them. False, and nothing done, for an
    // engine in the process, which runs the statement at the first next() anyway.
    virtual bool send() { return false; }

    // Known from preparing on.
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The current row's value as UTF-8; a null view (data() == nullptr) for NULL.
    // Valid until the next step.
    virtual QByteArrayView text(int column) = 0;
    virtual qint64 integer(int column) = 0;
    virtual double real(int column) = 0;
    virtual bool isNull(int column) = 0;
    virtual Type type(int column) = 0;
};

// One open connection. Not for use by two threads at once.
class Connection {
public:
    virtual ~Connection() = default;

    virtual const Dialect &dialect() const = 0;
    // Throws StoreError with the engine's description of a statement it refuses.
    virtual std::unique_ptr<Statement> prepare(const QString &sql) = 0;

    // A write transaction, with the engine's lock taken at once where it has one.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;     // a failed commit leaves the transaction open
    virtual void rollback() = 0;

    // The table's column names in order, or an empty list when there is no such table.
    virtual QStringList tableColumns(const QString &table) = 0;
    // True when the column holds a value in every row and no two rows hold the same
    // (a required unique key): ordering by it alone then orders the rows fully. An
    // engine whose reads need not know may say false.
    virtual bool uniqueAndRequired(const QString &table, const QString &column)
    {
        (void)table;
        (void)column;
        return false;
    }

    // Copies the whole database, as committed at one moment, into the empty file at
    // `path`; a writer elsewhere is waited for as long as a statement would wait.
    virtual void copyTo(const QString &path) = 0;

    // The version of the engine this connection works with: the server's own, or the
    // library's in this process, as About shows it ("15.5", "3.40.1").
    virtual QString engineVersion() const { return QString(); }

    // Requests sent to the server and waited for so far (none for an engine in the
    // process): what a command costs over a network, for benchmarks.
    virtual qint64 roundTrips() const { return 0; }

    // True once the connection is known to be gone (a server that went away); the
    // store then opens a new one.
    virtual bool lost() const { return false; }

    // The store's name of this connection, unique in the process.
    virtual const QString &name() const = 0;
    // The same name: what tests and diagnostics ask for.
    const QString &connectionName() const { return name(); }
};

} // namespace engine
} // namespace store
