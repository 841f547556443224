#pragma once

#include <QString>

// Making new database files and checking a chosen one, for the start choices and
// the Database menu. The only place the application calls school-db's library.
namespace app {

enum class NewContents { Empty, Demo };

// Creates a database at `path` with the four tables (and demo data to try the
// program), creating its folder when missing. Never writes over an existing file.
// Throws store::StoreError with a description for the user.
void createDatabase(const QString &path, NewContents contents);

// Why `path` cannot be a database file whatever the engine says (a folder, a file
// that cannot be read), or an empty text.
QString fileProblem(const QString &path);

} // namespace app
