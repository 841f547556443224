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

// What a file's connection runs to write into change_log, in the same transaction,
// what each insert, update and delete on the four tables changed: TEMP triggers
// that the store's own connections create for themselves (the functions they call
// exist there alone), so other programs write the file unlogged. Made once.
const FileHistory &fileHistory();

} // namespace store
