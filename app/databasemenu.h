#pragma once

class Form2;

namespace app {

// Adds the Database menu after the main window's menus: Open…, New…, the
// recent databases and Close.
void addDatabaseMenu(Form2 &form);

} // namespace app
