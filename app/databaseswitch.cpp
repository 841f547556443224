#include "databaseswitch.h"

#include "databaselocation.h"
#include "errortrap.h"
#include "form2.h"
#include "location.h"
#include "module1.h"
#include "serverlogin.h"
#include "safekeepingmenu.h"
#include "statusline.h"
#include "waitcursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace app {

namespace {

// The designed caption, after the open database's file name (or user@host/dbname
// for a server) as Qt applications show the document they work on.
void showDatabaseInTitle(Form2 &form)
{
    const bool open = Module1::db && Module1::db->isOpen();
    const QString path = open ? Module1::db->path() : QString();
    const store::Location where = store::Location::parse(path);
    form.setWindowFilePath(where.isServer() ? QString() : path);
    form.setWindowTitle(open ? where.displayName() + QStringLiteral(" - ") + Form2::caption
                             : QString(Form2::caption));
}

// A database made before the row versions works without the check that a record is
// still as the window read it: a line below the window says so, and how to add them,
// as long as it is open. Kept apart from the status tips, which would cover it.
void showUpgradeNotice(Form2 &form)
{
    const bool older = Module1::db && Module1::db->isOpen() && !Module1::db->hasRowVersions();
    QLabel *notice = statusLine::notice(form, QStringLiteral("upgradeNotice"), 1);
    notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The window keeps its designed width: a long path wraps.
    notice->setWordWrap(true);
    statusLine::setNotice(notice, older ? QApplication::translate("app", "This database has no row versions: a record "
                                                                         "another clerk changes while you edit it can be "
                                                                         "overwritten. \"school-db upgrade %1\" adds them.")
                                              .arg(Module1::db->path())
                                        : QString());
}

void closeShared()
{
    Module1::releaseRecordsets();
    if (Module1::db)
        Module1::db->Close();
    Module1::db.reset();
}

} // namespace

bool openDatabase(Form2 &form, const QString &path)
{
    bool done = false;
    ui::trap([&form, &path, &done] {
        if (!store::Location::of(path).isServer()) {
            const QString problem = fileProblem(path);
            if (!problem.isEmpty())
                throw store::StoreError(problem);
            // A file gone since it was opened leaves the recent list; the store says it is missing.
            if (!QFileInfo::exists(path))
                recentDatabases::remove(path);
        }
        std::shared_ptr<store::Database> opened = ui::openAskingPassword(path);
        // Cancelling the password prompt leaves the open database as it was.
        if (!opened)
            return;
        closeShared();
        Module1::db = std::move(opened);
        Module1::databasePath = Module1::db->path();
        adoptOpenedDatabase(form);
        done = true;
    });
    return done;
}

bool createAndOpenDatabase(Form2 &form, const QString &path, NewContents contents)
{
    const bool created = ui::trap([&path, contents] {
        WaitCursor wait;
        createDatabase(path, contents);
    });
    return created && openDatabase(form, path);
}

void closeDatabase(Form2 &form)
{
    closeShared();
    // A server closed by the user asks for its password again when opened again.
    if (store::Location::of(Module1::databasePath).isServer())
        store::sessionPasswords::forget(Module1::databasePath);
    // An empty location: nothing reopens the database the user closed.
    Module1::databasePath.clear();
    showDatabaseInTitle(form);
    showUpgradeNotice(form);
}

void adoptOpenedDatabase(Form2 &form)
{
    if (Module1::db && Module1::db->isOpen())
        recentDatabases::add(Module1::db->path());
    showDatabaseInTitle(form);
    showUpgradeNotice(form);
    safekeepOpenedDatabase(form);
}

} // namespace app
