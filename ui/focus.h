#pragma once

class QWidget;

namespace ui {

// Moves the keyboard focus after the running handler has returned, so the
// focus-entry handler of the target sees the state the handler set afterwards
// (Add and Modify move the focus first and set their mode flag next).
void queueFocus(QWidget *widget);

// True for focus changes that are a move inside the window (Tab, click, Enter,
// a command), false for a message box or prompt opening or closing over it.
bool isMoveInsideWindow(int focusReason);

} // namespace ui
