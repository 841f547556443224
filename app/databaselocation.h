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

// Where the file dialogs start: the open database's folder, else the data folder.
QString fileDialogFolder();

// The database to open at start, first found of: the command line's --database;
// School.MDB beside the executable when it exists there (portable use); the last
// database opened; School.MDB in the user's data folder.
QString startDatabasePath(const QString &commandLine, const QString &executableFolder);

// The databases opened most recently, newest first, kept in QSettings.
namespace recentDatabases {
QStringList list();
// Puts the file first (as an absolute path), keeping at most eight.
void add(const QString &path);
void remove(const QString &path);
void clear();
} // namespace recentDatabases

} // namespace app
