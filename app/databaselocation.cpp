#include "databaselocation.h"

#include "module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace app {

namespace {

const char kRecentKey[] = "databases/recent";
constexpr int kMostRecent = 8;

void store(const QStringList &paths)
{
    QSettings settings;
    settings.setValue(kRecentKey, paths);
    settings.sync();
}

} // namespace

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("school-office"));
    QCoreApplication::setApplicationName(QStringLiteral("school-office"));
}

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString fileDialogFolder()
{
    if (!Module1::databasePath.isEmpty())
        return QFileInfo(Module1::databasePath).absolutePath();
    return dataFolder();
}

QString startDatabasePath(const QString &commandLine, const QString &executableFolder)
{
    if (!commandLine.isEmpty())
        return commandLine;
    const QString beside = QDir(executableFolder).filePath(kDatabaseFileName);
    if (QFileInfo::exists(beside))
        return beside;
    const QStringList recent = recentDatabases::list();
    if (!recent.isEmpty())
        return recent.first();
    return QDir(dataFolder()).filePath(kDatabaseFileName);
}

namespace recentDatabases {

QStringList list()
{
    return QSettings().value(kRecentKey).toStringList();
}

void add(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList paths = list();
    paths.removeAll(absolute);
    paths.prepend(absolute);
    store(paths.mid(0, kMostRecent));
}

void remove(const QString &path)
{
    QStringList paths = list();
    if (paths.removeAll(QFileInfo(path).absoluteFilePath()) > 0)
        store(paths);
}

void clear()
{
    store({});
}

} // namespace recentDatabases

} // namespace app
