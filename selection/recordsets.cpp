/*
 * Hands a shared record set to Module1::opened with this window's own not-loaded message,
 * translated in the Form4 context.
 */
#include "recordsets.h"

#include "module1.h"

#include <QCoreApplication>

namespace selection {

store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset)
{
    return Module1::opened(recordset, QCoreApplication::translate("Form4",
        "The course selection data is not loaded: cancel, close this window with End and open it again."));
}

} // namespace selection
