#pragma once

#include "engine.h"

#include <QString>
#include <memory>

// A database server for tests of what the program does with one, while it lives:
// every server URI opens the given SQLite file behind a password and a connection
// that can be cut. Files open as usual. The errors carry the kinds and the kind of
// text a server's driver gives.
class FakeServer {
public:
    struct State {
        QString file;
        QString password;       // asked for when not empty
        QString sslPassword;    // the client key's, needed when not empty
        bool down = false;      // every statement, and every new connection, fails
        int stepsLeft = -1;     // the connection is lost at this many more steps; -1 never
        int connections = 0;    // connections made to the server
    };

    explicit FakeServer(const QString &file);
    FakeServer(const FakeServer &) = delete;
    FakeServer &operator=(const FakeServer &) = delete;

    // Logging in takes this password from now on.
    void requirePassword(const QString &password) { m_state->password = password; }
    // The client certificate's key opens with this password from now on.
    void requireSslPassword(const QString &sslPassword) { m_state->sslPassword = sslPassword; }
    // The server goes away after `steps` more statement steps (0: at once): the step
    // fails, an open transaction is rolled back, nothing more works until comeBack().
    void goAway(int steps = 0);
    void comeBack();
    int connections() const { return m_state->connections; }

private:
    std::shared_ptr<State> m_state;
    store::engine::Connectors::Override<> m_connector;
};
