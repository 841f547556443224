#pragma once

#include <memory>

namespace store {
class Database;
class Recordset;
} // namespace store

namespace selection {

// The shared database and record sets, or a StoreError when they are not open (no
// database, or a load that stopped early and released them), so a command then
// reports a failure instead of acting on another editor's rows.
store::Database &database();
store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset);

} // namespace selection
