#pragma once

#include <functional>

namespace store {

// Asked again and again while a client program backs up or restores a server's
// database, which takes as long as the database is large: false stops the program,
// and what it was writing is left as it was. A database file's copy is one step of
// the engine and runs to its end.
using KeepGoing = std::function<bool()>;

} // namespace store
