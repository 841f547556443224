#include "databasefile.h"

#include "schema.h"
#include "storeerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tools {

namespace {

[[noreturn]] void fail(const QSqlError &error)
{
    throw store::StoreError(error.text(), error.nativeErrorCode());
}

// rename(2) replaces the target in one step, which QFile::rename refuses to do.
void moveOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw store::StoreError(QString("Cannot move the new database to %1: %2")
                                    .arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

// A journal left by a crashed session would be played back into the new file.
void removeStaleJournals(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + suffix);
}

} // namespace

SqliteConnection::SqliteConnection(const QString &path)
    : m_name("school-db-" + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_database(QSqlDatabase::addDatabase("QSQLITE", m_name))
{
    m_database.setDatabaseName(path);
    try {
        if (!m_database.open())
            fail(m_database.lastError());
        execute(m_database, "PRAGMA foreign_keys=ON");
    } catch (...) {
        close();  // the destructor does not run for a constructor that throws
        throw;
    }
}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::close()
{
    if (m_name.isEmpty())
        return;
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

void execute(QSqlDatabase &database, const QString &statement)
{
    QSqlQuery query(database);
    if (!query.exec(statement))
        fail(query.lastError());
}

bool createDatabaseFile(const QString &path, bool replace, const std::function<void(QSqlDatabase &)> &fill)
{
    if (!replace && QFileInfo::exists(path))
        return false;
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!file.open())
        throw store::StoreError(QString("Cannot create a file beside %1: %2").arg(path, file.errorString()));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    {
        SqliteConnection connection(file.fileName());
        store::createSchema(connection.database());
        if (fill)
            fill(connection.database());
    }
    if (replace) {
        removeStaleJournals(path);
        moveOver(file.fileName(), path);
        file.setAutoRemove(false);
        return true;
    }
    // Another process may have made the file meanwhile: keep theirs.
    if (!file.rename(path))
        return false;
    file.setAutoRemove(false);  // the file now lives at path
    return true;
}

} // namespace tools
