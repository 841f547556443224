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

// A fresh database file with the application's schema in a temporary folder,
// for one test function, opened through the store like every connection (its own
// connection leaves the foreign keys unenforced, so a fixture can build orphans).
// Rows are put in with insert(); read() reads back through a connection of its
// own, so a test sees what is really stored.
class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    const QString &path() const { return m_path; }
    // INSERT INTO table (columns) VALUES (values...), bound.
    void insert(const QString &table, const QStringList &columns, const QVariantList &values);
    // Runs any statement with bound values (fixtures only, e.g. to build orphans).
    void exec(const QString &statement, const QVariantList &values = {});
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
    QString m_path;
    std::shared_ptr<store::Database> m_db;
};
