#include "databaselocation.h"

#include "location.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace app {

namespace {

const char kRecentKey[] = "databases/recent";
constexpr int kMostRecent = 8;

// How a database is listed among the recent ones.
QString listed(const QString &location)
{
    if (store::Location::isServer(location))
        return shownLocation(location);
    return QFileInfo(location).absoluteFilePath();
}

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

QString fileDialogFolder(const QString &openLocation)
{
    if (!openLocation.isEmpty() && !store::Location::isServer(openLocation))
        return QFileInfo(openLocation).absolutePath();
    return dataFolder();
}

QString startDatabasePath(const QString &commandLine, const QString &executableFolder)
{
    if (!commandLine.isEmpty()) {
        if (!store::Location::isServer(commandLine))
            return commandLine;
        try {
            const store::Location given = store::Location::parse(commandLine);
            if (!given.password().isEmpty())
                store::sessionPasswords::remember(given.safeText(), given.password());
            return given.safeText();
        } catch (const store::StoreError &) {
            // Opening it says what is wrong.
            return shownLocation(commandLine);
        }
    }
    const QString beside = QDir(executableFolder).filePath(kDatabaseFileName);
    if (QFileInfo::exists(beside))
        return beside;
    const QStringList recent = recentDatabases::list();
    if (!recent.isEmpty())
        return recent.first();
    return QDir(dataFolder()).filePath(kDatabaseFileName);
}

QString shownLocation(const QString &location)
{
    try {
        return store::Location::parse(location).safeText();
    } catch (const store::StoreError &) {
        const qsizetype hostStart = location.indexOf(QLatin1String("://")) + 3;
        qsizetype end = location.indexOf(u'/', hostStart);
        end = end < 0 ? location.size() : end;
        const qsizetype at = location.lastIndexOf(u'@', end - 1);
        const qsizetype from = at >= hostStart ? at + 1 : hostStart;
        const QString withoutQuery = location.mid(from).section(u'?', 0, 0);
        return location.left(hostStart) + withoutQuery;
    }
}

namespace recentDatabases {

QStringList list()
{
    return QSettings().value(kRecentKey).toStringList();
}

void add(const QString &path)
{
    const QString entry = listed(path);
    QStringList paths = list();
    paths.removeAll(entry);
    paths.prepend(entry);
    store(paths.mid(0, kMostRecent));
}

void remove(const QString &path)
{
    QStringList paths = list();
    if (paths.removeAll(listed(path)) > 0)
        store(paths);
}

void clear()
{
    store({});
}

} // namespace recentDatabases

} // namespace app
