#pragma once

class QMainWindow;

namespace store {
class Session;
}

namespace app {

// Adds the Database menu after the main window's menus: Open…, New…, the
// recent databases, Close and Connect to server…, working on the session.
void addDatabaseMenu(QMainWindow &window, store::Session &session);

} // namespace app
