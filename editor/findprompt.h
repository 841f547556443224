#pragma once

#include "dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>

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

// What a search beyond the exact value gives (a search by part of a name, say): the
// value to find instead, nothing that matched, or a choice the user cancelled.
struct SearchResult {
    enum class Kind { Found, NoneMatched, Cancelled };
    Kind kind = Kind::NoneMatched;
    QString value;
};
using Search = std::function<SearchResult(const QString &text)>;

// The rows a search found, offered as findOrSearch takes them: none matched, the only
// row at once, or the row the user chooses from `choice` (its rows); the value is
// the first cell of the row taken.
SearchResult offerMatches(const Choice &choice);

// A search's first `limit` rows of `columns` cells, and how many rows matched.
struct ListedMatches {
    QList<QStringList> rows;
    int matched = 0;
};
// Reads `rs` one row past `limit`, so that only a cut list asks for the whole count.
ListedMatches listMatches(store::Recordset &rs, int limit, int columns);

enum class FindOutcome { Found, NotFound, Cancelled };

// Makes the first row whose column equals `text` as typed (a value, never part of a
// statement) the current one. When no row has it and a search is given, the row of the
// value the search gives instead. Not found or cancelled: the current row is as it was.
FindOutcome findOrSearch(store::Recordset &rs, const QString &column, const QString &text,
                         const Search &search = {});

// Find: asks, then findOrSearch. True when a row was found. An empty answer, which
// cancelling also gives, ends it silently, as does a cancelled search; no match shows
// `notFound` and leaves the current row as it was.
bool findRecord(store::Recordset &rs, const FindPrompt &find, const Search &search = {});

} // namespace ui
