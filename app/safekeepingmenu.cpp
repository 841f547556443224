#include "safekeepingmenu.h"

#include "autobackup.h"
#include "backup.h"
#include "databaseswitch.h"
#include "dialogs.h"
#include "errortrap.h"
#include "form2.h"
#include "history.h"
#include "historywindow.h"
#include "location.h"
#include "menuitems.h"
#include "module1.h"
#include "shelldialogs.h"
#include "statusline.h"
#include "waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace app {

namespace {

const QString kHistoryOff = QStringLiteral("History is off: this database was made before changes were recorded.");
const QString kBackupOnServer = QStringLiteral("A database on a server is backed up on the server, with its own "
                                               "tools (pg_dump): ask the server's administrator.");

// Backups are the database file's; a server keeps its own.
bool onServer(const store::Database &db)
{
    return store::Location::isServer(db.path());
}

void say(const QString &text, const QString &title)
{
    ui::Dialogs::instance().message(text, ui::Dialogs::Icon::Information, title);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void showHistory(Form2 &form)
{
    store::Database &db = Module1::database();
    if (!store::hasHistory(db)) {
        say(kHistoryOff, QStringLiteral("History"));
        return;
    }
    auto *window = new HistoryWindow(db, &form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void backUp()
{
    if (onServer(Module1::database())) {
        say(kBackupOnServer, QStringLiteral("Back up"));
        return;
    }
    const QString source = Module1::database().path();
    const QString target = ShellDialogs::instance().newFileName(QFileInfo(source).absolutePath());
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target)
        && !ui::Dialogs::instance().askYesNo(QStringLiteral("%1 already exists. Replace it?").arg(shown(target)),
                                             QStringLiteral("Back up")))
        return;
    {
        WaitCursor wait;
        store::backupDatabase(source, target);
    }
    say(QStringLiteral("%1 was backed up to %2.").arg(shown(source), shown(target)), QStringLiteral("Back up"));
}

// The open database is closed for the swap and opened again after it, restored or not.
void restore(Form2 &form)
{
    if (onServer(Module1::database())) {
        say(kBackupOnServer, QStringLiteral("Restore"));
        return;
    }
    const QString target = Module1::database().path();
    const QString backup = ShellDialogs::instance().openFileName(QFileInfo(target).absolutePath());
    if (backup.isEmpty())
        return;
    {
        WaitCursor wait;
        store::checkBackup(backup);
    }
    const QString question = QStringLiteral("Replace the open database %1 with the backup %2?\n"
                                            "The file it replaces is kept as %3.")
                                 .arg(shown(target), shown(backup), shown(store::beforeRestorePath(target)));
    if (!ui::Dialogs::instance().askYesNo(question, QStringLiteral("Restore")))
        return;
    closeDatabase(form);
    const bool restored = ui::trap([&] {
        WaitCursor wait;
        store::restoreDatabase(backup, target);
    });
    if (openDatabase(form, target) && restored)
        say(QStringLiteral("%1 was restored from %2.").arg(shown(target), shown(backup)), QStringLiteral("Restore"));
}

bool keepsHistory(store::Database &db)
{
    try {
        return store::hasHistory(db);
    } catch (const store::StoreError &) {
        return true;   // unknown while the file is locked: nothing to say
    }
}

} // namespace

void addHistoryItem(QMenu *menu, Form2 &form)
{
    QAction *history = addItem(menu, "showHistory", QStringLiteral("&History…"));
    QObject::connect(history, &QAction::triggered, &form, ui::trapped([&form] { showHistory(form); }));
}

void addBackupItems(QMenu *menu, Form2 &form)
{
    QAction *backup = addItem(menu, "backUpDatabase", QStringLiteral("&Back up…"));
    QObject::connect(backup, &QAction::triggered, &form, ui::trapped([] { backUp(); }));
    QAction *restoreItem = addItem(menu, "restoreDatabase", QStringLiteral("Res&tore…"));
    QObject::connect(restoreItem, &QAction::triggered, &form, ui::trapped([&form] { restore(form); }));
}

void safekeepOpenedDatabase(Form2 &form)
{
    const bool open = Module1::db && Module1::db->isOpen();
    const bool server = open && onServer(*Module1::db);
    statusLine::setNotice(statusLine::notice(form, QStringLiteral("historyOff")),
                          open && !keepsHistory(*Module1::db) ? kHistoryOff : QString());
    if (!open || server)
        return;
    startAutomaticBackup(&form, Module1::db->path(), [&form](const AutoBackupResult &result) {
        if (!result.failure.isEmpty())
            statusLine::showMessage(form, QStringLiteral("The automatic backup failed: ") + result.failure);
        else if (!result.written.isEmpty())
            statusLine::showMessage(form, QStringLiteral("Backed up to ") + shown(result.written), 10000);
    });
}

} // namespace app
