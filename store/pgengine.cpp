#include "pgengine.h"

#include "dialect.h"
#include "placeholders.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdlib>
#include <deque>
#include <libpq-fe.h>
#include <map>
#include <vector>

namespace store::engine {

namespace {

// The oldest server whose SQL the schema and the statements are written for.
constexpr int kOldestServer = 150000;
// The most rows a run reads in one result rather than one result per row: a record
// set's window. One result per row costs a copy of the row's description each, which
// made a window's read take half again as long.
constexpr int kMostRowsInOneResult = 4096;

// PostgreSQL's type identities of the results the store reads as numbers.
enum TypeOid : Oid {
    Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, ObjectId = 26, Float4 = 700, Float8 = 701, Numeric = 1700
};

// libpq's text without its severity word, line breaks or trailing newline.
QString plain(const char *message)
{
    QString text = QString::fromUtf8(message).simplified();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    return text.remove(severity);
}

StoreError connectionError(PGconn *conn)
{
    // No result to carry a state: a connection that is gone is reported as lost.
    const bool lost = !conn || PQstatus(conn) == CONNECTION_BAD;
    return StoreError(plain(conn ? PQerrorMessage(conn) : "out of memory"), QString(),
                      lost ? StoreError::Kind::ConnectionLost : StoreError::Kind::Other);
}

// The server's own description of a failed result: its primary text and SQLSTATE.
StoreError resultError(const PGresult *result, PGconn *conn)
{
    if (!result)
        return connectionError(conn);
    const char *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const char *primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const QString description = plain(primary ? primary : PQresultErrorMessage(result));
    if (!state) {
        // Found by libpq itself, such as a connection closed under it.
        const bool lost = PQstatus(conn) == CONNECTION_BAD;
        return StoreError(description, QString(), lost ? StoreError::Kind::ConnectionLost : StoreError::Kind::Other);
    }
    const QString code = QString::fromLatin1(state);
    StoreError::Kind kind = postgresDialect().classify(code);
    if (PQstatus(conn) == CONNECTION_BAD)
        kind = StoreError::Kind::ConnectionLost;
    return StoreError(description, code, kind);
}

StoreError closedConnection()
{
    return StoreError(QCoreApplication::translate("store", "The connection to the server was closed."), QString(),
                      StoreError::Kind::ConnectionLost);
}

class PgStatement;

// The connection that the statements of one Connection share. libpq runs one query
// at a time: a statement still handing out rows when another must run reads its
// remaining rows ahead first. It outlives the Connection while statements remain,
// so a statement kept past a closed connection fails plainly instead of crashing.
struct Session {
    PGconn *conn = nullptr;
    PgStatement *streaming = nullptr;
    // Prepared statements no longer used, deallocated before the next query.
    std::vector<QByteArray> unused;
    int prepared = 0;
    qint64 roundTrips = 0;

    // The connection, free for a new query.
    PGconn *take();
    void close()
    {
        streaming = nullptr;
        PQfinish(conn);
        conn = nullptr;
    }
};

class PgStatement final : public Statement {
public:
    PgStatement(std::shared_ptr<Session> session, QByteArray name, PGresult *description)
        : m_session(std::move(session)), m_name(std::move(name))
    {
        const int params = PQnparams(description);
        m_values.resize(size_t(params));
        m_null.assign(size_t(params), true);
        for (int c = 0; c < PQnfields(description); ++c) {
            m_names << QString::fromUtf8(PQfname(description, c));
            m_types.push_back(PQftype(description, c));
        }
    }

    ~PgStatement() override
    {
        reset();
        if (m_session->conn)
            m_session->unused.push_back(m_name);
    }
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

    int parameterCount() const override { return int(m_values.size()); }

    void bindNull(int index) override
    {
        reset();
        m_null.at(size_t(index)) = true;
    }

    void bindInteger(int index, qint64 value) override
    {
        reset();
        m_values.at(size_t(index)) = QByteArray::number(value);
        m_null[size_t(index)] = false;
    }

    void bindText(int index, QByteArrayView utf8) override
    {
        reset();
        m_values.at(size_t(index)) = utf8.toByteArray();
        m_null[size_t(index)] = false;
    }

