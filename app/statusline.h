#pragma once

#include <QString>

class QLabel;
class QMainWindow;

// The main window's status line: notices about the open database and short
// messages. The designed window has none, so the line shows only while it has
// something to say, and every part of the program that speaks there goes
// through here so that one part's notice is not hidden by another's.
namespace app::statusLine {

// The notice `name`, a permanent part of the line, made on first use (`stretch` as
// QStatusBar::addPermanentWidget takes it); hidden until it is given a text.
QLabel *notice(QMainWindow &window, const QString &name, int stretch = 0);
// Gives the notice its text, an empty one hiding it, and shows or hides the line.
void setNotice(QLabel *notice, const QString &text);
// A message on the line, for `timeoutMs` (0: until the next one).
void showMessage(QMainWindow &window, const QString &text, int timeoutMs = 0);

} // namespace app::statusLine
