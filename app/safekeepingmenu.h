#pragma once

class QMainWindow;
class QMenu;
class QWidget;

namespace store {
class Session;
}

namespace app {

// Adds History… to `menu`, working on the session's open database; its window opens
// over `parent`.
void addHistoryItem(QMenu *menu, QWidget &parent, store::Session &session);
// Adds Back up… and Restore… to `menu`, working on the session's open database.
void addBackupItems(QMenu *menu, QWidget &parent, store::Session &session);

// What follows each database the session opens: the window's status line says when
// it keeps no history, and the day's automatic backup of it starts.
void keepSafe(QMainWindow &window, store::Session &session);

} // namespace app
