#pragma once

class QMainWindow;

namespace store {
class Session;
}

namespace app {

// Adds the Data menu after the Database menu: import of students, courses and
// registrations from CSV files (a preview first), and export of the tables and
// the class lists as CSV or XLSX, working on the session's database.
void addDataMenu(QMainWindow &window, store::Session &session);

} // namespace app
