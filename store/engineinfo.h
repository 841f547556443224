#pragma once

#include <QString>

namespace store {

// The engine behind the store and the version of its library in this process, as
// About shows them ("SQLite", "3.40.1").
QString engineName();
QString engineVersion();

class Database;
// The engine of an open database and its version: a server's own for a database on
// a server; the version is empty while a server that went away cannot be reached.
QString engineName(const Database &db);
QString engineVersion(Database &db);

} // namespace store
