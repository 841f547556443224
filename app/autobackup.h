#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace app {

// What an automatic backup did: the file written (empty when today's was already
// there) or why it failed.
struct AutoBackupResult {
    QString written;
    QString failure;
};

// Where the automatic backups go: ~/.local/share/school-office/backups on Linux. Those
// of the folder used before (backups in the data folder) move there as the next
// automatic backup starts.
QString automaticBackupFolder();
// How many days of automatic backups are kept (setting backup/keepDays, default 14).
int automaticBackupDays();

// Backs `database` up into `folder` as <name>-<hash of its path>-<date>.<suffix>,
// unless a backup of it dated `today` is there, then removes its backups older
// than `keepDays` days. Never throws: a failure is in the result.
AutoBackupResult runAutomaticBackup(const QString &database, const QString &folder, const QDate &today,
                                    int keepDays);

// A database made during this run holds nothing the user typed before it: it gets
// no automatic backup, and no word of one, until a later start opens it.
void noteMadeThisRun(const QString &database);

// One automatic backup of a database: its file and when it was written.
struct AutomaticBackup {
    QString path;
    QDateTime written;
};

// The newest automatic backup of `database` in `folder`, by the date in its name;
// none when there is none.
std::optional<AutomaticBackup> newestBackupOf(const QString &database,
                                              const QString &folder = automaticBackupFolder());

// Runs the day's automatic backup of `database` on a thread of its own, so a large
// file never holds the first window; `done` gets the result on `context`'s thread.
// Nothing runs, and `done` is not called, for a database made during this run.
void startAutomaticBackup(QObject *context, const QString &database,
                          const std::function<void(const AutoBackupResult &)> &done);
// Waits for a backup still running (the application is ending).
void waitForAutomaticBackup();

} // namespace app
