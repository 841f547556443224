#pragma once

class Form2;
class QMenu;

namespace app {

// Adds History… to `menu`, working on the main window's open database.
void addHistoryItem(QMenu *menu, Form2 &form);
// Adds Back up… and Restore… to `menu`, working on the main window's open database.
void addBackupItems(QMenu *menu, Form2 &form);

// What follows a database being opened: the status line says when it keeps no
// history, and the day's automatic backup of it starts.
void safekeepOpenedDatabase(Form2 &form);

} // namespace app
