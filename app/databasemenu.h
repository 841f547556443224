#pragma once

class Form2;

namespace app {

// Adds the Database menu after the main window's menus: Open…, New…, the
// recent databases, Close and Connect to server….
void addDatabaseMenu(Form2 &form);

} // namespace app
