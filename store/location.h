#pragma once

#include <QString>

namespace store {

// Where a database is: an SQLite file's path, or a database on a PostgreSQL server
// named by a libpq connection URI (postgresql://[user[:password]@][host][:port][/dbname]
// [?param=value&...], or postgres://). A password written into the URI, and the
// password of the client certificate's key (sslpassword), are kept apart from the
// text the program stores and shows: safeText() and displayName() never carry them.
class Location {
public:
    // Reads `text`; a malformed URI throws StoreError naming what is wrong with it
    // and where, never quoting any part of the text (a user, a password, a port, a
    // parameter: a password typed in the wrong place would show). A file path is
    // taken as it stands.
    static Location parse(const QString &text);
    // Reads `text` as parse() does but never throws: a malformed URI is still a
    // server's location, kept and shown as its scheme and hosts (without the user
    // part and parameters, where a password could hide); check() and opening it
    // report what is wrong.
    static Location of(const QString &text);
    // Throws what parse() would have thrown for the text; nothing for a sound one.
    void check() const;

    bool isServer() const { return m_server; }
    // A file's path made absolute; a server's location as it is.
    Location absolute() const;
    // The text to keep in settings, show, log and open with: a file's path, or the
    // URI without its password (neither in the user part nor as a parameter).
    const QString &safeText() const { return m_safe; }
    // The password the URI carried, decoded; empty when it had none.
    const QString &password() const { return m_password; }
    // The password of the client certificate's key (libpq's sslpassword) the URI
    // carried, decoded; empty when it had none.
    const QString &sslPassword() const { return m_sslPassword; }
    // The server options the URI passes in its `options` parameter, decoded.
    const QString &serverOptions() const { return m_options; }
    // What a window's title shows: a file's name, or user@host/dbname, with libpq's
    // defaults for what the URI leaves out (PGUSER or the system user, PGHOST or
    // localhost, PGDATABASE or the user's name).
    QString displayName() const;
    // What messages and school-db name a database by: a file's path as given, or
    // [user@]host/dbname as the URI writes them, only the host defaulting (localhost).
    QString addressName() const;

private:
    Location() = default;

    bool m_server = false;
    QString m_problem;   // why the text is no valid URI; empty when it is one
    QString m_safe;
    QString m_password;
    QString m_sslPassword;
    QString m_user;
    QString m_host;
    QString m_database;
    QString m_options;
};

// Passwords the user gave during this run, by the location's safe text, so every
// later connection to the same database (the report's own, one made again after the
// server went away, an editor's) logs in without asking again. In memory only:
// never written to settings or shown.
namespace sessionPasswords {
void remember(const QString &safeLocation, const QString &password);
QString find(const QString &safeLocation);
// The client key's password (sslpassword), kept the same way.
void rememberSslPassword(const QString &safeLocation, const QString &sslPassword);
QString findSslPassword(const QString &safeLocation);
// Forgets both.
void forget(const QString &safeLocation);
} // namespace sessionPasswords

} // namespace store
