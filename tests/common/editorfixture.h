#pragma once

#include "editorwindow.h"
#include "scripteddialogs.h"
#include "session.h"

#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

class QLineEdit;
class QPushButton;
class TestDb;

namespace ui {
class FlexGrid;
}

// One editor opened the way the main window opens it: the database open in the
// fixture's session (or none), a stand-in main window disabled, the editor loaded,
// shown and active, the dialogs scripted. Commands are pressed by role. Torn down
// completely (editor, its record sets, the session's database), so the next test
// starts clean.
class EditorFixture {
public:
    using Command = ui::Command;

    EditorFixture() = default;
    ~EditorFixture();
    EditorFixture(const EditorFixture &) = delete;
    EditorFixture &operator=(const EditorFixture &) = delete;

    // Opens the test database into the session, as the main window's load does.
    void useDatabase(const TestDb &db, bool readOnly = false);

    template <class Editor> Editor *open()
    {
        auto *editor = new Editor(session, &mainWindow);
        show(editor);
        return editor;
    }

    ui::EditorWindow *editor() const { return m_editor; }
    bool isOpen() const { return !m_editor.isNull(); }
    QPushButton *button(Command role) const;
    // Clicks the button as the user would; false when the editor has none or it is disabled.
    bool press(Command role);
    // The roles of the enabled buttons, by name ("Find", "Add", ...), in role order.
    QStringList enabled() const;
    ui::Mode mode() const;

    template <class T> T *child(const QString &name) const
    {
        T *widget = m_editor->findChild<T *>(name);
        if (!widget)
            qFatal("the editor has no %s", qPrintable(name));
        return widget;
    }
    QWidget *focused() const;

    // Types into a box as the user would: Latin keys as key presses, other characters
    // committed by the input method.
    static void type(QWidget *box, const QString &text);

    // A point inside grid cell (row, col), in the viewport's coordinates; the row is
    // scrolled into view first when it is not.
    static QPoint cellCentre(ui::FlexGrid *grid, int row, int col);
    static void clickCell(ui::FlexGrid *grid, int row, int col);
    // A mouse drag over column 0 from one row to another.
    static void drag(ui::FlexGrid *grid, int fromRow, int toRow);

    // Lets queued work (focus moves, the grid's current-cell marking) run.
    static void settle();

    ScopedScriptedDialogs dialogs;
    store::Session session;
    QWidget mainWindow;

private:
    void show(ui::EditorWindow *editor);
    QPointer<ui::EditorWindow> m_editor;
};

// A student, a course and a registration of that student for that course: what every
// editor needs to open on rows.
void addOneOfEach(TestDb &db);

// Undoes the newest change saved in the database, as the History window's Undo does.
void undoNewestChange(const TestDb &db);

// The role names the fixture reports, for expectations: browsing with rows, browsing
// without, and an edit in progress, for an editor with move buttons or without.
namespace states {
extern const QStringList browsing;        // Find, the moves, Add, Modify, Delete, End
extern const QStringList browsingNoMoves; // the same without the moves
extern const QStringList empty;           // Add, End
extern const QStringList editing;         // Save, Cancel
} // namespace states