    bool next() override
    {
        if (m_state == State::Done)
            return false;
        if (m_state == State::Idle)
            start();
        if (m_rows && ++m_row < PQntuples(m_rows))
            return true;
        clearRows();
        if (m_state == State::LastRows) {
            m_state = State::Done;
            return false;
        }
        PGresult *result = nextResult();
        switch (result ? PQresultStatus(result) : PGRES_TUPLES_OK) {
        case PGRES_SINGLE_TUPLE:
            m_rows = result;
            return true;
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
            m_changes = result ? std::atoll(PQcmdTuples(result)) : 0;
            endRun();
            // A run read in one piece hands its rows out from here, the connection already free.
            if (result && PQntuples(result) > 0) {
                m_rows = result;
                m_state = State::LastRows;
                return true;
            }
            PQclear(result);
            m_state = State::Done;
            return false;
        default: {
            const StoreError error = resultError(result, m_session->conn);
            PQclear(result);
            endRun();
            m_state = State::Idle;
            throw error;
        }
        }
    }

    void reset() override
    {
        clearRows();
        if (m_state == State::Running)
            endRun();
        m_state = State::Idle;
    }

    qint64 changes() const override { return m_changes; }

    void expectAtMost(int rows) override { m_inOnePiece = rows > 0 && rows <= kMostRowsInOneResult; }

    bool send() override
    {
        if (m_state == State::Idle)
            start();
        return true;
    }
    int columnCount() const override { return int(m_names.size()); }
    QString columnName(int column) const override { return m_names.at(column); }

    QByteArrayView text(int column) override
    {
        if (isNull(column))
            return {};
        const char *value = PQgetvalue(m_rows, m_row, column);
        // A truth value reads as SQLite gives it, 1 or 0.
        if (m_types[size_t(column)] == Bool)
            return *value == 't' ? QByteArrayView("1") : QByteArrayView("0");
        return QByteArrayView(value, PQgetlength(m_rows, m_row, column));
    }

    qint64 integer(int column) override
    {
        if (isNull(column))
            return 0;
        const char *value = PQgetvalue(m_rows, m_row, column);
        if (m_types[size_t(column)] == Bool)
            return *value == 't' ? 1 : 0;
        return std::strtoll(value, nullptr, 10);
    }

    double real(int column) override { return m_rows ? std::strtod(PQgetvalue(m_rows, m_row, column), nullptr) : 0; }
    bool isNull(int column) override { return !m_rows || PQgetisnull(m_rows, m_row, column); }

    Type type(int column) override
    {
        if (isNull(column))
            return Type::Null;
        switch (m_types.at(size_t(column))) {
        case Bool:
        case Int8:
        case Int2:
        case Int4:
        case ObjectId:
            return Type::Integer;
        case Float4:
        case Float8:
        case Numeric:
            return Type::Real;
        }
        return Type::Text;
    }

    // Another statement needs the connection: this one's remaining rows are read now.
    void readAhead()
    {
        while (PGresult *result = PQgetResult(m_session->conn))
            m_ahead.push_back(result);
        m_session->streaming = nullptr;
    }

private:
    // LastRows: the run's end was read with its rows, which are still being handed out.
    enum class State { Idle, Running, LastRows, Done };

    void start()
    {
        PGconn *conn = m_session->take();
        std::vector<const char *> values(m_values.size());
        std::vector<int> lengths(m_values.size());
        for (size_t i = 0; i < m_values.size(); ++i) {
            values[i] = m_null[i] ? nullptr : m_values[i].constData();
            lengths[i] = int(m_values[i].size());
        }
        if (!PQsendQueryPrepared(conn, m_name.constData(), int(values.size()), values.data(), lengths.data(),
                                 nullptr, 0))
            throw connectionError(conn);
        ++m_session->roundTrips;
        // Rows are handed out as they arrive: a large read never sits whole in memory.
        if (!m_inOnePiece)
            PQsetSingleRowMode(conn);
        m_session->streaming = this;
        m_state = State::Running;
    }

    PGresult *nextResult()
    {
        if (!m_ahead.empty()) {
            PGresult *result = m_ahead.front();
            m_ahead.pop_front();
            return result;
        }
        if (m_session->streaming == this)
            return PQgetResult(m_session->conn);
        return nullptr;
    }

