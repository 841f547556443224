#include "editorwindow.h"

#include "errortrap.h"
#include "serverlogin.h"
#include "session.h"
#include "units.h"

#include <QCloseEvent>
#include <QScopeGuard>

namespace ui {

namespace {
// An editor opened while no database is open (the main window's own open met a lock
// that may have gone since, say) opens it first; if it still cannot, the store's
// failure is the load's.
void openDatabaseIfNone(store::Session &session)
{
    if (!session.isOpen() && !session.location().isEmpty())
        openAskingPassword(session, session.location());
}
} // namespace

EditorWindow::EditorWindow(store::Session &session, QWidget *mainWindow, const QString &caption,
                           const QColor &background, int designWidthTwips, int designHeightTwips, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session),
      m_mainWindow(mainWindow), m_mode(new EditMode(this)), m_buttons(new EditorButtons(this))
{
    setWindowTitle(caption);
    setBackground(this, background);
    const QSize design(gui::px(designWidthTwips), gui::px(designHeightTwips));
    setMinimumSize(design);
    resize(design);
    m_buttons->setBeforeCommand([this](Command role) { beforeCommand(role); });
    connect(&ConnectionLoss::instance(), &ConnectionLoss::happened, this, [this] { m_stale = true; });
    connect(&session, &store::Session::closing, this, [this] { releaseRecords(); });
}

// End always closes; a re-read that fails (the server still away) stops the command
// and is tried again before the next one.
void EditorWindow::beforeCommand(Command role)
{
    if (!m_stale || role == Command::End || m_mode->editing())
        return;
    m_stale = false;
    try {
        rereadRows();
    } catch (...) {
        m_stale = true;
        throw;
    }
}

void EditorWindow::Load()
{
    trap([this] {
        openDatabaseIfNone(m_session);
        loadRecords();
    });
    setMode(Mode::Browsing);
    Initial_Button();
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

void EditorWindow::cancelEdit(const std::function<void()> &redisplay)
{
    setMode(Mode::Browsing);
    const auto browse = qScopeGuard([this] { Initial_Button(); });
    redisplay();
}

void EditorWindow::writeRecord(const RecordName &record, Write write, const std::function<void()> &steps,
                               const std::function<void()> &showStored)
{
    writing(record, write, steps, [&] { cancelEdit(showStored); });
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
