/*
 * Provides the History, Back up and Restore menu items and the work that follows each opening of a
 * database. The items' handlers run inside ui::trapped, so the functions they call let store
 * errors pass up instead of handling each one. Restore alone closes the session's database and
 * must open it again whatever happens in between. Long copies take a callback from BusyWithCancel,
 * which keeps the windows painted and reports a Cancel. The handler for opened databases runs
 * outside ui::trapped and catches the history check's error itself.
 */
#include "safekeepingmenu.h"

#include "accessgate.h"
#include "autobackup.h"
#include "backup.h"
#include "databaseswitch.h"
#include "dialogs.h"
#include "errortrap.h"
#include "filedialogs.h"
#include "history.h"
#include "historywindow.h"
#include "location.h"
#include "menuitems.h"
#include "session.h"
#include "statusline.h"
#include "waitcursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>

namespace app {

namespace {

const char kHistoryOff[] =
    QT_TRANSLATE_NOOP("app", "History is off: this database was made before changes were recorded.");
// The automatic backups are the database file's; a server keeps its own.
bool onServer(const store::Database &db)
{
    return db.location().isServer();
}

void say(const QString &text, const QString &title)
{
    ui::Dialogs::instance().message(text, ui::Dialogs::Icon::Information, title);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void showHistory(QWidget &parent, store::Session &session)
{
    store::Database &db = session.database();
    if (!store::hasHistory(db)) {
        say(QCoreApplication::translate("app", kHistoryOff), QCoreApplication::translate("app", "History"));
        return;
    }
    auto *window = new HistoryWindow(db, session.access(), &parent);
    // Nobody keeps the pointer after show() returns, so the window deletes itself when closed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// The database as a message names it: a server's without its password.
QString shownDatabase(const QString &location)
{
    const store::Location where = store::Location::of(location);
    return where.isServer() ? where.displayName() : shown(location);
}

// A server's backup or restore runs in a client program for as long as the database
// is large: meanwhile the windows stay painted and a Cancel stops it. Shown only
// when the work lasts; a database file's copy runs to its end.
class BusyWithCancel {
public:
    BusyWithCancel(const QString &title, const QString &label) : m_dialog(QApplication::activeWindow())
    {
        m_dialog.setObjectName(QStringLiteral("safekeepingProgress"));
        m_dialog.setWindowTitle(title);
        m_dialog.setLabelText(label);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // An empty range shows a busy bar, as the callback gets no measure of how far the work is.
        m_dialog.setRange(0, 0);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        // The value 0 set below equals the maximum 0, which autoReset would take as finished and
        // so reset the dialog at once.
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);   // starts the wait of minimumDuration
    }

    store::KeepGoing keepGoing()
    {
        // The callback holds this object by pointer, so it must not be called after the
        // BusyWithCancel is gone. It returns false once Cancel was pressed, and the work is
        // expected to stop on that.
        return [this] {
            // Until the dialog shows and blocks the other windows, a click or a key
            // waits: nothing else may start on the database meanwhile.
            QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                                 : QEventLoop::ExcludeUserInputEvents);
            return !m_dialog.wasCanceled();
        };
    }

private:
    // Declared before the dialog, so the wait cursor is set before the dialog is built and lasts
    // until after it is destroyed.
    WaitCursor m_wait;
    QProgressDialog m_dialog;
};

// Asks for a target, confirms replacing an existing file, copies, then reports. An empty target
// means the choice was cancelled and nothing is done.
void backUp(store::Session &session)
{
    const QString source = session.database().path();
    const QString target = ui::chooseFile(ui::FileKind::BackUp, ui::besideDatabase(source),
                                          ui::datedFileName(source, QString(), QStringLiteral("backup")));
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target)
        && !ui::Dialogs::instance().askYesNo(QCoreApplication::translate("app", "%1 already exists. Replace it?").arg(shown(target)),
                                             QCoreApplication::translate("app", "Back up")))
        return;
    {
        // The block ends the progress dialog and wait cursor before the message below appears. If
        // the backup throws, the message is skipped and the error goes to the trapped handler.
        BusyWithCancel busy(QCoreApplication::translate("app", "Back up"), QCoreApplication::translate("app", "Backing up %1…").arg(shownDatabase(source)));
        store::backupDatabase(source, target, busy.keepGoing());
    }
    say(QCoreApplication::translate("app", "%1 was backed up to %2.").arg(shownDatabase(source), shown(target)), QCoreApplication::translate("app", "Back up"));
}

