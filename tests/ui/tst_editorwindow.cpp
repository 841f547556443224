#include "editboxes.h"
#include "editorwindow.h"
#include "scripteddialogs.h"
#include "uitests.h"
#include "units.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class EditorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowHasNoControlBox()
    {
        QWidget main;
        ui::EditorWindow editor(&main, "Course Input", QColor(255, 192, 255), 9504, 6864);
        const Qt::WindowFlags flags = editor.windowFlags();
        QVERIFY(flags.testFlag(Qt::Window));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(editor.windowTitle(), QString("Course Input"));
        QCOMPARE(editor.palette().color(QPalette::Window), QColor(255, 192, 255));
        QVERIFY(editor.autoFillBackground());
        QCOMPARE(editor.size(), QSize(ui::px(9504), ui::px(6864)));
        QCOMPARE(editor.minimumSize(), editor.size());
    }

    void onlyEndClosesAndItEnablesTheMainWindow()
    {
        QWidget main;
        main.show();
        main.setEnabled(false);
        ui::EditorWindow editor(&main, "Course Input", Qt::white, 9504, 6864);
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));

        QVERIFY(!editor.close());
        QVERIFY(editor.isVisible());
        QVERIFY(!main.isEnabled());

        editor.endEditor();
        QVERIFY(!editor.isVisible());
        QVERIFY(main.isEnabled());
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.close();
    }

    void buttonStates()
    {
        QPushButton find;
        QPushButton save;
        save.setEnabled(false);
        ui::setButtonStates({{&find, false}, {&save, true}});
        QVERIFY(!find.isEnabled());
        QVERIFY(save.isEnabled());
    }

    // Save, focused, is disabled while End is enabled in the same call: the focus must
    // pass on to End, not run past the still disabled End into a box that warns.
    void focusOfADisabledButtonPassesToAButtonEnabledWithIt()
    {
        ScopedScriptedDialogs dialogs;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *save = new QPushButton("Save &S", &window);
        auto *end = new QPushButton("End &E", &window);
        auto *box = new QLineEdit(&window);
        for (QWidget *widget : std::initializer_list<QWidget *>{save, end, box})
            layout->addWidget(widget);
        ui::EditBoxes boxes({box}, [] { return false; }, "Please select 'Add' or 'Cancel' button");
        end->setEnabled(false);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        save->setFocus(Qt::MouseFocusReason);

        ui::setButtonStates({{save, false}, {end, true}});

        QVERIFY(end->hasFocus());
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
