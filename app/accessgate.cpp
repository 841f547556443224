#include "accessgate.h"

#include "session.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace app {

namespace {

using SessionRefusal = std::function<QString(const store::Session &)>;

// A disabled group holds the actions rather than each its own enabled state: the
// menu bar's lock gives back to an action the state it found when an editor
// opened, and an action of a disabled group stays disabled whatever it is given.
// One group per action carries every reason, so no gate takes an action from another.
void gate(QMenu *menu, const QList<QAction *> &actions, store::Session &session, SessionRefusal refusal)
{
    auto *group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction *action : actions)
        group->addAction(action);
    menu->setToolTipsVisible(true);
    const auto follow = [group, &session, refusal = std::move(refusal)] {
        const QString reason = refusal(session);
        group->setEnabled(reason.isEmpty());
        for (QAction *action : group->actions()) {
            action->setStatusTip(reason);
            action->setToolTip(reason);
        }
    };
    QObject::connect(&session, &store::Session::opened, group, follow);
    QObject::connect(&session, &store::Session::closed, group, follow);
    follow();
}

} // namespace

void gateByDatabase(QMenu *menu, const QList<QAction *> &actions, store::Session &session)
{
    gate(menu, actions, session, noDatabaseReason);
}

void gateByAccess(QMenu *menu, const QList<QAction *> &actions, store::Session &session, Refusal refusal)
{
    gate(menu, actions, session, [refusal = std::move(refusal)](const store::Session &current) {
        const QString none = noDatabaseReason(current);
        if (!none.isEmpty() || !current.isOpen())
            return none;
        return refusal(current.access());
    });
}

QString noDatabaseReason(const store::Session &session)
{
    return session.isOpen() || !session.location().isEmpty()
        ? QString()
        : QApplication::translate("app::accessgate", "Open or create a database first.");
}

QString restoreRefusal(store::Access access)
{
    return store::mayActForOthers(access)
        ? QString()
        : QApplication::translate("app", "Only the owner of the tables or a head of the office may restore.");
}

} // namespace app
