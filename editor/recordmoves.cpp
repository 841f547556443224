/*
 * Moves a record set by button index and tells the caller whether the move stayed within the set.
 * After a step past either end the set is put back on that end's row before the warning appears,
 * so it has a current row while the message is open.
 */
#include "recordmoves.h"

#include "dialogs.h"
#include "recordset.h"

namespace ui {

namespace {

bool warnAtEnd(const QString &warning)
{
    Dialogs::instance().beep();
    Dialogs::instance().message(warning, Dialogs::Icon::Exclamation);
    return false;
}

} // namespace

bool moveRecord(store::Recordset &rs, int index, const QString &firstWarning, const QString &lastWarning)
{
    switch (index) {
    case 0:
        rs.MoveFirst();
        return true;
    case 1:
        rs.MovePrevious();
        if (!rs.BOF())
            return true;
        rs.MoveFirst();
        return warnAtEnd(firstWarning);
    case 2:
        rs.MoveNext();
        if (!rs.EOF_())
            return true;
        rs.MoveLast();
        return warnAtEnd(lastWarning);
    default:
        rs.MoveLast();
        return true;
    }
}

Command moveCommand(int index)
{
    // The order matches the cases of moveRecord; the index has to be 0 to 3.
    static constexpr Command moves[] = {Command::First, Command::Previous, Command::Next, Command::Last};
    return moves[index];
}

} // namespace ui
