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

// Keeps `actions` of `menu` disabled while the login of the session's open database
// may not use them, the reason as their status tip and tooltip; follows each database
// the session opens. With none open they stay as they are, saying so when used.
void gateByAccess(QMenu *menu, const QList<QAction *> &actions, store::Session &session, Refusal refusal);

// Why a login of `access` may not restore a backup; empty when it may.
QString restoreRefusal(store::Access access);

} // namespace app
