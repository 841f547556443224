#pragma once

#include "storeerror.h"

#include <QSqlError>

namespace store {

// The engine's failure as the store reports it: its own description and native code.
inline StoreError engineError(const QSqlError &error)
{
    return StoreError(error.text(), error.nativeErrorCode());
}

} // namespace store