    // Reads what is left of the run, so the connection is free again.
    void endRun()
    {
        if (m_session->streaming == this) {
            while (PGresult *result = PQgetResult(m_session->conn))
                PQclear(result);
            m_session->streaming = nullptr;
        }
        for (PGresult *result : m_ahead)
            PQclear(result);
        m_ahead.clear();
    }

    void clearRows()
    {
        PQclear(m_rows);
        m_rows = nullptr;
        m_row = 0;
    }

    std::shared_ptr<Session> m_session;
    QByteArray m_name;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_null;
    QStringList m_names;
    std::vector<Oid> m_types;
    State m_state = State::Idle;
    bool m_inOnePiece = false;
    // The rows being handed out (one in single-row mode) and the current one among them.
    PGresult *m_rows = nullptr;
    int m_row = 0;
    std::deque<PGresult *> m_ahead;
    qint64 m_changes = 0;
};

PGconn *Session::take()
{
    if (!conn)
        throw closedConnection();
    if (streaming)
        streaming->readAhead();
    if (PQstatus(conn) == CONNECTION_BAD)
        throw connectionError(conn);
    // An aborted transaction refuses every command but its end: the statements wait.
    if (!unused.empty() && PQtransactionStatus(conn) != PQTRANS_INERROR) {
        QByteArray sql;
        for (const QByteArray &name : unused)
            sql += "DEALLOCATE " + name + ";";
        unused.clear();
        PQclear(PQexec(conn, sql.constData()));
        ++roundTrips;
    }
    return conn;
}

// A result freed when it goes out of scope.
struct Result {
    PGresult *result;
    ~Result() { PQclear(result); }
};

class PgConnection final : public Connection {
public:
    PgConnection(PGconn *conn, QString name) : m_session(std::make_shared<Session>()), m_name(std::move(name))
    {
        m_session->conn = conn;
    }
    ~PgConnection() override
    {
        m_columnsOf.reset();
        m_session->close();
    }
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    const Dialect &dialect() const override { return postgresDialect(); }

    std::unique_ptr<Statement> prepare(const QString &sql) override
    {
        PGconn *conn = m_session->take();
        const QByteArray name = "s" + QByteArray::number(++m_session->prepared);
        const QByteArray text = numberPlaceholders(sql).toUtf8();
        m_session->roundTrips += 2;
        check(PQprepare(conn, name.constData(), text.constData(), 0, nullptr));
        Result description{PQdescribePrepared(conn, name.constData())};
        if (PQresultStatus(description.result) != PGRES_COMMAND_OK) {
            m_session->unused.push_back(name);
            throw resultError(description.result, conn);
        }
        return std::make_unique<PgStatement>(m_session, name, description.result);
    }

    void beginWrite() override { run("BEGIN"); }

    void commit() override
    {
        // A transaction in which a statement failed ends in a rollback, not an error.
        if (run("COMMIT") == QByteArrayView("ROLLBACK"))
            throw StoreError(QCoreApplication::translate("store", "The transaction was rolled back: a statement in it had failed."));
    }

    void rollback() override { run("ROLLBACK"); }

    QStringList tableColumns(const QString &table) override
    {
        // The keys come with the names: a record set asks for both as it opens, in one request.
        if (!m_columnsOf)
            m_columnsOf = prepare(QStringLiteral(
                "SELECT attname, attnotnull AND EXISTS (SELECT 1 FROM pg_index WHERE indrelid = attrelid"
                " AND indisunique AND indnkeyatts = 1 AND indkey[0] = attnum AND indpred IS NULL"
                " AND indexprs IS NULL)"
                " FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 AND NOT attisdropped"
                " ORDER BY attnum"));
        m_columnsOf->bindText(0, dialect().quote(table).toUtf8());
        QStringList columns;
        QStringList keys;
        while (m_columnsOf->next()) {
            columns << QString::fromUtf8(m_columnsOf->text(0).toByteArray());
            if (m_columnsOf->integer(1))
                keys << columns.last();
        }
        m_uniqueAndRequired.insert_or_assign(table, keys);
        return columns;
    }

    bool uniqueAndRequired(const QString &table, const QString &column) override
    {
        auto known = m_uniqueAndRequired.find(table);
        if (known == m_uniqueAndRequired.end()) {
            tableColumns(table);
            known = m_uniqueAndRequired.find(table);
        }
        return known->second.contains(column);
    }

