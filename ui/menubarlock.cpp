#include "menubarlock.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace ui {

MenuBarLock::MenuBarLock(QMainWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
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
        if (QMenu *menu = action->menu())
            lockActions(menu->actions());
        if (action->isEnabled()) {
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
