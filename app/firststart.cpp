/*
 * Gets a database open at program start, or finds out that the user wants to quit. It first tries
 * the session's location; if that leaves nothing open, it offers a list of choices and repeats the
 * dialog until one of them succeeds. Each choice joins the option shown with a function that tries
 * it, and the id the dialog returns leads back to that function. The text and the choices are
 * worked out once, before the first dialog, and stay the same after a failed try.
 */
#include "firststart.h"

#include "autobackup.h"
#include "backup.h"
#include "databaselocation.h"
#include "databaseswitch.h"
#include "dialogs.h"
#include "errortrap.h"
#include "filedialogs.h"
#include "form2.h"
#include "location.h"
#include "session.h"
#include "shelldialogs.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace app {

namespace {

// Keeps a choice's wording and its effect together. The ids must differ within a list, because the
// first match is the one that runs.
struct StartAction {
    StartOption option;
    // Tries the choice; true once a database is open. Empty for Quit.
    std::function<bool()> run;
};

// The choices, for a missing file (`exists` false: new databases are made at its
// place) or for a database that could not be opened (new ones go where the user
// says, so the file stays as it is).
QList<StartAction> startActions(store::Session &session, const QString &path, bool exists)
{
    // A server's URI names no folder, so the file choosers then start in the data folder;
    // otherwise they start beside the database file.
    const QString folder = store::Location::of(path).isServer() ? dataFolder() : QFileInfo(path).absolutePath();
    // Returns the function for one kind of contents. It runs long after startActions has returned,
    // so the path, flag and folder are copied into it; only the session is held by reference.
    const auto create = [&session, path, exists, folder](NewContents contents) {
        return [&session, path, exists, folder, contents] {
            // With no file at `path` the database is made right there, without asking. A cancelled
            // chooser gives an empty target, hence false, and the start dialog comes back.
            const QString target = exists ? ui::chooseFile(ui::FileKind::NewDatabase, folder) : path;
            return !target.isEmpty() && createAndOpenDatabase(session, target, contents);
        };
    };
    // The ellipsis marks a choice that asks for a file first, which creating does only when the
    // old location is still taken.
    const QString ellipsis = exists ? QStringLiteral("…") : QString();
    const QString where = exists ? QCoreApplication::translate("app", "In a file you name; the file above stays as it is.")
                                 : QCoreApplication::translate("app", "At the place above.");
    return {
        {{QStringLiteral("createEmpty"), QCoreApplication::translate("app", "Create a new &empty database") + ellipsis,
          QCoreApplication::translate("app", "For your school's own records. ") + where},
         create(NewContents::Empty)},
        {{QStringLiteral("createDemo"), QCoreApplication::translate("app", "Create a database with &demo data") + ellipsis,
          QCoreApplication::translate("app", "Made-up students, courses and registrations to try the program. ") + where},
         create(NewContents::Demo)},
        {{QStringLiteral("openOther"), QCoreApplication::translate("app", "&Open another database file…"),
          QCoreApplication::translate("app", "A database file you already have.")},
         [&session, folder] {
             const QString chosen = ui::chooseFile(ui::FileKind::OpenDatabase, folder);
             return !chosen.isEmpty() && openDatabase(session, chosen);
         }},
        {{QStringLiteral("connectServer"), QCoreApplication::translate("app", "&Connect to a server…"),
          QCoreApplication::translate("app", "A database shared on a PostgreSQL server, by its connection URI.")},
         [&session] {
             const QString uri = ShellDialogs::instance().serverLocation();
             return !uri.isEmpty() && openDatabase(session, uri);
         }},
        {{QStringLiteral("quit"), QCoreApplication::translate("app", "&Quit"), QCoreApplication::translate("app", "Close the program.")}, {}},
    };
}

QString tr(const char *text)
{
    return QCoreApplication::translate("app", text);
}

// Puts `backup` in the place of the database file `path` that could not be opened;
// the file replaced is kept beside it, never over another, and the message names it.
bool restoreAutomaticBackup(store::Session &session, const QString &path, const QString &backup)
{
    // Declared outside the trapped function because keptAs is needed for the message after it.
    store::RestoreResult result;
    const bool restored = ui::trap([&] {
        // The wait cursor ends with this function, also when restoreDatabase throws, so it is gone
        // before the database is opened or a message appears.
        WaitCursor wait;
        result = store::restoreDatabase(backup, path);
    });
    // A backup that was put in place but does not open counts as a failure too: no success is told
    // and the choices are offered again.
    if (!restored || !openDatabase(session, path))
        return false;
    QString text = tr("%1 was restored from the automatic backup %2.")
                       .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(backup));
    if (!result.keptAs.isEmpty())
        text += u'\n' + tr("The file that could not be opened is kept as %1.").arg(QDir::toNativeSeparators(result.keptAs));
    ui::Dialogs::instance().message(text, ui::Dialogs::Icon::Information, tr("Restore"));
    return true;
}

