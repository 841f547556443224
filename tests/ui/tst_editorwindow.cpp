/*
 * Tests the common editor window, the enabling of its buttons and the focus when a focused button
 * is disabled. The window tests use a minimal subclass with no records, so only the frame, the
 * closing and the link to the main window are at work. The button tests need no editor: they
 * register plain buttons with EditorButtons, switch it between browsing and editing, and look at
 * which buttons are enabled or focused.
 */
#include "editboxes.h"
#include "editmode.h"
#include "editorbuttons.h"
#include "editorwindow.h"
#include "scripteddialogs.h"
#include "session.h"
#include "uitests.h"
#include "units.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

namespace {

// An editor with nothing to load, on a session with no database.
class Editor : public ui::EditorWindow {
public:
    // The session is a static member because it is passed to the base class's constructor, which
    // runs before any ordinary member of Editor exists.
    Editor(QWidget *mainWindow, const QString &caption, const QColor &background)
        : ui::EditorWindow(none, mainWindow, caption, background, 9504, 6864)
    {
    }

protected:
    void loadRecords() override {}
    bool hasRows() const override { return false; }
    void rereadRows() override {}
    void releaseRecords() override {}

private:
    static store::Session none;
};

store::Session Editor::none;

class EditorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowHasNoControlBox()
    {
        QWidget main;
        Editor editor(&main, "Course Input", QColor(255, 192, 255));
        const Qt::WindowFlags flags = editor.windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(editor.windowTitle(), QString("Course Input"));
        QCOMPARE(editor.palette().color(QPalette::Window), QColor(255, 192, 255));
        QVERIFY(editor.autoFillBackground());
        QCOMPARE(editor.size(), QSize(gui::px(9504), gui::px(6864)));
        // The minimum equals the starting size, so the window can't be made smaller than its
        // layout.
        QCOMPARE(editor.minimumSize(), editor.size());
    }

    void onlyEndClosesAndItEnablesTheMainWindow()
    {
        QWidget main;
        main.show();
        // Puts the main window into the disabled state that endEditor() is expected to undo.
        main.setEnabled(false);
        Editor editor(&main, "Course Input", Qt::white);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));

        // close() returns false when the window refuses the close event, and a refused close must
        // leave the main window disabled.
        QVERIFY(!editor.close());
        QVERIFY(editor.isVisible());
        QVERIFY(!main.isEnabled());

        editor.endEditor();
        QVERIFY(!editor.isVisible());
        QVERIFY(main.isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.close();
    }

    // The browsing state with and without rows, and an edit's: each role's button.
    void buttonStates_data()
    {
        QTest::addColumn<int>("state");   // 0 browsing with rows, 1 without, 2 editing
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("browsing") << 0 << QStringList{"Find", "Previous", "Add", "Modify", "Delete", "End"};
        QTest::newRow("browsing, no rows") << 1 << QStringList{"Add", "End"};
        QTest::newRow("editing") << 2 << QStringList{"Save", "Cancel"};
    }
    void buttonStates()
    {
        QFETCH(int, state);
        QFETCH(QStringList, enabled);
        ui::EditorButtons buttons;
        const QStringList roles{"Find", "Previous", "Add", "Modify", "Delete", "Save", "Cancel", "End"};
        std::vector<std::unique_ptr<QPushButton>> made;
        for (const QString &role : roles) {
            made.push_back(std::make_unique<QPushButton>(role));
            // The buttons start enabled for the browsing rows and disabled for the editing row.
            // Save and Cancel therefore have to change in each row, and buttons left untouched
            // would fail.
            made.back()->setEnabled(state != 2);
            // The role's name is converted to the ui::Command of the same name, so the strings in
            // `roles` must match the enum's names. The same string is the button's text, read back
            // below.
            buttons.add(QVariant(role).value<ui::Command>(), made.back().get(), [] {});
        }
        if (state == 2)
            buttons.editing();
        else
            buttons.browsing(state == 0);
        QStringList shown;
        for (const auto &button : made)
            if (button->isEnabled())
                shown << button->text();
        QCOMPARE(shown, enabled);
        QCOMPARE(buttons.button(ui::Command::First), nullptr);   // a role the editor has not
    }

    // Save, focused, is disabled while End is enabled in the same call: the focus must
    // pass on to End, not run past the still disabled End into a box that warns.
    void focusOfADisabledButtonPassesToAButtonEnabledWithIt()
    {
        ScopedScriptedDialogs dialogs;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The creation order is also the tab order, Save, End, box, so a focus that skips End
        // arrives in the box.
        auto *save = new QPushButton("Save &S", &window);
        auto *end = new QPushButton("End &E", &window);
        auto *box = new QLineEdit(&window);
        for (QWidget *widget : std::initializer_list<QWidget *>{save, end, box})
            layout->addWidget(widget);
        ui::EditMode mode;
        ui::EditBoxes boxes({box}, mode, "Please select 'Add' or 'Cancel' button");
        ui::EditorButtons buttons;
        buttons.add(ui::Command::Save, save, [] {});
        buttons.add(ui::Command::End, end, [] {});
        // Save enabled and End disabled is how the buttons stand during an edit.
        end->setEnabled(false);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        save->setFocus(Qt::MouseFocusReason);

        // Disabling the focused Save makes Qt pass the focus on to the next widget that can take
        // it, so End has to be enabled by then.
        buttons.browsing(false);

        QVERIFY(end->hasFocus());
        // The mode is not an edit, so a focus that touched the box even briefly would have left a
        // warning here.
        QVERIFY(dialogs->calls.isEmpty());
        window.close();
    }
};

} // namespace

std::unique_ptr<QObject> makeEditorWindowTest()
{
    return std::make_unique<EditorWindowTest>();
}

#include "tst_editorwindow.moc"
