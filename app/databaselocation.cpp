/*
 * Decides which database a start opens and keeps the list of recent ones in QSettings. The list is
 * read afresh at each use, and its first entry is one of the start choices. Settings and data
 * folder both depend on the application names, so setApplicationNames has to run before the other
 * functions here.
 */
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
    // Adding and removing both go through this form, so a relative path still matches the absolute
    // entry stored for it.
    return store::Location::of(location).absolute().safeText();
}

void store(const QStringList &paths)
{
    QSettings settings;
    settings.setValue(kRecentKey, paths);
    // Written out at once instead of waiting for the event loop.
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
    if (!openLocation.isEmpty() && !store::Location::of(openLocation).isServer())
        return QFileInfo(openLocation).absolutePath();
    return dataFolder();
}

QString startDatabasePath(const QString &commandLine, const QString &executableFolder)
{
    if (!commandLine.isEmpty()) {
        // A malformed URI is given back without what could be a password: opening it says what is wrong.
        const store::Location given = store::Location::of(commandLine);
        if (!given.isServer())
            return commandLine;
        // Both passwords are remembered under the same text that is returned, so the location
        // opened later leads back to them.
        if (!given.password().isEmpty())
            store::sessionPasswords::remember(given.safeText(), given.password());
        if (!given.sslPassword().isEmpty())
            store::sessionPasswords::rememberSslPassword(given.safeText(), given.sslPassword());
        return given.safeText();
    }
    const QString beside = QDir(executableFolder).filePath(kDatabaseFileName);
    if (QFileInfo::exists(beside))
        return beside;
    const QStringList recent = recentDatabases::list();
    // Taken without checking that the file still exists.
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
    const QString entry = listed(path);
    QStringList paths = list();
    // Removing before prepending moves a known database to the front without a duplicate: with
    // eight listed, reopening the third keeps eight, while a new one makes nine and the oldest is
    // cut off.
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
