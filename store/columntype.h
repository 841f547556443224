#pragma once

namespace store {

// What a column holds, whatever the engine: each dialect declares it in its own words.
enum class ColumnType {
    Text,         // a clerk's text, compared by its bytes
    RowIdentity,  // the hidden surrogate key every write names its row by
    RowVersion,   // the hidden count of a row's writes, starting at 0
};

} // namespace store
