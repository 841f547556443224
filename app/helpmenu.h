#pragma once

#include <QString>

class QMainWindow;
class QMenu;
class QWidget;

namespace store {
class Session;
}

namespace app {

// Adds the Help menu after the Database and Data menus: the keyboard keys of each editor,
// and About, which names the session's database. Neither changes anything, so the
// menu may stay of use while an editor is open.
QMenu *addHelpMenu(QMainWindow &window, const store::Session &session);

// F1 in `editor` (Form1, Form3 or Form4) shows the keys of that editor.
void offerEditorKeys(QWidget &editor);

// What the two items show (rich text for the keys, plain lines for About). The keys
// are those of the editor window named `editorName`, or of every editor.
QString keyboardKeysText(const QString &editorName = QString());
QString aboutText(const store::Session &session);

} // namespace app
