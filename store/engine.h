#pragma once

#include "connection.h"
#include "location.h"
#include "replaceable.h"

#include <QString>
#include <functional>
#include <memory>

// Which engine opens a location: the chooser over the engines, kept apart from the
// interface they implement (connection.h) so that the engines need not see it.
namespace store::engine {

// Opens `location` with the settings; the engine is chosen by the location (a
// server's database or a database file). `name` is the store's name for the connection.
std::unique_ptr<Connection> connect(const Location &location, const ConnectionSettings &settings,
                                    const QString &name);

// An engine of the tests' own (one standing in for a server that asks for a password
// or goes away) that connect() hands every location to, as its safe text, while it is
// installed.
using Connector = std::function<std::unique_ptr<Connection>(const QString &location,
                                                            const ConnectionSettings &settings, const QString &name)>;
// The connector in use: an empty one, which leaves connect() to the engines, unless a
// test installed its own.
using Connectors = Replaceable<Connector>;

} // namespace store::engine
