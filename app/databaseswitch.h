#pragma once

#include "databasefiles.h"

#include <QString>

class QMainWindow;

namespace store {
class Session;
}

// Changing the database the session works on. Every failure is shown to the user
// under the error trap and leaves the open database as it was.
namespace app {

// Opens `path` (a file or a server's URI; the user is asked for the server's
// password when it wants one) and, once it is open, puts it in place of the
// session's database. False after telling the user why when it cannot be opened,
// or when the user cancelled.
bool openDatabase(store::Session &session, const QString &path);

// Creates a new database at `path` (never over an existing file) and opens it.
bool createAndOpenDatabase(store::Session &session, const QString &path, NewContents contents);

// Closes the session's database, if any; a server's password given during this run
// is forgotten.
void closeDatabase(store::Session &session);

// The window follows the session: each database opened becomes the most recent and
// is shown in the title, with a notice below the window while it lacks row versions.
void showSession(QMainWindow &window, store::Session &session);

} // namespace app