    // pg_dump makes the server's backups; the store copies database files only.
    void copyTo(const QString &) override
    {
        throw StoreError(QCoreApplication::translate("store", "A database on a server is backed up on the server, with pg_dump."));
    }

    const QString &name() const override { return m_name; }
    bool lost() const override { return !m_session->conn || PQstatus(m_session->conn) == CONNECTION_BAD; }
    // Told by the server as the session started: no request of its own.
    QString engineVersion() const override
    {
        const char *version = m_session->conn ? PQparameterStatus(m_session->conn, "server_version") : nullptr;
        return version ? QString::fromUtf8(version) : QString();
    }
    qint64 roundTrips() const override { return m_session->roundTrips; }

private:
    void check(PGresult *result)
    {
        Result owned{result};
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            throw resultError(result, m_session->conn);
    }

    // The command's tag, such as "COMMIT".
    QByteArray run(const char *sql)
    {
        PGconn *conn = m_session->take();
        Result result{PQexec(conn, sql)};
        ++m_session->roundTrips;
        if (PQresultStatus(result.result) != PGRES_COMMAND_OK)
            throw resultError(result.result, conn);
        return QByteArray(PQcmdStatus(result.result));
    }

    std::shared_ptr<Session> m_session;
    QString m_name;
    std::unique_ptr<Statement> m_columnsOf;
    // Each table's required unique keys as its columns were last read.
    std::map<QString, QStringList> m_uniqueAndRequired;
};

StoreError failedConnection(PGconn *conn)
{
    StoreError error = connectionError(conn);
    StoreError::Kind kind = StoreError::Kind::ConnectionLost;
    if (conn && PQconnectionNeedsPassword(conn))
        kind = StoreError::Kind::PasswordNeeded;
    else if (conn && PQconnectionUsedPassword(conn))
        kind = StoreError::Kind::Other;   // a password was given and refused
    else if (error.description().contains(QLatin1String("does not exist")))
        kind = StoreError::Kind::NotADatabase;
    return StoreError(error.description(), QString(), kind);
}

} // namespace

std::unique_ptr<Connection> openPostgres(const Location &location, const ConnectionSettings &settings,
                                         const QString &name)
{
    // libpq reads the address itself: handed over whole, as it was checked.
    const QByteArray dbname = location.safeText().toUtf8();
    // The wait for a lock, a read-only session and one without history ride on the
    // start-up packet: no round trip of their own. Options the address gives are kept.
    QByteArray options = location.serverOptions().toUtf8();
    if (!options.isEmpty())
        options += ' ';
    options += "-c lock_timeout=" + QByteArray::number(settings.busyTimeoutMs);
    // The program's schema first; public after it holds the tables of a database made
    // before the schema, until `school-db upgrade` moves them.
    options += " -c search_path=" + postgresDialect().schema.toUtf8() + ",public";
    if (settings.readOnly)
        options += " -c default_transaction_read_only=on";
    // The history's trigger writes nothing for a session that says so (a bulk fill of
    // made-up rows); the triggers stay for every other clerk.
    if (!settings.history)
        options += " -c school.history=off";
    const QByteArray password = settings.password.toUtf8();
    const QByteArray sslPassword = settings.sslPassword.toUtf8();
    std::vector<const char *> keywords{"dbname", "client_encoding", "options", "fallback_application_name"};
    std::vector<const char *> values{dbname.constData(), "UTF8", options.constData(), "school-office"};
    if (!password.isEmpty()) {
        keywords.push_back("password");
        values.push_back(password.constData());
    }
    if (!sslPassword.isEmpty()) {
        keywords.push_back("sslpassword");
        values.push_back(sslPassword.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn *conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const StoreError error = failedConnection(conn);
        PQfinish(conn);
        throw error;
    }
    auto connection = std::make_unique<PgConnection>(conn, name);
    const int version = PQserverVersion(conn);
    if (version < kOldestServer)
        throw StoreError(QCoreApplication::translate("store", "The server %1 runs PostgreSQL %2.%3; this program needs PostgreSQL 15 or newer.")
                             .arg(location.addressName())
                             .arg(version / 10000)
                             .arg(version % 10000),
                         QString(), StoreError::Kind::NotADatabase);
    return connection;
}

} // namespace store::engine
