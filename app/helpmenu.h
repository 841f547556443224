#pragma once

#include <QString>

class QMainWindow;

namespace store {
class Session;
}

namespace app {

// Adds the Help menu after the Database and Data menus: the keyboard keys of each editor,
// and About, which names the session's database.
void addHelpMenu(QMainWindow &window, const store::Session &session);

// What the two items show (rich text for the keys, plain lines for About).
QString keyboardKeysText();
QString aboutText(const store::Session &session);

} // namespace app
