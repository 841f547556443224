#pragma once

namespace app {

class Form2;

// Opens the database at start. A file at the session's location, or a server's URI,
// goes through the main window's Load (its message when it cannot be opened); when
// there is no file there, or it could not be opened, the start choices are offered
// until a database is open (for a file that could not be opened, first its newest
// automatic backup). False when the user chose to quit.
bool openAtStart(Form2 &form);

} // namespace app
