#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace ui {

// What the three editor windows share as windows: opened maximised with no control
// box (no system menu, no close button), a design size in twips and a background
// colour; closed only through their End button, which enables the main window
// again first. Other ways of closing (Alt+F4, the window manager) are refused.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    EditorWindow(QWidget *mainWindow, const QString &caption, const QColor &background,
                 int designWidthTwips, int designHeightTwips, QWidget *parent = nullptr);

    // End: enables the main window, then closes this window.
    void endEditor();
    QWidget *mainWindow() const { return m_mainWindow; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_mainWindow;
    bool m_ending = false;
};

// Sets each button's enabled state: the shared body of Initial_Button and SaveCancel.
// The enables are applied before the disables, in any order given: a focused button
// being disabled hands the focus to the next enabled widget in tab order, which must
// be one of the buttons enabled here rather than a text box (entering a box while
// browsing would beep and warn).
struct ButtonState {
    QWidget *button;
    bool enabled;
};
void setButtonStates(std::initializer_list<ButtonState> states);

} // namespace ui
