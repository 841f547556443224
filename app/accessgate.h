#pragma once

#include "roles.h"

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace store {
class Session;
}

namespace app {

// What a login of an access may not do with a command: the reason shown, or empty
// when it may.
using Refusal = std::function<QString(store::Access)>;

// Keeps `actions` of `menu` disabled while the session has no database to work on
// (noDatabaseReason), the reason as their status tip and tooltip; follows each
// database the session opens or closes.
void gateByDatabase(QMenu *menu, const QList<QAction *> &actions, store::Session &session);

// As gateByDatabase, and disabled as well while the login of the session's open
// database may not use them, saying why.
void gateByAccess(QMenu *menu, const QList<QAction *> &actions, store::Session &session, Refusal refusal);

// Why a command needing a database cannot run: none is open and none is named to be
// opened (the database a start found locked stays named, and an editor opens it).
// Empty when there is one.
QString noDatabaseReason(const store::Session &session);

// Why a login of `access` may not restore a backup; empty when it may.
QString restoreRefusal(store::Access access);

} // namespace app
