#include "databaseswitch.h"

#include "autobackup.h"
#include "databaselocation.h"
#include "errortrap.h"
#include "form2.h"
#include "location.h"
#include "serverlogin.h"
#include "session.h"
#include "statusline.h"
#include "waitcursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

namespace app {

namespace {

// The designed caption, after the open database's file name (or user@host/dbname
// for a server) as Qt applications show the document they work on.
void showDatabaseInTitle(QMainWindow &window, const store::Session &session)
{
    const bool open = session.isOpen();
    const QString path = open ? session.database().path() : QString();
    const store::Location where = store::Location::parse(path);
    window.setWindowFilePath(where.isServer() ? QString() : path);
    const QString caption = QApplication::translate("designed", Form2::caption);
    window.setWindowTitle(open ? where.displayName() + QStringLiteral(" - ") + caption : caption);
}

// A database made before the row versions works without the check that a record is
// still as the window read it: a line below the window says so, and how to add them,
// as long as it is open. Kept apart from the status tips, which would cover it.
void showUpgradeNotice(QMainWindow &window, const store::Session &session)
{
    const bool older = session.isOpen() && !session.database().hasRowVersions();
    QLabel *notice = statusLine::notice(window, QStringLiteral("upgradeNotice"), 1);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The window keeps its designed width: a long path wraps.
    notice->setWordWrap(true);
    statusLine::setNotice(notice, older ? QApplication::translate("app", "This database has no row versions: a record "
                                                                         "another clerk changes while you edit it can be "
                                                                         "overwritten. \"school-db upgrade %1\" adds them.")
                                              .arg(session.database().path())
                                        : QString());
}

} // namespace

bool openDatabase(store::Session &session, const QString &path)
{
    bool done = false;
    ui::trap([&session, &path, &done] {
        if (!store::Location::of(path).isServer()) {
            const QString problem = fileProblem(path);
            if (!problem.isEmpty())
                throw store::StoreError(problem);
            // A file gone since it was opened leaves the recent list; the store says it is missing.
            if (!QFileInfo::exists(path))
                recentDatabases::remove(path);
        }
        // Cancelling the password prompt leaves the open database as it was.
        done = ui::openAskingPassword(session, path);
    });
    return done;
}

bool createAndOpenDatabase(store::Session &session, const QString &path, NewContents contents)
{
    const bool created = ui::trap([&path, contents] {
        WaitCursor wait;
        createDatabase(path, contents);
        noteMadeThisRun(path);
    });
    return created && openDatabase(session, path);
}

void closeDatabase(store::Session &session)
{
    const QString location = session.location();
    // An empty location: nothing reopens the database the user closed.
    session.close();
    // A server closed by the user asks for its password again when opened again.
    if (store::Location::of(location).isServer())
        store::sessionPasswords::forget(location);
}

void showSession(QMainWindow &window, store::Session &session)
{
    QObject::connect(&session, &store::Session::opened, &window, [&window, &session] {
        recentDatabases::add(session.database().path());
        showDatabaseInTitle(window, session);
        showUpgradeNotice(window, session);
    });
    QObject::connect(&session, &store::Session::closed, &window, [&window, &session] {
        showDatabaseInTitle(window, session);
        showUpgradeNotice(window, session);
    });
}

} // namespace app
