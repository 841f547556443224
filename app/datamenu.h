#pragma once

class Form2;

namespace app {

// Adds the Data menu after the Database menu: import of students, courses and
// registrations from CSV files (a preview first), and export of the tables and
// the class lists as CSV or XLSX.
void addDataMenu(Form2 &form);

} // namespace app
