#pragma once

#include <memory>

namespace store {
class Recordset;
} // namespace store

namespace selection {

// One of this window's shared record sets, or a StoreError telling the user how to
// get them back when a load stopped early and released them.
store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset);

} // namespace selection
