#include "databaseswitch.h"

#include "databaselocation.h"
#include "errortrap.h"
#include "form2.h"
#include "module1.h"
#include "safekeepingmenu.h"
#include "waitcursor.h"

#include <QApplication>
#include <QFileInfo>

namespace app {

namespace {

// The designed caption, after the open database's file name as Qt applications
// show the document they work on.
void showDatabaseInTitle(Form2 &form)
{
    const bool open = Module1::db && Module1::db->isOpen();
    const QString path = open ? Module1::db->path() : QString();
    form.setWindowFilePath(path);
    form.setWindowTitle(open ? QFileInfo(path).fileName() + QStringLiteral(" - ") + Form2::caption
                             : QString(Form2::caption));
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
    return ui::trap([&form, &path] {
        const QString problem = fileProblem(path);
        if (!problem.isEmpty())
            throw store::StoreError(problem);
        // A file gone since it was opened leaves the recent list; the store says it is missing.
        if (!QFileInfo::exists(path))
            recentDatabases::remove(path);
        std::shared_ptr<store::Database> opened;
        {
            WaitCursor wait;
            opened = store::Database::OpenDatabase(path);
        }
        closeShared();
        Module1::db = std::move(opened);
        Module1::databasePath = Module1::db->path();
        adoptOpenedDatabase(form);
    });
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
    // An empty location: nothing reopens the database the user closed.
    Module1::databasePath.clear();
    showDatabaseInTitle(form);
}

void adoptOpenedDatabase(Form2 &form)
{
    if (Module1::db && Module1::db->isOpen())
        recentDatabases::add(Module1::db->path());
    showDatabaseInTitle(form);
    safekeepOpenedDatabase(form);
}

} // namespace app
