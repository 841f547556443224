/*
 * Keeps the description twice: as UTF-8 for what(), as a QString for description().
 */
#include "storeerror.h"

namespace store {

StoreError::StoreError(const QString &description, const QString &nativeCode, Kind kind)
    : std::runtime_error(description.toStdString()), m_description(description), m_nativeCode(nativeCode),
      m_kind(kind)
{
}

} // namespace store
