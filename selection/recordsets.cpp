#include "recordsets.h"

#include "module1.h"

#include <QCoreApplication>

namespace selection {

store::Database &database()
{
    if (!Module1::db || !Module1::db->isOpen())
        throw store::StoreError(QCoreApplication::translate("Form4", "The database is not open."));
    return *Module1::db;
}

store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset)
{
    if (!recordset)
        throw store::StoreError(QCoreApplication::translate(
            "Form4", "The course selection data is not loaded: close this window with End and open it again."));
    return *recordset;
}

} // namespace selection
