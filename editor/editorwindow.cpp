#include "editorwindow.h"

#include "errortrap.h"
#include "refusals.h"
#include "serverlogin.h"
#include "session.h"
#include "units.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScopeGuard>

namespace ui {

namespace {
constexpr int kNoteMargin = 8;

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
      m_mainWindow(mainWindow), m_mode(new EditMode(this)), m_buttons(new EditorButtons(this)),
      m_readOnlyNote(new QLabel(this)), m_designSize(gui::px(designWidthTwips), gui::px(designHeightTwips))
{
    setWindowTitle(caption);
    setBackground(this, background);
    setMinimumSize(m_designSize);
    resize(m_designSize);
    m_readOnlyNote->setObjectName(QStringLiteral("readOnlyNote"));
    m_readOnlyNote->setWordWrap(true);
    m_readOnlyNote->hide();
    m_buttons->setBeforeCommand([this](Command role) { beforeCommand(role); });
    connect(&ConnectionLoss::instance(), &ConnectionLoss::happened, this, [this] { m_stale = true; });
    connect(&session, &store::Session::closing, this, [this] { releaseRecords(); });
    connect(&session, &store::Session::opened, this, &EditorWindow::followAccess);
    connect(&session, &store::Session::closed, this, &EditorWindow::followAccess);
    followAccess();
}

void EditorWindow::followAccess()
{
    const QString reason = m_session.isOpen() ? readOnlyReason(m_session.access()) : QString();
    m_buttons->setWritable(reason.isEmpty());
    m_readOnlyNote->setText(reason);
    m_readOnlyNote->setAccessibleName(reason);
    m_readOnlyNote->setVisible(!reason.isEmpty());
    // Below the designed controls: the window grows by the note's height rather than
    // covering any of them.
    const int noteHeight = reason.isEmpty() ? 0 : m_readOnlyNote->heightForWidth(m_designSize.width()) + kNoteMargin;
    setMinimumSize(m_designSize.width(), m_designSize.height() + noteHeight);
    placeReadOnlyNote();
}

void EditorWindow::placeReadOnlyNote()
{
    const int width = this->width() - 2 * kNoteMargin;
    const int height = m_readOnlyNote->heightForWidth(width);
    m_readOnlyNote->setGeometry(kNoteMargin, this->height() - height - kNoteMargin, width, height);
}

void EditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeReadOnlyNote();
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
