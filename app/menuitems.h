#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;

namespace app {

// A menu added at the end of the window's menu bar; `title` carries its access key.
QMenu *addMenu(QMainWindow &window, const char *name, const QString &title);
// An item with an object name, its access key in `caption`, and optional keys.
QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &keys = {});
// F10 opens the first menu of the window's menu bar, as desktop programs do: the
// designed menus have no access letters to reach them by.
void openMenuBarByF10(QMainWindow &window);
// A caption as read aloud or shown as a title: without its access key, "&Open" or "開啟(&O)".
QString withoutAccessKey(const QString &caption);

} // namespace app
