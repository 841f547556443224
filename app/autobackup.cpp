#include "autobackup.h"

#include "backup.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <memory>

namespace app {

namespace {

constexpr int kDefaultKeepDays = 14;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Two databases of the same name in different folders keep backups of their own.
QString backupStem(const QString &database)
{
    const QFileInfo file(database);
    const QByteArray hash =
        QCryptographicHash::hash(file.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return file.completeBaseName() + QLatin1Char('-') + QString::fromLatin1(hash) + QLatin1Char('-');
}

QString backupSuffix(const QString &database)
{
    const QString suffix = QFileInfo(database).suffix();
    return QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("MDB") : suffix);
}

// The automatic backups of `database` in `folder`, each file's name by its date.
QMap<QDate, QString> datedBackups(const QDir &folder, const QString &database)
{
    const QString stem = backupStem(database);
    const QString suffix = backupSuffix(database);
    const QRegularExpression dated(QStringLiteral("^%1(\\d{4}-\\d\\d-\\d\\d)%2$")
                                       .arg(QRegularExpression::escape(stem), QRegularExpression::escape(suffix)));
    QMap<QDate, QString> backups;
    for (const QString &name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        const QRegularExpressionMatch match = dated.match(name);
        const QDate date = QDate::fromString(match.captured(1), kDateFormat);
        if (match.hasMatch() && date.isValid())
            backups.insert(date, name);
    }
    return backups;
}

void removeOldBackups(QDir folder, const QString &database, const QDate &oldestKept)
{
    const QMap<QDate, QString> backups = datedBackups(folder, database);
    for (auto backup = backups.begin(); backup != backups.end() && backup.key() < oldestKept; ++backup)
        folder.remove(backup.value());
}

// The backups hold the office's personal data: their folder is its user's alone.
bool makeBackupFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir()
           || (QDir().mkpath(info.absolutePath())
               && (QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
                   || QFileInfo(folder).isDir()));
}

QPointer<QThread> &runningBackup()
{
    static QPointer<QThread> thread;
    return thread;
}

// Read and written on the windows' thread only.
QSet<QString> &madeThisRun()
{
    static QSet<QString> databases;
    return databases;
}

QString madeKey(const QString &database)
{
    return QFileInfo(database).absoluteFilePath();
}

// Where the backups went while they sat in the data folder, one level too deep.
QString earlierBackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backups"));
}

// The backups of the earlier folder move into `folder` (a rename keeps each file's
// mode), so the newest is found where the next ones go; a name already there stays
// where it was. The earlier folder goes once empty.
void moveEarlierBackups(const QString &folder)
{
    QDir earlier(earlierBackupFolder());
    if (!earlier.exists() || !makeBackupFolder(folder))
        return;
    const QDir target(folder);
    for (const QString &name : earlier.entryList(QDir::Files))
        if (!target.exists(name))
            QFile::rename(earlier.filePath(name), target.filePath(name));
    earlier.rmdir(earlier.absolutePath());
}

} // namespace

// Qt's data location names the organisation and then the application, both the
// program's name: the backups go one level up, beside that folder.
QString automaticBackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QCoreApplication::organizationName() + QStringLiteral("/backups"));
}

void noteMadeThisRun(const QString &database)
{
    madeThisRun().insert(madeKey(database));
}

int automaticBackupDays()
{
    bool ok = false;
    const int days = QSettings().value(QStringLiteral("backup/keepDays"), kDefaultKeepDays).toInt(&ok);
    return ok && days > 0 ? days : kDefaultKeepDays;
}

AutoBackupResult runAutomaticBackup(const QString &database, const QString &folder, const QDate &today,
                                    int keepDays)
{
    AutoBackupResult result;
    const QString stem = backupStem(database);
    const QString suffix = backupSuffix(database);
    const QDir dir(folder);
    const QString target = dir.filePath(stem + today.toString(kDateFormat) + suffix);
    try {
        if (!makeBackupFolder(folder))
            throw store::StoreError(QCoreApplication::translate("app", "Cannot make the folder %1.").arg(folder));
        if (!QFileInfo::exists(target)) {
            store::backupDatabase(database, target);
            result.written = target;
        }
        removeOldBackups(dir, database, today.addDays(1 - keepDays));
    } catch (const store::StoreError &error) {
        result.failure = error.description();
    } catch (const std::exception &error) {
        result.failure = QString::fromLocal8Bit(error.what());
    }
    return result;
}

std::optional<AutomaticBackup> newestBackupOf(const QString &database, const QString &folder)
{
    const QDir dir(folder);
    const QMap<QDate, QString> backups = datedBackups(dir, database);
    if (backups.isEmpty())
        return std::nullopt;
    const QString path = dir.filePath(backups.last());
    return AutomaticBackup{path, QFileInfo(path).lastModified()};
}

void startAutomaticBackup(QObject *context, const QString &database,
                          const std::function<void(const AutoBackupResult &)> &done)
{
    waitForAutomaticBackup();
    if (madeThisRun().contains(madeKey(database)))
        return;
    auto result = std::make_shared<AutoBackupResult>();
    const QString folder = automaticBackupFolder();
    const int keepDays = automaticBackupDays();
    QThread *thread = QThread::create([=] {
        moveEarlierBackups(folder);
        *result = runAutomaticBackup(database, folder, QDate::currentDate(), keepDays);
    });
    runningBackup() = thread;
    QObject::connect(thread, &QThread::finished, context, [thread, result, done] {
        thread->deleteLater();
        done(*result);
    });
    thread->start(QThread::LowPriority);
}

void waitForAutomaticBackup()
{
    if (QThread *thread = runningBackup())
        thread->wait();
}

} // namespace app
