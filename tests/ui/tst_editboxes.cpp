/*
 * Tests how a group of line edits reacts to the focus and to Enter, depending on whether the
 * editor is browsing or editing. Each test builds a BoxWindow, sets its mode, makes the window
 * active and then moves the focus or sends keys. The results are read from signal spies, the
 * boxes' palettes and the calls recorded by scripted dialogs. The scripted dialogs are installed
 * before the window exists, so a warning is recorded instead of blocking the test; one test leaves
 * them out to meet the real message box.
 */
#include "editboxes.h"
#include "editmode.h"
#include "focus.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "uitests.h"
#include "units.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Given to EditBoxes and expected back word for word in the recorded messages.
const QString kWarning = "Please select 'Add' or 'Cancel' button";

// A window of three boxes and a button under EditBoxes, editing or browsing.
struct BoxWindow {
    // The mode stays as it was constructed until setEditing() is called; the browsing tests rely
    // on that.
    BoxWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            auto *box = new QLineEdit(&window);
            box->setObjectName(QString("Text1_%1").arg(i));
            layout->addWidget(box);
            boxes << box;
        }
        button = new QPushButton("Add   &A", &window);
        layout->addWidget(button);
        button->setFocus();   // the boxes start unfocused, as behind an editor's buttons
        // EditBoxes works with the window's own `mode`, so a later setEditing() reaches it without
        // a further call. The window is its parent and deletes it.
        editBoxes = new ui::EditBoxes(boxes, mode, kWarning, &window);
    }
    ~BoxWindow() { window.close(); }
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
    // The background of a line edit is its palette's Base colour, so no painting is needed to
    // check it.
    QColor colour(int i) const { return boxes[i]->palette().color(QPalette::Base); }

    QWidget window;
    QVector<QLineEdit *> boxes;
    QPushButton *button;
    ui::EditMode mode;
    ui::EditBoxes *editBoxes;
    void setEditing(bool editing) { mode.set(editing ? ui::Mode::Modifying : ui::Mode::Browsing); }
};

class EditBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void editingTurnsTheBoxYellowUntilItIsLeft()
    {
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        w.setEditing(true);
        QVERIFY(w.showActive());
        // The spies are created after the window is active, so whatever showing it caused is not
        // counted.
        QSignalSpy entered(w.editBoxes, &ui::EditBoxes::entered);
        QSignalSpy left(w.editBoxes, &ui::EditBoxes::left);

        w.boxes[1]->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.colour(1), ui::colours::yellow);
        QCOMPARE(entered.count(), 1);
        // The arguments are the index of the box and whether an edit was going on.
        QCOMPARE(entered.first(), QVariantList({1, true}));

        w.boxes[2]->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.colour(1), ui::colours::white);
        QCOMPARE(w.colour(2), ui::colours::yellow);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first(), QVariantList({1}));
        QVERIFY(dialogs->calls.isEmpty());
    }

    void browsingWarnsOnceAndTheBoxStaysWhite()
    {
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        QVERIFY(w.showActive());
        QSignalSpy entered(w.editBoxes, &ui::EditBoxes::entered);

        QTest::mouseClick(w.boxes[0], Qt::LeftButton);

        QVERIFY(w.boxes[0]->hasFocus());
        QCOMPARE(w.colour(0), ui::colours::white);
        // One click gives one beep and one message, although the press and the release both reach
        // the box.
        QCOMPARE(dialogs->beeps(), 1);
        QCOMPARE(dialogs->messages(), QStringList{kWarning});
        QCOMPARE(dialogs->calls.last().icon, ui::Dialogs::Icon::Exclamation);
        QCOMPARE(dialogs->calls.last().title, QString());
        QCOMPARE(entered.first(), QVariantList({0, false}));
        // The box stays editable while browsing.
        QTest::keyClicks(w.boxes[0], "ab");
        QCOMPARE(w.boxes[0]->text(), QString("ab"));
    }

    // A message box or prompt opening over the box takes the activation away and
    // gives it back: neither is a move inside the window.
    void anotherWindowOpeningAndClosingIsNoEntry_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("browsing") << false;
        QTest::newRow("editing") << true;
    }
    void anotherWindowOpeningAndClosingIsNoEntry()
    {
        QFETCH(bool, editing);
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        w.setEditing(editing);
        QVERIFY(w.showActive());
        w.boxes[0]->setFocus(Qt::MouseFocusReason);
        // While browsing, focusing the box has just warned. Clearing that leaves only what the
        // change of window causes, which must be nothing.
        dialogs->clear();
        QSignalSpy entered(w.editBoxes, &ui::EditBoxes::entered);
        QSignalSpy left(w.editBoxes, &ui::EditBoxes::left);

        {
            QWidget message;
            message.show();
            message.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&message));
            QVERIFY(!w.boxes[0]->hasFocus());
            // The box has lost the focus but keeps its colour: losing it to another window does
            // not count as leaving.
            QCOMPARE(w.colour(0), editing ? ui::colours::yellow : ui::colours::white);
            message.close();
        }
        w.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.window));

        // The focus may come back a little after the activation, so the check is repeated for a
        // while instead of made once.
        QTRY_VERIFY(w.boxes[0]->hasFocus());
        QVERIFY(dialogs->calls.isEmpty());
        QCOMPARE(entered.count(), 0);
        QCOMPARE(left.count(), 0);
        QCOMPARE(w.colour(0), editing ? ui::colours::yellow : ui::colours::white);
    }

    // The focus arriving with the activation (a move asked for while a message had it)
    // still colours: the focused box alone is yellow during an edit, and none once the
    // editor browses again.
    void coloursFollowTheFocusWhateverBroughtIt()
    {
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        w.setEditing(true);
        QVERIFY(w.showActive());
        w.boxes[1]->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.colour(1), ui::colours::yellow);

        // Uses the reason Qt gives when a window's activation brings the focus. Box 0 must turn
        // yellow and box 1 white even so.
        w.boxes[0]->setFocus(Qt::ActiveWindowFocusReason);
        QCOMPARE(w.colour(0), ui::colours::yellow);
        QCOMPARE(w.colour(1), ui::colours::white);

        // The focus stays in box 0, so the change of mode alone has to turn it white.
        w.setEditing(false);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.colour(i), ui::colours::white);
        QVERIFY(dialogs->calls.isEmpty());
    }

    // The real warning opens from inside the focus entry; closing it gives the box its
    // focus back without warning again.
    void realWarningClosesWithoutASecondOne()
    {
        BoxWindow w;
        QVERIFY(w.showActive());
        QStringList shown;
        // With `once` false every dialog is answered, so an unwanted second warning would be added
        // to `shown` and not stay open.
        ModalAnswerer closer(
            [&](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                shown << box->text();
                box->button(QMessageBox::Ok)->click();
            },
            false);

        // The warning opens and is closed inside this call, because its exec() runs within the
        // handling of the click.
        QTest::mouseClick(w.boxes[1], Qt::LeftButton);

        QCOMPARE(shown, QStringList{kWarning});
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTRY_VERIFY(w.boxes[1]->hasFocus());
        QCOMPARE(shown, QStringList{kWarning});
        QCOMPARE(w.colour(1), ui::colours::white);
        // A real move to another box while browsing warns again, so the list now holds two
        // warnings.
        w.boxes[2]->setFocus(Qt::TabFocusReason);
        QCOMPARE(shown, QStringList({kWarning, kWarning}));
    }

    // Add by its access key: the button does not take the focus, so the first box may
    // hold it already. The queued move is still an entry that sees the edit started.
    void queuedFocusEntersTheBoxAfterTheHandler_data()
    {
        QTest::addColumn<bool>("boxHadFocus");
        QTest::newRow("box already focused") << true;
        QTest::newRow("focus on the button") << false;
    }
    void queuedFocusEntersTheBoxAfterTheHandler()
    {
        QFETCH(bool, boxHadFocus);
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        QVERIFY(w.showActive());
        if (boxHadFocus)
            w.boxes[0]->setFocus(Qt::MouseFocusReason);
        // Makes sure the row starts from the state it is named after.
        QCOMPARE(w.boxes[0]->hasFocus(), boxHadFocus);
        dialogs->clear();
        QSignalSpy entered(w.editBoxes, &ui::EditBoxes::entered);

        // The move has to wait for the event loop: the edit starts only on the next line, yet
        // `entered` must report true. If the box already has the focus, a plain setFocus() would
        // send no focus event, and still one entry is expected.
        ui::queueFocus(w.boxes[0]);
        w.setEditing(true);   // set after the move is asked for, as Add and Modify do

        QTRY_COMPARE(entered.count(), 1);
        QCOMPARE(entered.first(), QVariantList({0, true}));
        QVERIFY(w.boxes[0]->hasFocus());
        QCOMPARE(w.colour(0), ui::colours::yellow);
        QVERIFY(dialogs->calls.isEmpty());
    }

    void enterIsSwallowedAndReported_data()
    {
        QTest::addColumn<int>("key");
        // The column holds int, so the key is stored as a number and turned back into Qt::Key when
        // it is sent.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void enterIsSwallowedAndReported()
    {
        QFETCH(int, key);
        ScopedScriptedDialogs dialogs;
        BoxWindow w;
        w.setEditing(true);
        QVERIFY(w.showActive());
        w.boxes[2]->setFocus(Qt::TabFocusReason);
        QSignalSpy enters(w.editBoxes, &ui::EditBoxes::enterPressed);
        // QLineEdit emits returnPressed itself when it gets the key, so a count of 0 shows that
        // Enter was stopped before the box saw it.
        QSignalSpy edits(w.boxes[2], &QLineEdit::returnPressed);

        QTest::keyClicks(w.boxes[2], "x");
        QTest::keyClick(w.boxes[2], Qt::Key(key));
        // Typing on after Enter gives "xy", so Enter neither changed the text nor moved the cursor
        // or selected anything.
        QTest::keyClicks(w.boxes[2], "y");

        QCOMPARE(enters.count(), 1);
        QCOMPARE(enters.first(), QVariantList({2}));
        QCOMPARE(edits.count(), 0);
        QCOMPARE(w.boxes[2]->text(), QString("xy"));
        QCOMPARE(dialogs->beeps(), 0);
    }
};

} // namespace

std::unique_ptr<QObject> makeEditBoxesTest()
{
    return std::make_unique<EditBoxesTest>();
}

#include "tst_editboxes.moc"
