#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace tools {

// A SQLite connection of its own, closed and removed on scope exit. Throws
// store::StoreError when the file cannot be opened.
class SqliteConnection {
public:
    explicit SqliteConnection(const QString &path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    QSqlDatabase &database() { return m_database; }
    void close();

private:
    QString m_name;
    QSqlDatabase m_database;
};

// Builds a new database file with the schema, lets `fill` add to it, and only then
// moves it to `path`: a failed or interrupted run leaves the old file (or none)
// and no half-made one. With replace, an existing file at `path` is overwritten;
// without it, the return value is false when `path` already exists.
// Throws store::StoreError.
bool createDatabaseFile(const QString &path, bool replace,
                        const std::function<void(QSqlDatabase &)> &fill = {});

// Runs `statement` on the connection; throws store::StoreError with the engine's text.
void execute(QSqlDatabase &database, const QString &statement);

} // namespace tools
