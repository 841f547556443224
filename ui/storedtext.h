#pragma once

#include <QString>

class QLineEdit;

namespace ui {

// A record box's character limit applies to typing, not to what is stored: a stored
// value longer than the limit (written by another program, say) shows whole, and the
// box remembers what it showed, so a Modify can leave the columns nobody touched as
// they are stored instead of writing back what the box made of them.

// The most characters typing puts into the box (0: no limit).
void setTypingLimit(QLineEdit *box, int limit);
// Shows a stored value (or, for an empty text, nothing) whole. Typing may then make
// the text as long as the limit or as this value, whichever is longer.
void showStored(QLineEdit *box, const QString &text);
// Puts a value the user chose (from a list, say) into the box whole: it counts as
// typed, a change since the box last showed a stored value.
void putChosen(QLineEdit *box, const QString &text);
// Whether the box's text differs from what showStored last put there.
bool changedSinceShown(const QLineEdit *box);

} // namespace ui
