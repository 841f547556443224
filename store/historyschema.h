#pragma once

#include "engine.h"

#include <QString>
#include <QStringList>

namespace store {

struct Dialect;

// The change history's change_log table and its indexes in the engine's SQL (on a
// server also the triggers that write it): what `init` makes and what an upgrade of
// an older database runs to add the history.
QStringList historyStatements(const Dialect &dialect);

// The search path every function the program makes on a server runs with: the
// catalog first, then the program's schema, the session's temporary objects last.
QString functionSearchPath(const Dialect &dialect);

// On a server, what refuses to go on (init, upgrade) in a database where every role
// may create in the program's schema or in public, which every connection searches;
// the message names the REVOKE that fixes it. Nothing for a file.
QStringList schemaChecks(const Dialect &dialect);

// What brings an older server's history to today's: the transaction column, the
// functions and triggers made anew, and no right on the history left to any role
// but its owner beyond reading it.
QStringList historySecuringStatements(const Dialect &dialect);

// What a file's connection runs to write into change_log, in the same transaction,
// what each insert, update and delete on the four tables changed: TEMP triggers
// that the store's own connections create for themselves (the functions they call
// exist there alone), so other programs write the file unlogged. Made once.
const FileHistory &fileHistory();

} // namespace store
