/*
 * Gives access to the loaded record set, or throws the editor's message when there is none.
 */
#include "loadedset.h"

#include "storeerror.h"

namespace ui {

store::Recordset &LoadedSet::operator*() const
{
    if (!m_set)
        throw store::StoreError(m_notLoaded);
    return *m_set;
}

} // namespace ui
