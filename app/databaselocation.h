#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The file name the application looks for in each of its folders.
inline constexpr char kDatabaseFileName[] = "School.MDB";

// Organisation and application names: where QSettings and the user's data folder are.
void setApplicationNames();

// The user's data folder (QStandardPaths::AppDataLocation); not created here.
QString dataFolder();

// Where the file dialogs start: the folder of the database file at `openLocation`
// (the session's), else the data folder.
QString fileDialogFolder(const QString &openLocation);

// The database to open at start, first found of: the command line's --database (a
// file or a server's URI); School.MDB beside the executable when it exists there
// (portable use); the last database opened; School.MDB in the user's data folder.
// A password in the command line's URI serves this run only: the location given
// back is without it.
QString startDatabasePath(const QString &commandLine, const QString &executableFolder);

// The databases opened most recently, newest first, kept in QSettings: files by
// their absolute paths, servers by their URIs without passwords.
namespace recentDatabases {
QStringList list();
// Puts the database first, keeping at most eight.
void add(const QString &path);
void remove(const QString &path);
void clear();
} // namespace recentDatabases

} // namespace app
