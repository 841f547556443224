#pragma once

#include <QString>

namespace store {
class Recordset;
}

namespace ui {

// What an editor's Find asks: the prompt, its title and preset answer, the column
// sought, and the message when no row has the answer.
struct FindPrompt {
    QString prompt;
    QString title;
    QString preset;
    QString column;
    QString notFound;
};

// Find: asks, and makes the first row whose column equals the answer as typed (a
// value, never part of a statement) the current one. True when a row was found. An
// empty answer, which cancelling also gives, ends it silently; no match shows
// `notFound` and leaves the current row as it was.
bool findRecord(store::Recordset &rs, const FindPrompt &find);

} // namespace ui
