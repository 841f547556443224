#pragma once

class QWidget;

namespace ui {

// Moves the keyboard focus after the running handler has returned, so the
// focus-entry handler of the target sees the state the handler set afterwards
// (Add and Modify move the focus first and set their mode flag next). A target that
// already has the focus then is left and entered again, so the move is always a real
// focus entry.
void queueFocus(QWidget *widget);

// True for focus changes that are a move inside the window (Tab, click, Enter,
// a command), false for a message box or prompt opening or closing over it.
bool isMoveInsideWindow(int focusReason);

} // namespace ui
