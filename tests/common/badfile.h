#pragma once

#include <QString>

// Makes at `path` what a test offers the program in place of a database file, of the
// kind its name says, as the tests' tables name them:
//   "folder"      a folder
//   "text"        a page of text, which no engine reads as a database
//   "empty"       a file of no bytes
//   "no tables"   an SQLite database holding another program's table and none of ours
//   "unreadable"  the start of a database file that its owner may not read
// False, with nothing made, for another kind or when the file system refuses it.
bool makeBadFile(const QString &kind, const QString &path);
