/*
 * Gives the editor windows their shared frame: size, loading, button states and a guarded close.
 * Load and cancelEdit both end in browsing mode, with the buttons set by whether there are rows.
 * closeEvent accepts only while endEditor holds m_ending true, so other close requests leave the
 * window open.
 */
#include "editorwindow.h"

#include "errortrap.h"
#include "units.h"

#include <QCloseEvent>
#include <QScopeGuard>

namespace ui {

EditorWindow::EditorWindow(QWidget *mainWindow, const QString &caption, const QColor &background,
                           int designWidthTwips, int designHeightTwips, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(mainWindow),
      m_mode(new EditMode(this)), m_buttons(new EditorButtons(this))
{
    setWindowTitle(caption);
    setBackground(this, background);
    const QSize design(px(designWidthTwips), px(designHeightTwips));
    setMinimumSize(design);
    resize(design);
}

void EditorWindow::Load()
{
    trap([this] { loadRecords(); });
    setMode(Mode::Browsing);
    Initial_Button();
}

void EditorWindow::endEditor()
{
    // A disabled window cannot take the activation, so the main window is enabled before this one
    // closes.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    m_ending = true;
    const bool closed = close();
    m_ending = false;
    // Not every platform hands the activation back when a window closes.
    if (closed && m_mainWindow)
        m_mainWindow->activateWindow();
}

void EditorWindow::cancelEdit(const std::function<void()> &redisplay)
{
    setMode(Mode::Browsing);
    // The guard runs after redisplay, so hasRows is asked about the redisplayed state, and it runs
    // even when redisplay throws.
    const auto browse = qScopeGuard([this] { Initial_Button(); });
    redisplay();
}

void EditorWindow::Initial_Button()
{
    bool rows = false;
    try {
        rows = hasRows();
    } catch (...) {
        // A set that cannot tell has no rows to act on.
    }
    m_buttons->browsing(rows);
}

void EditorWindow::SaveCancel()
{
    m_buttons->editing();
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    if (m_ending)
        event->accept();
    else
        event->ignore();
}

} // namespace ui