// The open database is closed for the swap and opened again after it, restored or not.
void restore(store::Session &session)
{
    // Copied while the database is open, because the path is needed again after closing to restore
    // into it and reopen it.
    const QString target = session.database().path();
    const QString backup = ui::chooseFile(ui::FileKind::Restore, ui::besideDatabase(target));
    if (backup.isEmpty())
        return;
    {
        WaitCursor wait;
        // Checked before the question and before closing, so a backup that is refused here throws
        // while the database is still open and unchanged.
        store::checkBackupFor(backup, target);
    }
    // The name is worked out ahead only to be shown in the question; the closing message uses the
    // one the restore reports.
    const QString kept = store::nextBeforeRestorePath(backup, target);
    const QString question = store::Location::of(target).isServer()
        ? QCoreApplication::translate("app", "Replace what the database %1 holds with the backup %2?\n"
                         "What it holds now is kept as %3.")
        : QCoreApplication::translate("app", "Replace the open database %1 with the backup %2?\n"
                         "The file it replaces is kept as %3.");
    // One arg() call with three values fills all the places in a single pass, so a "%1" inside a
    // path is not taken for a place.
    if (!ui::Dialogs::instance().askYesNo(question.arg(shownDatabase(target), shown(backup), shown(kept)),
                                          QCoreApplication::translate("app", "Restore")))
        return;
    closeDatabase(session);
    store::RestoreResult result;
    // The trap turns an error into false instead of letting it leave the function, which would
    // skip the reopening below.
    const bool restored = ui::trap([&] {
        BusyWithCancel busy(QCoreApplication::translate("app", "Restore"), QCoreApplication::translate("app", "Restoring %1…").arg(shownDatabase(target)));
        result = store::restoreDatabase(backup, target, busy.keepGoing());
    });
    // openDatabase() must stay on the left: with the operands swapped, a failed restore would
    // short-circuit the test and leave the session closed.
    if (!openDatabase(session, target) || !restored)
        return;
    // When nothing was kept the note is empty, and %3 in the message disappears.
    const QString keptNote = result.keptAs.isEmpty()
        ? QString()
        : QCoreApplication::translate("app", "\nWhat it held before is kept as %1.").arg(shown(result.keptAs));
    say(QCoreApplication::translate("app", "%1 was restored from %2.%3").arg(shownDatabase(target), shown(backup), keptNote),
        QCoreApplication::translate("app", "Restore"));
}

// Used by the opened handler, where a StoreError must not escape; showHistory() calls hasHistory()
// directly because its own handler is trapped.
bool keepsHistory(store::Database &db)
{
    try {
        return store::hasHistory(db);
    } catch (const store::StoreError &) {
        return true;   // unknown while the file is locked: nothing to say
    }
}

} // namespace

void addHistoryItem(QMenu *menu, QWidget &parent, store::Session &session)
{
    QAction *history = addItem(menu, "showHistory", QCoreApplication::translate("app", "&History…"));
    // The handler holds both objects by reference. The connection ends with the parent, its
    // context, so the session must live at least as long.
    QObject::connect(history, &QAction::triggered, &parent,
                     ui::trapped([&parent, &session] { showHistory(parent, session); }));
    gateByDatabase(menu, {history}, session);
}

void addBackupItems(QMenu *menu, QWidget &parent, store::Session &session)
{
    QAction *backup = addItem(menu, "backUpDatabase", QCoreApplication::translate("app", "&Back up…"));
    QObject::connect(backup, &QAction::triggered, &parent, ui::trapped([&session] { backUp(session); }));
    gateByDatabase(menu, {backup}, session);
    QAction *restoreItem = addItem(menu, "restoreDatabase", QCoreApplication::translate("app", "Res&tore…"));
    QObject::connect(restoreItem, &QAction::triggered, &parent, ui::trapped([&session] { restore(session); }));
    // Restore has a gate of its own, with restoreRefusal as its rule, while History and Back up go
    // through gateByDatabase().
    gateByAccess(menu, {restoreItem}, session, restoreRefusal);
}

void keepSafe(QMainWindow &window, store::Session &session)
{
    QObject::connect(&session, &store::Session::opened, &window, [&window, &session] {
        store::Database &db = session.database();
        // Set at every opening, with an empty text when history is kept, so the notice for the
        // database opened before is overwritten.
        statusLine::setNotice(statusLine::notice(window, QStringLiteral("historyOff")),
                              !keepsHistory(db) ? QCoreApplication::translate("app", kHistoryOff) : QString());
        if (onServer(db))
            return;
        // A result with neither a failure nor a written file leaves the status line as it was.
        startAutomaticBackup(&window, db.path(), [&window](const AutoBackupResult &result) {
            if (!result.failure.isEmpty())
                statusLine::showMessage(window, QCoreApplication::translate("app", "The automatic backup failed: ") + result.failure);
            else if (!result.written.isEmpty())
                statusLine::showMessage(window, QCoreApplication::translate("app", "Backed up to ") + shown(result.written), 10000);
        });
    });
}

} // namespace app
