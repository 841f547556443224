#pragma once

#include <QStringList>

namespace store {
class Database;
}

namespace ui {

// The records a delete takes that registrations may name.
enum class NamedRecord { Student, Course };

// Delete's second question, asked after the designed one: when registrations name any
// of the records numbered `numbers`, it says how many and asks whether to delete them
// anyway, No the default button. True when no registration names them, or for Yes.
bool confirmDeleteInUse(store::Database &db, NamedRecord kind, const QStringList &numbers);

} // namespace ui
