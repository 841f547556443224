/*
 * Helpers for building menus whose items can be found by object name and whose accessible names
 * carry no access-key marks.
 */
#include "menuitems.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace app {

QMenu *addMenu(QMainWindow &window, const char *name, const QString &title)
{
    QMenu *menu = window.menuBar()->addMenu(title);
    menu->setObjectName(name);
    menu->setAccessibleName(withoutAccessKey(title));
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(keys);
    return action;
}

void openMenuBarByF10(QMainWindow &window)
{
    auto *key = new QAction(&window);
    key->setObjectName(QStringLiteral("menuBarKey"));
    key->setShortcut(Qt::Key_F10);
    // The action is in no menu, so its shortcut works only because it is added to the window
    // itself.
    window.addAction(key);
    QObject::connect(key, &QAction::triggered, &window, [&window] {
        QMenuBar *bar = window.menuBar();
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });
}

QString withoutAccessKey(const QString &caption)
{
    // A translation puts the key after its text, "匯入(&I)…", as East Asian programs do.
    static const QRegularExpression appended(QStringLiteral("\\(&.\\)"));
    // The bracketed key must go first: removing the ampersand beforehand would turn "開啟(&O)" into
    // "開啟(O)", which the pattern no longer matches. "&Open" has no brackets and only loses its
    // ampersand.
    return QString(caption).remove(appended).remove(u'&');
}

} // namespace app
