#include "backup.h"

#include "database.h"
#include "freename.h"
#include "location.h"
#include "partialfile.h"
#include "serverbackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace store {

namespace {

const char *const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

StoreError withContext(const QString &context, const StoreError &error)
{
    return StoreError(QStringLiteral("%1: %2").arg(context, error.description()), error.nativeCode(), error.kind());
}

bool sameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

// The file is made beside `target`; its own failures say which file and why.
std::unique_ptr<PartialFile> partialBeside(const QString &target)
{
    try {
        return std::make_unique<PartialFile>(target);
    } catch (const std::runtime_error &error) {
        throw StoreError(QCoreApplication::translate("store", "Cannot write %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

void commit(PartialFile &file)
{
    try {
        file.commit();
    } catch (const std::runtime_error &error) {
        throw StoreError(QCoreApplication::translate("store", "Cannot write %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

std::shared_ptr<Database> openUnchecked(const Location &location, bool readOnly)
{
    Database::OpenOptions options;
    options.readOnly = readOnly;
    options.checkTables = false;
    return Database::Open(location, options);
}

void copyDatabase(const QString &source, const PartialFile &file)
{
    openUnchecked(Location::parse(source), true)->copyTo(file.fileName());
}

// The first bytes of a pg_dump archive, which a database file never starts with.
bool isServerArchive(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "PGDMP";
}

// Other processes that have the file open: a restore would leave them writing into
// the replaced file. Read from /proc, so only where there is one.
QStringList processesUsing(const QString &path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QString self = QString::number(::getpid());
    QStringList found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == self || pid.toInt() <= 0)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (QFile::symLinkTarget(fds.filePath(fd)) == wanted) {
                found << pid;
                break;
            }
        }
    }
    return found;
}

// Takes the target's lock for the swap, so no other connection is inside a
// transaction while its file is replaced. A file that is no database has no lock to
// take: it is what a restore is for.
std::shared_ptr<Database> lockTarget(const QString &target)
{
    if (!QFileInfo::exists(target))
        return {};
    const QStringList users = processesUsing(target);
    if (!users.isEmpty())
        throw StoreError(QCoreApplication::translate("store", "%1 is open in another program (process %2): close it there first.")
                             .arg(target, users.join(QStringLiteral(", "))),
                         QString(), StoreError::Kind::Locked);
    try {
        std::shared_ptr<Database> db = openUnchecked(Location::parse(target), false);
        db->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        return db;
    } catch (const StoreError &error) {
        if (error.kind() == StoreError::Kind::NotADatabase)
            return {};
        if (error.kind() == StoreError::Kind::Locked)
            throw withContext(QCoreApplication::translate("store", "%1 is in use by another program").arg(target), error);
        throw;
    }
}

// A copy of `file` under the first free name from `base`, for a file system
// without hard links.
QString copyUnderFreeName(const QString &file, const QString &base)
{
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(file, source.errorString()).toStdString());
    PartialFile copy(base, PartialFile::Placing::Keep);
    constexpr qint64 kChunk = 1 << 20;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            throw std::runtime_error(QStringLiteral("%1: %2").arg(file, source.errorString()).toStdString());
        copy.device().write(chunk);
    }
    return copy.commit();
}

// Keeps the file about to be replaced, under a second name of the same file, so the
// target's own name never goes missing. link(2) makes that name only where nothing
// has it, a link planted there included, so no earlier copy is replaced and nothing
// is written through a link. A journal beside it belongs to it and goes with it:
// left in place it would be played back into the restored file.
QString keepReplaced(const QString &target)
{
    if (!QFileInfo::exists(target))
        return {};
    const QString base = beforeRestorePath(target);
    const QByteArray linked = QFile::encodeName(target);
    QString kept;
    try {
        try {
            kept = makeUnderFreeName(base, [&linked](const QString &name) {
                return ::link(linked.constData(), QFile::encodeName(name).constData()) == 0 ? 0 : errno;
            });
        } catch (const std::runtime_error &) {
            kept = copyUnderFreeName(target, base);
        }
    } catch (const std::runtime_error &error) {
        // The failure names the file.
        throw StoreError(QCoreApplication::translate("store", "Cannot keep the replaced file: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    for (const char *suffix : kJournalSuffixes) {
        QFile::remove(kept + QLatin1String(suffix));
        QFile::rename(target + QLatin1String(suffix), kept + QLatin1String(suffix));
    }
    return kept;
}

RestoreResult restoreOnServer(const QString &backup, const Location &target, const KeepGoing &keepGoing)
{
    try {
        checkBackupFor(backup, target.safeText());
        return restoreServerDatabase(backup, *openUnchecked(target, false),
                                     serverBeforeRestorePath(backup, target.safeText()), keepGoing);
    } catch (const StoreError &error) {
        throw StoreError(QCoreApplication::translate("store", "%1\nThe database %2 was left as it was.")
                             .arg(error.description(), target.addressName()),
                         error.nativeCode(), error.kind());
    }
}

} // namespace

QString beforeRestorePath(const QString &target)
{
    return target + QStringLiteral(".before-restore");
}

void backupDatabase(const QString &source, const QString &target, const KeepGoing &keepGoing)
{
    const Location to = Location::parse(target);
    if (to.isServer())
        throw StoreError(QCoreApplication::translate("store", "A backup is written to a file; %1 names a database on a server.")
                             .arg(to.addressName()));
    const Location from = Location::parse(source);
    const bool server = from.isServer();
    if (!server && sameFile(source, target))
        throw StoreError(QCoreApplication::translate("store", "The backup %1 would replace the database itself.").arg(target));
    if (!server && !QFileInfo::exists(source))
        throw StoreError(QCoreApplication::translate("store", "Could not find the database file '%1'.").arg(source));
    const std::unique_ptr<PartialFile> file = partialBeside(target);
    try {
        // The store's connection first: a server that cannot be reached, or asks
        // for a password, is reported as by every other command.
        if (server)
            dumpServerDatabase(*openUnchecked(from, true), file->fileName(), keepGoing);
        else
            copyDatabase(source, *file);
    } catch (const StoreError &error) {
        throw withContext(QCoreApplication::translate("store", "Cannot back %1 up to %2").arg(from.addressName(), target), error);
    }
    commit(*file);
}

QList<TableCount> checkBackup(const QString &path)
{
    try {
        if (!QFileInfo::exists(path))
            throw StoreError(QCoreApplication::translate("store", "there is no such file"));
        if (isServerArchive(path))
            throw StoreError(QCoreApplication::translate("store", "it is a backup of a database on a server (a pg_dump archive): restore "
                                            "it onto a server's database"),
                             QString(), StoreError::Kind::NotADatabase);
        Database::OpenOptions options;
        options.readOnly = true;
        const std::shared_ptr<Database> db = Database::Open(path, options);
        const QStringList problems = integrityProblems(*db);
        if (!problems.isEmpty())
            throw StoreError(QCoreApplication::translate("store", "the integrity check found: %1").arg(problems.join(QStringLiteral("; "))),
                             QString(), StoreError::Kind::NotADatabase);
        return tableCounts(*db);
    } catch (const StoreError &error) {
        throw withContext(QCoreApplication::translate("store", "%1 is not a usable backup").arg(path), error);
    }
}

void checkBackupFor(const QString &backup, const QString &target)
{
    if (!Location::parse(target).isServer()) {
        checkBackup(backup);
        return;
    }
    try {
        checkServerArchive(backup);
    } catch (const StoreError &error) {
        throw withContext(QCoreApplication::translate("store", "%1 is not a usable backup").arg(backup), error);
    }
}

QString beforeRestorePath(const QString &backup, const QString &target)
{
    return Location::parse(target).isServer() ? serverBeforeRestorePath(backup, target) : beforeRestorePath(target);
}

QString nextBeforeRestorePath(const QString &backup, const QString &target)
{
    return firstFreeName(beforeRestorePath(backup, target));
}

RestoreResult restoreDatabase(const QString &backup, const QString &target, const KeepGoing &keepGoing)
{
    const Location to = Location::parse(target);
    if (to.isServer())
        return restoreOnServer(backup, to, keepGoing);
    if (sameFile(backup, target))
        throw StoreError(QCoreApplication::translate("store", "The backup %1 is the database itself.").arg(target));
    try {
        RestoreResult result;
        result.counts = checkBackup(backup);
        const std::unique_ptr<PartialFile> file = partialBeside(target);
        try {
            copyDatabase(backup, *file);
        } catch (const StoreError &error) {
            throw withContext(QCoreApplication::translate("store", "Cannot copy %1 beside %2").arg(backup, target), error);
        }
        const std::shared_ptr<Database> lock = lockTarget(target);
        result.keptAs = keepReplaced(target);
        commit(*file);
        return result;
    } catch (const StoreError &error) {
        throw StoreError(QCoreApplication::translate("store", "%1\n%2 was left as it was.").arg(error.description(), target),
                         error.nativeCode(), error.kind());
    }
}

} // namespace store
