#pragma once

#include "editorbuttons.h"

#include <QString>

namespace store {
class Recordset;
}

namespace ui {

// The move buttons of the record editors, by index: 0 first, 1 previous, 2 next,
// 3 last. Moving off either end comes back to that end, beeps and warns with
// `firstWarning` or `lastWarning`, and returns false: the row shown is still the
// current one. Otherwise returns true and the caller shows the new current row.
bool moveRecord(store::Recordset &rs, int index, const QString &firstWarning, const QString &lastWarning);
// The role of move button `index`: First, Previous, Next, Last.
Command moveCommand(int index);

} // namespace ui
