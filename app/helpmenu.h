#pragma once

#include <QString>

class Form2;

namespace app {

// Adds the Help menu after the Database and Data menus: the keyboard keys of each editor,
// and About.
void addHelpMenu(Form2 &form);

// What the two items show (rich text for the keys, plain lines for About).
QString keyboardKeysText();
QString aboutText();

} // namespace app
