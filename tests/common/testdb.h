#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <memory>

namespace store {
class Database;
struct Query;
}

// A fresh database with the application's schema for one test function, opened
// through the store like every connection (its own connection leaves the foreign
// keys unenforced, so a fixture can build orphans). Rows are put in with insert();
// read() reads back through a connection of its own, so a test sees what is really
// stored.
//
// The engine is the test program's parameter: a file in a temporary folder, or,
// when the environment says SCHOOL_TEST_ENGINE=postgresql, a database of its own
// on the throwaway server whose URI SCHOOL_TEST_POSTGRES gives (scripts/test starts
// it). path() is then that database's URI.
class TestDb {
public:
    // True when this run's databases are on the server.
    static bool onServer();
    // The test server's URI, reaching a database every role may connect to (empty
    // without SCHOOL_TEST_POSTGRES).
    static QString serverUri();
    // The URI of the server's database `name`, as `role` when one is given.
    static QString serverDatabase(const QString &name, const QString &role = QString());
    // Runs a statement as the server's administrator (outside any transaction).
    static void serverExec(const QString &statement);
    // What this run's engine says, of the two: its descriptions differ in wording.
    static QString byEngine(const QString &sqlite, const QString &postgres);
    // The engine's description of a lock held past the wait.
    static QString lockedText();

    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    const QString &path() const { return m_path; }
    // This database as a clerk's own login on the server, `role` (named clerk_*, made
    // once per server), granted the clerks' role as `school-db grant` grants it:
    // reading and writing the four tables, reading the history. On
    // a file, path(): a file has no logins.
    QString clerkLogin(const QString &role);
    // INSERT INTO table (columns) VALUES (values...), bound.
    void insert(const QString &table, const QStringList &columns, const QVariantList &values);
    // Runs any statement with bound values (fixtures only, e.g. to build orphans).
    void exec(const QString &statement, const QVariantList &values = {});
    // A row trigger `name` on `event` ("AFTER UPDATE OF cname ON student_data")
    // running the statement `action`, which may name NEW and OLD.
    void addTrigger(const QString &name, const QString &event, const QString &action);
    // Another program (the sqlite3 shell, psql) runs the statement with bound values on
    // a connection of its own: on a file through SQLite's own library, on a server as a
    // plain session. It knows nothing of this one's row versions.
    void anotherProgramWrites(const QString &statement, const QVariantList &values = {}) const;
    // The database as a version made before the row versions left `tables`: without
    // the column, and without the trigger that moves it.
    void dropRowVersions(const QStringList &tables);
    // The same before the triggers that move the row versions: with the column, without them.
    void dropRowVersionTriggers(const QStringList &tables);
    // Takes the write lock of the four tables on the fixture's own connection, as
    // another program at work would (readsToo: a lock that keeps readers out as
    // well), until releaseLock().
    void holdLock(bool readsToo = false);
    void releaseLock();
    // Rows of a SELECT, each a list of column values (a text, a whole number, or a
    // null); through a fresh connection.
    QList<QVariantList> read(const QString &select, const QVariantList &values = {}) const;
    QVariant scalar(const QString &select, const QVariantList &values = {}) const;

    // Convenience rows.
    void addStudent(const QString &studentNo, const QString &cname, const QString &cls = QString());
    void addCourse(const QString &subNo, const QVariant &subName, const QVariant &credit);
    void addRegistration(const QString &registerNo, const QString &studentNo, const QString &date,
                         const QStringList &subNos = {});

    // Another clerk, on a connection of their own, writing through a record set as the
    // editors do: the first row of `query` whose `keyColumn` is `key` gets `value` in
    // `column`, or is deleted (an empty column), in a transaction of its own.
    void anotherClerkWrites(const store::Query &query, const QString &keyColumn, const QString &key,
                            const QString &column = QString(), const QString &value = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_serverName;   // the server's database, when on the server
    QString m_path;
    std::shared_ptr<store::Database> m_db;
};
