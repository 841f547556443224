/*
 * Chains the prompt, the recordset search and the no-match message; an empty answer returns before
 * FindFirst, so the recordset is not touched.
 */
#include "findprompt.h"

#include "dialogs.h"
#include "recordset.h"

namespace ui {

bool findRecord(store::Recordset &rs, const FindPrompt &find)
{
    Dialogs &dialogs = Dialogs::instance();
    const QString answer = dialogs.input(find.prompt, find.title, find.preset);
    if (answer.isEmpty())
        return false;
    rs.FindFirst(find.column, answer);
    if (!rs.NoMatch())
        return true;
    dialogs.message(find.notFound, Dialogs::Icon::Exclamation, QString());
    return false;
}

} // namespace ui
