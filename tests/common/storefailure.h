#pragma once

#include "storeerror.h"

// The StoreError `action` throws, or one of Kind::Other saying there was none.
template <typename Action>
store::StoreError storeFailure(Action action)
{
    try {
        action();
    } catch (const store::StoreError &error) {
        return error;
    }
    return store::StoreError("<no error>");
}