// For a database file that could not be opened, its newest automatic backup is
// offered first.
QList<StartAction> restoreActions(store::Session &session, const QString &path, bool exists)
{
    // `exists` is true for a server as well, so a server is ruled out separately before the path
    // is treated as a file. isFile also rules out a folder at that path.
    if (!exists || store::Location::of(path).isServer() || !QFileInfo(path).isFile())
        return {};
    const std::optional<AutomaticBackup> backup = newestBackupOf(path);
    if (!backup)
        return {};
    const QString when = backup->written.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The backup's path is copied into the function, since the local `backup` is gone when the
    // choice is made.
    return {{{QStringLiteral("restoreBackup"), tr("&Restore the automatic backup of %1").arg(when),
              tr("Puts the backup in the file's place; the file is kept beside it.")},
             [&session, path, backupPath = backup->path] { return restoreAutomaticBackup(session, path, backupPath); }}};
}

QString startText(const QString &path, bool exists)
{
    const store::Location where = store::Location::of(path);
    // The location is placed in HTML, so characters such as & or < in a folder name are escaped to
    // show as they are. For a server safeText is shown instead of the plain URI, which can carry a
    // password.
    const QString shown = (where.isServer() ? where.safeText() : QDir::toNativeSeparators(path)).toHtmlEscaped();
    if (exists)
        return QCoreApplication::translate("app", "<p>The database<br><b>%1</b><br>could not be opened.</p>"
                              "<p>What would you like to do?</p>")
            .arg(shown);
    return QCoreApplication::translate("app", "<p>Welcome to School Office.</p><p>There is no database at<br><b>%1</b></p>"
                          "<p>What would you like to do?</p>")
        .arg(shown);
}

} // namespace

bool openAtStart(Form2 &form)
{
    const QString path = form.session().location();
    // A server is asked, never looked for as a file.
    const bool exists = store::Location::of(path).isServer() || QFileInfo::exists(path);
    if (exists) {
        form.Load();
        // Load returns nothing, so the session is asked whether it worked.
        if (form.session().isOpen())
            return true;
    }
    // The restore choice comes first when there is one. For a missing file or a server that list
    // is empty, and creating an empty database heads the dialog.
    const QList<StartAction> actions =
        restoreActions(form.session(), path, exists) + startActions(form.session(), path, exists);
    QList<StartOption> options;
    for (const StartAction &action : actions)
        options << action.option;
    const QString text = startText(path, exists);
    // Left only by an open database or by quitting. A cancelled chooser or a failed opening makes
    // run() return false and shows the same choices again.
    for (;;) {
        const QString chosen = ShellDialogs::instance().chooseStart(text, options);
        const auto action = std::find_if(actions.begin(), actions.end(),
                                         [&chosen](const StartAction &a) { return a.option.id == chosen; });
        // Closing the dialog quits as the Quit choice does.
        if (action == actions.end() || !action->run)
            return false;
        if (action->run())
            return true;
    }
}

} // namespace app
