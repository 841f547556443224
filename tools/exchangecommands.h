#pragma once

#include "commandline.h"

namespace schooldb {

// school-db import: students, courses or registrations from a CSV file.
Command importCommand();
// school-db export: a table, the registrations or the class lists to CSV or XLSX.
Command exportCommand();

} // namespace schooldb
