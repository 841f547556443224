#include "autobackup.h"

#include "backup.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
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

void removeOldBackups(QDir folder, const QString &stem, const QString &suffix, const QDate &oldestKept)
{
    const QRegularExpression dated(QStringLiteral("^%1(\\d{4}-\\d\\d-\\d\\d)%2$")
                                       .arg(QRegularExpression::escape(stem), QRegularExpression::escape(suffix)));
    for (const QString &name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        const QRegularExpressionMatch match = dated.match(name);
        if (match.hasMatch() && QDate::fromString(match.captured(1), kDateFormat) < oldestKept)
            folder.remove(name);
    }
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

} // namespace

QString automaticBackupFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backups"));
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
        removeOldBackups(dir, stem, suffix, today.addDays(1 - keepDays));
    } catch (const store::StoreError &error) {
        result.failure = error.description();
    } catch (const std::exception &error) {
        result.failure = QString::fromLocal8Bit(error.what());
    }
    return result;
}

void startAutomaticBackup(QObject *context, const QString &database,
                          const std::function<void(const AutoBackupResult &)> &done)
{
    waitForAutomaticBackup();
    auto result = std::make_shared<AutoBackupResult>();
    const QString folder = automaticBackupFolder();
    const int keepDays = automaticBackupDays();
    QThread *thread = QThread::create([=] {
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
