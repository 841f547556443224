#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMainWindow;
class QMenu;

namespace ui {

// While a main window is disabled (an editor is open over it), every action of its menu
// bar is disabled as well, in whatever menus it holds by then: a disabled window alone
// still lets its menu items report enabled to assistive technology and act when
// triggered. Enabling the window gives back each action this disabled.
class MenuBarLock : public QObject {
public:
    explicit MenuBarLock(QMainWindow *window);

    // Leaves `menu` and its items as they are while the lock holds: a menu whose items
    // only show text (Help) stays of use beside an editor.
    void leaveUsable(QMenu *menu);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lock();
    void unlock();
    void lockActions(const QList<QAction *> &actions);

    QMainWindow *m_window;
    QList<QPointer<QAction>> m_locked;
    QList<QPointer<QMenu>> m_usable;
};

} // namespace ui
