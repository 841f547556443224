#pragma once

#include <QString>
#include <functional>

namespace store {
class Session;
}

// Logging in to a database server that asks for a password none of libpq's own
// sources (~/.pgpass, PGPASSWORD, PGSERVICE) gave: the user is asked through the
// dialogs service, as often as the server refuses, until it lets them in or they
// cancel. The password typed goes to the store only, never to a message or a log.
namespace ui {

// Runs `attempt` with no password, then, each time it fails asking for one
// (StoreError::Kind::PasswordNeeded), with the password the user types for
// `shownLocation`, below the server's message. False when the user cancelled; any
// other failure is thrown on.
bool withPassword(const QString &shownLocation, const std::function<void(const QString &password)> &attempt);

// Opens the database at `location` (a file or a server's URI) into the session under
// the wait cursor, asking for the server's password when needed; false when the user
// cancelled, leaving the session as it was. A server that cannot be reached is said
// so, with the driver's words.
bool openAskingPassword(store::Session &session, const QString &location);

} // namespace ui
