#include "menubarlock.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ui {

namespace {

// An action its disabled group holds is locked as well: the group may be enabled
// while the lock holds (a database opened by the editor), and the action with it.
bool heldByGroup(const QAction *action)
{
    return action->actionGroup() && !action->actionGroup()->isEnabled();
}

} // namespace

MenuBarLock::MenuBarLock(QMainWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

void MenuBarLock::leaveUsable(QMenu *menu)
{
    m_usable << menu;
}

bool MenuBarLock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::EnabledChange) {
        if (m_window->isEnabled())
            unlock();
        else
            lock();
    }
    return false;
}

void MenuBarLock::lock()
{
    lockActions(m_window->menuBar()->actions());
}

void MenuBarLock::lockActions(const QList<QAction *> &actions)
{
    for (QAction *action : actions) {
        QMenu *menu = action->menu();
        if (menu && m_usable.contains(menu))
            continue;
        if (menu)
            lockActions(menu->actions());
        if (action->isEnabled() || heldByGroup(action)) {
            action->setEnabled(false);
            m_locked << action;
        }
    }
}

void MenuBarLock::unlock()
{
    for (const QPointer<QAction> &action : std::as_const(m_locked))
        if (action)
            action->setEnabled(true);
    m_locked.clear();
}

} // namespace ui
