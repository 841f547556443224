#pragma once

#include "databasefiles.h"

#include <QString>

class Form2;

// Changing the database the main window works on: the only code besides the
// main window's Load that sets Module1::db. Every failure is shown to the user
// under the error trap and leaves the open database as it was.
namespace app {

// Opens `path` (a file or a server's URI; the user is asked for the server's
// password when it wants one) and, once it is open, puts it in place of the open
// database (the editors' shared record sets are released and the old database
// closed first), remembers it as the most recent and shows it in the title. False
// after telling the user why when it cannot be opened, or when the user cancelled.
bool openDatabase(Form2 &form, const QString &path);

// Creates a new database at `path` (never over an existing file) and opens it.
bool createAndOpenDatabase(Form2 &form, const QString &path, NewContents contents);

// Releases the shared record sets and closes the open database, if any; a server's
// password given during this run is forgotten.
void closeDatabase(Form2 &form);

// Takes in the database the main window's Load opened: the recent list and the title.
void adoptOpenedDatabase(Form2 &form);

} // namespace app
