#include "editorwindow.h"
#include "uitests.h"
#include "units.h"

#include <QPushButton>
#include <QTest>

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
};

} // namespace

std::unique_ptr<QObject> makeEditorWindowTest()
{
    return std::make_unique<EditorWindowTest>();
}

#include "tst_editorwindow.moc"
