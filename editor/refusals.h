#pragma once

#include "roles.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace store {
class StoreError;
}

namespace ui {

// The record a write acts on, named as a clerk knows it: its kind and number ("course",
// {"0001"}), several numbers for several rows, none for the rows of a whole edit.
// `duplicate`, when given, is the sentence for a number already used, with %1 for it.
struct RecordName {
    QString kind;
    QStringList numbers;
    QString duplicate;
};

enum class Write { Save, Delete };

// What the user reads when the store refuses a write: for the refusals a clerk meets
// (a number already used, the database locked by another program, read-only, its disk
// full, the connection lost, the record changed or deleted by someone else since the
// window read it) one plain sentence naming the record, then the engine's (or store's)
// own description;
// for any other failure the description alone.
QString refusalMessage(const store::StoreError &error, const RecordName &record, Write write);

// Why a login of `access` may change nothing in the open database, naming its role;
// empty when it may write. Shown beside the commands that write, which it disables.
QString readOnlyReason(store::Access access);

// What the error trap shows for a failure of the store: a lost connection leads with a
// plain sentence, unless a write already named its record; anything else is the
// description as it stands.
QString failureMessage(const store::StoreError &error);

// Runs the steps of a write. A refusal by the store leaves them as a StoreError whose
// description is refusalMessage's; one already named inside (a row of the write) is
// passed on as it is.
void writing(const RecordName &record, Write write, const std::function<void()> &steps);
// The same; when the record was changed or deleted by someone else since the window
// read it, `showStored` runs once the write's transaction has rolled back, so the
// window shows what is stored (nothing of the user's overwrote it) behind the refusal.
void writing(const RecordName &record, Write write, const std::function<void()> &steps,
             const std::function<void()> &showStored);

} // namespace ui
