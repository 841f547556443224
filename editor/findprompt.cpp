/*
 * Makes the first row that holds the user's answer current in a record set. findRecord asks for
 * the answer and passes it to findOrSearch, which tries the exact value first and calls the
 * optional search only when that misses. A search can be built from listMatches, which reads the
 * candidate rows, and offerMatches, which turns them into one value or a cancel. The value it
 * gives is then sought in the same set.
 */
#include "findprompt.h"

#include "dialogs.h"
#include "recordset.h"

namespace ui {

SearchResult offerMatches(const Choice &choice)
{
    if (choice.rows.isEmpty())
        return {SearchResult::Kind::NoneMatched, QString()};
    if (choice.rows.size() == 1)
        return {SearchResult::Kind::Found, choice.rows.first().value(0)};
    const int chosen = Dialogs::instance().choose(choice);
    // An index outside the rows counts as cancelled, so at() below stays in range.
    if (chosen < 0 || chosen >= choice.rows.size())
        return {SearchResult::Kind::Cancelled, QString()};
    return {SearchResult::Kind::Found, choice.rows.at(chosen).value(0)};
}

ListedMatches listMatches(store::Recordset &rs, int limit, int columns)
{
    ListedMatches listed;
    // With a limit of 2 and 5 rows matching, three are read: the third proves the list is cut,
    // RecordCount() supplies the 5, and the third is dropped again.
    while (!rs.EOF_() && listed.rows.size() <= limit) {
        QStringList row;
        for (int column = 0; column < columns; ++column)
            row << rs.Fields(column).toString();
        listed.rows << row;
        rs.MoveNext();
    }
    listed.matched = listed.rows.size() > limit ? rs.RecordCount() : int(listed.rows.size());
    if (listed.rows.size() > limit)
        listed.rows.removeLast();
    return listed;
}

FindOutcome findOrSearch(store::Recordset &rs, const QString &column, const QString &text, const Search &search)
{
    rs.FindFirst(column, text);
    if (!rs.NoMatch())
        return FindOutcome::Found;
    // An empty std::function tests false, so a caller without a search ends here.
    if (!search || text.isEmpty())
        return FindOutcome::NotFound;
    const SearchResult result = search(text);
    if (result.kind == SearchResult::Kind::Cancelled)
        return FindOutcome::Cancelled;
    if (result.kind == SearchResult::Kind::NoneMatched)
        return FindOutcome::NotFound;
    // A row stored since the set was opened is not in it: not found, as for the exact value.
    rs.FindFirst(column, result.value);
    return rs.NoMatch() ? FindOutcome::NotFound : FindOutcome::Found;
}

bool findRecord(store::Recordset &rs, const FindPrompt &find, const Search &search)
{
    Dialogs &dialogs = Dialogs::instance();
    const QString answer = dialogs.input(find.prompt, find.title, find.preset);
    if (answer.isEmpty())
        return false;
    switch (findOrSearch(rs, find.column, answer, search)) {
    case FindOutcome::Found:
        return true;
    case FindOutcome::Cancelled:
        return false;
    case FindOutcome::NotFound:
        break;
    }
    dialogs.message(find.notFound, Dialogs::Icon::Exclamation, QString());
    return false;
}

} // namespace ui
