/*
 * Wraps the SQLite engine so that it behaves like a database server that can refuse a login or
 * drop its connections. The connector chooses by location: a file goes straight to SQLite, while a
 * server URI must pass the checks on reachability and passwords before the state's file is opened
 * through the wrappers. FakeServer, its connector and the connections and statements made through
 * it share one State, so goAway() and comeBack() also act on connections that are already open.
 * Statements count the steps down, and connections look at the result before they do any work.
 */
#include "fakeserver.h"

#include "location.h"
#include "sqliteengine.h"

namespace {

using store::StoreError;
using State = FakeServer::State;

[[noreturn]] void lost()
{
    throw StoreError(QStringLiteral("server closed the connection unexpectedly"),
                     QStringLiteral("08006"), StoreError::Kind::ConnectionLost);
}

// Passes everything on to the SQLite statement; only next() looks at the server's state, so
// binding and reading columns work even while the server is down.
class Statement : public store::engine::Statement {
public:
    Statement(std::unique_ptr<store::engine::Statement> inner, std::shared_ptr<State> state)
        : m_inner(std::move(inner)), m_state(std::move(state))
    {
    }

    int parameterCount() const override { return m_inner->parameterCount(); }
    void bindNull(int index) override { m_inner->bindNull(index); }
    void bindInteger(int index, qint64 value) override { m_inner->bindInteger(index, value); }
    void bindText(int index, QByteArrayView utf8) override { m_inner->bindText(index, utf8); }
    bool next() override
    {
        // After goAway(2) two steps work, taking stepsLeft from 2 to 1 to 0, and the third finds 0
        // and takes the server down. The resting value -1 passes both tests untouched.
        if (m_state->stepsLeft == 0)
            m_state->down = true;
        if (m_state->stepsLeft > 0)
            --m_state->stepsLeft;
        // The reset comes before the throw because a half-read SQLite statement would keep its
        // read of the file open.
        if (m_state->down) {
            m_inner->reset();
            lost();
        }
        return m_inner->next();
    }
    void reset() override { m_inner->reset(); }
    qint64 changes() const override { return m_inner->changes(); }
    int columnCount() const override { return m_inner->columnCount(); }
    QString columnName(int column) const override { return m_inner->columnName(column); }
    QByteArrayView text(int column) override { return m_inner->text(column); }
    qint64 integer(int column) override { return m_inner->integer(column); }
    double real(int column) override { return m_inner->real(column); }
    bool isNull(int column) override { return m_inner->isNull(column); }
    Type type(int column) override { return m_inner->type(column); }

private:
    std::unique_ptr<store::engine::Statement> m_inner;
    std::shared_ptr<State> m_state;
};

class Connection : public store::engine::Connection {
public:
    Connection(std::unique_ptr<store::engine::Connection> inner, std::shared_ptr<State> state)
        : m_inner(std::move(inner)), m_state(std::move(state))
    {
    }

    const store::Dialect &dialect() const override { return m_inner->dialect(); }
    std::unique_ptr<store::engine::Statement> prepare(const QString &sql) override
    {
        check();
        return std::make_unique<Statement>(m_inner->prepare(sql), m_state);
    }
    // m_writing is set only once the engine has begun, so a begin that throws leaves nothing to
    // roll back.
    void beginWrite() override
    {
        check();
        m_inner->beginWrite();
        m_writing = true;
    }
    void commit() override
    {
        // Checked before the engine commits: on a lost connection the open transaction is rolled
        // back, not saved.
        check();
        m_inner->commit();
        m_writing = false;
    }
    // A server that went away has dropped the transaction with the connection.
    void rollback() override
    {
        // The file's transaction is ended first, even when the server is down, and m_writing is
        // cleared so that check() does not roll back a second time before it throws.
        if (m_writing)
            m_inner->rollback();
        m_writing = false;
        check();
    }
    QStringList tableColumns(const QString &table) override
    {
        check();
        return m_inner->tableColumns(table);
    }
    void copyTo(const QString &path) override
    {
        check();
        m_inner->copyTo(path);
    }
    const QString &name() const override { return m_inner->name(); }

private:
    // Called by the operations that need the server. The first call after the loss also undoes the
    // open write in the file, as the server would have done.
    void check()
    {
        if (!m_state->down)
            return;
        if (m_writing) {
            m_inner->rollback();
            m_writing = false;
        }
        lost();
    }

    std::unique_ptr<store::engine::Connection> m_inner;
    std::shared_ptr<State> m_state;
    bool m_writing = false;
};

// Every server URI to the fake server's file, through a connection that fails as it is told.
store::engine::Connector serverOn(const std::shared_ptr<FakeServer::State> &server)
{
    return [state = server](const QString &location, const store::ConnectionSettings &settings, const QString &name)
        -> std::unique_ptr<store::engine::Connection> {
        if (!store::Location::of(location).isServer())
            return store::engine::openSqlite(location, settings, name);
        if (state->down)
            throw StoreError(QStringLiteral("connection to server failed: Connection refused"),
                             QStringLiteral("08001"), StoreError::Kind::ConnectionLost);
        // The key is tested before the password, so when both are wrong the key's error is the one
        // reported.
        if (settings.sslPassword != state->sslPassword)
            throw StoreError(QStringLiteral("could not load private key file \"key.pk8\": bad decrypt"),
                             QStringLiteral("08001"), StoreError::Kind::Other);
        if (!state->password.isEmpty() && settings.password != state->password)
            throw StoreError(settings.password.isEmpty()
                                 ? QStringLiteral("fe_sendauth: no password supplied")
                                 : QStringLiteral("FATAL:  password authentication failed for user \"office\""),
                             QStringLiteral("28P01"), StoreError::Kind::PasswordNeeded);
        // Counted only after the checks above, so refused attempts do not show in connections().
        ++state->connections;
        store::ConnectionSettings onFile = settings;
        onFile.create = false;
        return std::make_unique<Connection>(store::engine::openSqlite(state->file, onFile, name), state);
    };
}

} // namespace

// m_state is declared before m_connector and is therefore already made when serverOn() takes its
// copy.
FakeServer::FakeServer(const QString &file)
    : m_state(std::make_shared<State>()), m_connector(std::make_unique<store::engine::Connector>(serverOn(m_state)))
{
    m_state->file = file;
}

void FakeServer::goAway(int steps)
{
    m_state->stepsLeft = steps;
    // With 0 the server is down at once, so new connections and prepare() fail too; with more,
    // they work until the steps run out.
    m_state->down = steps == 0;
}

void FakeServer::comeBack()
{
    m_state->down = false;
    // Left at 0, the count would take the server down again at the next step.
    m_state->stepsLeft = -1;
}
