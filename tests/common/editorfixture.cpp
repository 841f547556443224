#include "editorfixture.h"

#include "database.h"
#include "flexgrid.h"
#include "history.h"
#include "testdb.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMetaEnum>
#include <QPushButton>

namespace states {
const QStringList browsing{"Find", "First", "Previous", "Next", "Last", "Add", "Modify", "Delete", "End"};
const QStringList browsingNoMoves{"Find", "Add", "Modify", "Delete", "End"};
const QStringList empty{"Add", "End"};
const QStringList editing{"Save", "Cancel"};
} // namespace states

void addOneOfEach(TestDb &db)
{
    db.addStudent("A0800001", "王小明", "101");
    db.addCourse("0001", "國文", "2");
    db.addRegistration("200103010001", "A0800001", "2001/03/01", {"0001"});
}

void undoNewestChange(const TestDb &db)
{
    const std::shared_ptr<store::Database> other = store::Database::OpenDatabase(db.path());
    store::undoChange(*other, store::readChanges(*other, {{}, {}, {}, 1}).value(0).group);
}

EditorFixture::~EditorFixture()
{
    delete m_editor.data();
}

void EditorFixture::useDatabase(const TestDb &db, bool readOnly)
{
    store::Database::OpenOptions options;
    options.readOnly = readOnly;
    session.open(db.path(), options);
}

void EditorFixture::show(ui::EditorWindow *editor)
{
    m_editor = editor;
    mainWindow.setEnabled(false);   // as the main window does when it opens an editor
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->Load();
    editor->show();
    if (!QTest::qWaitForWindowActive(editor))
        qWarning("the editor did not become active");
    settle();
}

QPushButton *EditorFixture::button(Command role) const
{
    return m_editor->button(role);
}

bool EditorFixture::press(Command role)
{
    QPushButton *b = button(role);
    if (!b || !b->isEnabled())
        return false;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
    return true;
}

QStringList EditorFixture::enabled() const
{
    const QMetaEnum roles = QMetaEnum::fromType<Command>();
    QStringList names;
    for (int i = 0; i < roles.keyCount(); ++i) {
        const QPushButton *b = button(Command(roles.value(i)));
        if (b && b->isEnabled())
            names << QString::fromLatin1(roles.key(i));
    }
    return names;
}

ui::Mode EditorFixture::mode() const
{
    return m_editor->mode().mode();
}

QWidget *EditorFixture::focused() const
{
    return QApplication::focusWidget();
}

void EditorFixture::type(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(box, &event);
        }
    }
}

QPoint EditorFixture::cellCentre(ui::FlexGrid *grid, int row, int col)
{
    // Grid row 0 is the heading; grid row r is the view's row r - 1.
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    return grid->visualRect(index).center();
}

void EditorFixture::clickCell(ui::FlexGrid *grid, int row, int col)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
    settle();
}

void EditorFixture::drag(ui::FlexGrid *grid, int fromRow, int toRow)
{
    const QPoint from = cellCentre(grid, fromRow, 0);
    const QPoint to = cellCentre(grid, toRow, 0);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid->viewport(), to);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, to);
    settle();
}

void EditorFixture::settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}
