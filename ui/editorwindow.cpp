#include "editorwindow.h"

#include "errortrap.h"
#include "units.h"

#include <QCloseEvent>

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
}

void EditorWindow::endEditor()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    m_ending = true;
    const bool closed = close();
    m_ending = false;
    // Not every platform hands the activation back when a window closes.
    if (closed && m_mainWindow)
        m_mainWindow->activateWindow();
}

void EditorWindow::Initial_Button()
{
    m_buttons->browsing(hasRows());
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
