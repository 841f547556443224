#include "accessgate.h"

#include "session.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>

namespace app {

// A disabled group holds the actions rather than each its own enabled state: the
// menu bar's lock gives back to an action the state it found when an editor
// opened, and an action of a disabled group stays disabled whatever it is given.
void gateByAccess(QMenu *menu, const QList<QAction *> &actions, store::Session &session, Refusal refusal)
{
    auto *group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction *action : actions)
        group->addAction(action);
    menu->setToolTipsVisible(true);
    const auto follow = [group, &session, refusal = std::move(refusal)] {
        const QString reason = session.isOpen() ? refusal(session.access()) : QString();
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

QString restoreRefusal(store::Access access)
{
    return store::mayActForOthers(access)
        ? QString()
        : QApplication::translate("app", "Only the owner of the tables or a head of the office may restore.");
}

} // namespace app
