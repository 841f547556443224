/*
 * Builds the Database menu and ties its items to the session. Each item asks for a path or URI
 * where it needs one and passes it on to the functions that switch databases, which do the work
 * and report failures. The handlers hold the session by reference, so it must outlive the window.
 * The recent list is the one part rebuilt while the program runs.
 */
#include "databasemenu.h"

#include "accessgate.h"
#include "databaselocation.h"
#include "databaseswitch.h"
#include "filedialogs.h"
#include "location.h"
#include "menuitems.h"
#include "safekeepingmenu.h"
#include "session.h"
#include "shelldialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace app {

namespace {

// The recent databases as numbered items, built each time the submenu opens so it
// shows what the last start or switch remembered.
void fillRecent(QMenu *recent, store::Session &session)
{
    // Drops the items of the previous opening, which would otherwise be listed twice.
    recent->clear();
    const QStringList paths = recentDatabases::list();
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // A number as access key for the first nine, as Qt applications do.
        const QString prefix = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString();
        QString shown = QDir::toNativeSeparators(path);
        // A single & in a menu text marks an access key: a folder "R&D" would lose its & and
        // underline the D. The numbered prefix is added afterwards, so its own & keeps working.
        shown.replace(u'&', QStringLiteral("&&"));
        QAction *item = recent->addAction(prefix + shown);
        item->setObjectName(QStringLiteral("recentDatabase_%1").arg(i));
        // The path is copied into the handler, as the list it comes from ends with this function.
        QObject::connect(item, &QAction::triggered, recent, [&session, path] { openDatabase(session, path); });
    }
    if (paths.isEmpty()) {
        recent->addAction(QCoreApplication::translate("app", "No recent databases"))->setEnabled(false);
        // The disabled line stands alone: with nothing listed there is nothing to clear.
        return;
    }
    recent->addSeparator();
    QAction *clear = addItem(recent, "clearRecentDatabases", QCoreApplication::translate("app", "C&lear list"));
    QObject::connect(clear, &QAction::triggered, recent, [] { recentDatabases::clear(); });
}

} // namespace

void addDatabaseMenu(QMainWindow &window, store::Session &session)
{
    QMenu *menu = addMenu(window, "databaseMenu", QCoreApplication::translate("app", "&Database"));

    QAction *open = addItem(menu, "openDatabase", QCoreApplication::translate("app", "&Open…"), QKeySequence::Open);
    QObject::connect(open, &QAction::triggered, &window, [&session] {
        // The location is read when the item is triggered, so the dialog starts beside the
        // database open at that moment.
        const QString path = ui::chooseFile(ui::FileKind::OpenDatabase, fileDialogFolder(session.location()));
        // An empty path means no file was chosen, and the session is left alone.
        if (!path.isEmpty())
            openDatabase(session, path);
    });

    QAction *create = addItem(menu, "newDatabase", QCoreApplication::translate("app", "&New…"), QKeySequence::New);
    QObject::connect(create, &QAction::triggered, &window, [&session] {
        const QString path = ui::chooseFile(ui::FileKind::NewDatabase, fileDialogFolder(session.location()));
        if (!path.isEmpty())
            createAndOpenDatabase(session, path, NewContents::Empty);
    });

    QMenu *recent = menu->addMenu(QCoreApplication::translate("app", "&Recent databases"));
    recent->setObjectName(QStringLiteral("recentDatabases"));
    recent->setAccessibleName(QCoreApplication::translate("app", "Recent databases"));
    // The submenu stays empty until it is about to show; this signal comes early enough for the
    // new items to appear in that same opening.
    QObject::connect(recent, &QMenu::aboutToShow, &window, [recent, &session] { fillRecent(recent, session); });

    menu->addSeparator();
    QAction *close = addItem(menu, "closeDatabase", QCoreApplication::translate("app", "&Close"));
    QObject::connect(close, &QAction::triggered, &window, [&session] { closeDatabase(session); });
    // Close alone is gated here, since opening, creating and connecting must work with no
    // database. It stays enabled while the session still names a location, even if that database
    // is not open.
    gateByDatabase(menu, {close}, session);

    menu->addSeparator();
    QAction *server = addItem(menu, "connectToServer", QCoreApplication::translate("app", "Connect to &server…"));
    QObject::connect(server, &QAction::triggered, &window, [&session] {
        const QString uri = ShellDialogs::instance().serverLocation();
        // An empty URI, like an empty path above, opens nothing.
        if (!uri.isEmpty())
            openDatabase(session, uri);
    });

    menu->addSeparator();
    // Added last, so these items stand below their own separator at the end of the menu.
    addBackupItems(menu, window, session);
}

} // namespace app
