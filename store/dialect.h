#pragma once

#include "columntype.h"
#include "storeerror.h"

#include <QString>

namespace store {

// What differs in the SQL text between engines lives here, so that the record set's
// statements are built once for all of them. Every engine orders text by the bytes
// of its UTF-8, so a set reads in the same order everywhere.
struct Dialect {
    QString name;
    // Starts a write transaction, taking the write lock at once where the engine has one.
    QString beginWrite;
    // A table or column name as the engine reads it, whatever its letters.
    QString (*quote)(const QString &identifier);
    // An order key as compared and sorted: bytes of UTF-8.
    QString (*orderKey)(const QString &expression);
    // An ORDER BY term over an order key, in the order of the engine's indexes. Where
    // nulls go is the engine's: a record set reads the rows with a null key apart.
    QString (*orderTerm)(const QString &expression, bool descending);
    // The kind of failure an engine error code stands for.
    StoreError::Kind (*classify)(const QString &nativeCode);
    // The operator of a LIKE that takes Latin letters in either case.
    QString likeIgnoringCase;
    // A column of the type as the engine declares it.
    QString (*typeText)(ColumnType type);
    // An index ends in the row identity by itself; otherwise it is named last, so
    // that rows found through the index come in a record set's order unsorted.
    bool indexesEndInRowIdentity;
    // A trigger calls a function stored in the database, rather than holding its
    // statements itself.
    bool triggersCallFunctions;
    // The schema of the program's own that holds its tables, history and functions,
    // owned by the role that made them, where the engine has schemas; a connection
    // searches it first. Empty for a file, whose objects are all its own.
    QString schema;
};

// The embedded engine every database file uses.
const Dialect &sqliteDialect();
// The server a shared office uses.
const Dialect &postgresDialect();

} // namespace store
