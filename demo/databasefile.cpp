#include "databasefile.h"

#include "database.h"
#include "dialect.h"
#include "schema.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace demo {

namespace {

// rename(2) replaces the target in one step, which QFile::rename refuses to do.
void moveOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw store::StoreError(QCoreApplication::translate("demo", "Cannot move the new database to %1: %2")
                                    .arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

// A journal left by a crashed session would be played back into the new file.
void removeStaleJournals(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + suffix);
}

void build(const QString &path, const std::function<void(store::Database &)> &fill)
{
    store::Database::OpenOptions options;
    options.create = true;
    options.checkTables = false;
    options.history = false;
    const std::shared_ptr<store::Database> db = store::Database::Open(path, options);
    store::runInTransaction(*db, store::tableStatements(db->dialect()));
    if (fill)
        fill(*db);
    store::runInTransaction(*db, store::indexStatements(db->dialect()) + store::historyStatements(db->dialect()));
    db->Close();
}

// The schema's tables, its history and the trigger functions of the server, dropped
// before a new schema.
const QStringList kServerDrops = {
    "DROP TABLE IF EXISTS select_son, select_father, course, student_data, change_log CASCADE",
    "DROP FUNCTION IF EXISTS student_no_carry(), sub_no_carry(), student_data_log(), course_log(), select_father_log(),"
    " select_son_log() CASCADE",
};

} // namespace

bool createServerSchema(const QString &uri, bool replace)
{
    store::Database::OpenOptions options;
    options.checkTables = false;
    const std::shared_ptr<store::Database> db = store::Database::Open(uri, options);
    bool present = false;
    for (const QString &table : store::requiredTables())
        present = present || db->hasTable(table);
    if (present && !replace)
        return false;
    QStringList drops;
    if (replace)
        drops << kServerDrops << QString("DROP SCHEMA IF EXISTS %1 CASCADE").arg(db->dialect().schema);
    store::runInTransaction(*db, drops + store::schemaStatements(db->dialect()));
    return true;
}

bool createDatabaseFile(const QString &path, bool replace, const std::function<void(store::Database &)> &fill)
{
    if (!replace && QFileInfo::exists(path))
        return false;
    const QFileInfo target(path);
    // Made its owner's alone, as personal data is; a file it replaces keeps its own
    // permissions.
    QTemporaryFile file(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!file.open())
        throw store::StoreError(QCoreApplication::translate("demo", "Cannot create a file beside %1: %2").arg(path, file.errorString()));
    if (replace && target.exists())
        file.setPermissions(target.permissions());
    build(file.fileName(), fill);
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

} // namespace demo
