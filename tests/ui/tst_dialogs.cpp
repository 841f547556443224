/*
 * Tests the Qt dialogs, the list chooser and the swapping of the shared dialogs instance. A modal
 * call blocks its caller, so a test first creates a ModalAnswerer whose lambda reads the open
 * dialog and closes it, and only then makes the call. What the lambda saw goes into local
 * variables that are compared after the call returns. The sorting test shows the chooser without
 * exec() and needs no answerer.
 */
#include "choicedialog.h"
#include "dialogs.h"
#include "modal.h"
#include "scripteddialogs.h"
#include "uitests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

namespace {

// Clicking the real button ends the box's exec() with that button as the result. The button must
// be one the box was made with, because button() gives null for the others.
void press(QMessageBox *box, QMessageBox::StandardButton which)
{
    box->button(which)->click();
}

// QTest runs the private slots as test functions. A slot named like another with _data added fills
// the table for it, and the test then runs once for each row, reading its values with QFETCH or
// QTEST.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void messageShowsIconTitleAndOnlyOk_data()
    {
        QTest::addColumn<ui::Dialogs::Icon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("no icon, no title") << ui::Dialogs::Icon::None << QMessageBox::NoIcon << "";
        QTest::newRow("exclamation") << ui::Dialogs::Icon::Exclamation << QMessageBox::Warning << "";
        QTest::newRow("critical, titled") << ui::Dialogs::Icon::Critical << QMessageBox::Critical << "Error";
        QTest::newRow("information") << ui::Dialogs::Icon::Information << QMessageBox::Information << "";
    }
    void messageShowsIconTitleAndOnlyOk()
    {
        QFETCH(ui::Dialogs::Icon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QFETCH(QString, title);
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // Starts as a text that no row expects, so an answerer that did not run cannot pass for a
        // box with an empty title.
        QString seenTitle = "unset";
        QString seenText;
        int buttons = 0;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            seenText = box->text();
            // buttons() lists custom buttons as well as standard ones, so a count of 1 together
            // with the press on Ok below means that Ok is the only button.
            buttons = box->buttons().size();
            press(box, QMessageBox::Ok);
        });

        // Returns only after the lambda has closed the box, so the captured values are filled in
        // when they are compared.
        ui::QtDialogs().message(" On add function，cann't select old data", icon, title);

        QCOMPARE(seenIcon, shown);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QString(" On add function，cann't select old data"));
        QCOMPARE(buttons, 1);
    }

    void askYesNoIsTrueOnlyForYes_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << QMessageBox::Yes << true;
        QTest::newRow("No") << QMessageBox::No << false;
    }
    void askYesNoIsTrueOnlyForYes()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, yes);
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        QString seenTitle;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            seenIcon = box->icon();
            seenTitle = box->windowTitle();
            // Compares the whole set of flags, so an extra button fails as well as a missing one.
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            press(box, answer);
        });

        QCOMPARE(ui::QtDialogs().askYesNo("Are you sure delete the record?", "Delete record"), yes);
        QCOMPARE(seenIcon, QMessageBox::Question);
        QCOMPARE(seenTitle, QString("Delete record"));
    }

    // Enter alone answers a question whose Yes loses something with No; Yes is still a click away.
    void askYesNoDefaultNoAnswersEnterWithNo_data()
    {
        QTest::addColumn<bool>("clickYes");
        QTest::newRow("Enter") << false;
        QTest::newRow("Yes clicked") << true;
    }
    void askYesNoDefaultNoAnswersEnterWithNo()
    {
        QFETCH(bool, clickYes);
        QAbstractButton *defaultButton = nullptr;
        QAbstractButton *noButton = nullptr;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            defaultButton = box->defaultButton();
            noButton = box->button(QMessageBox::No);
            if (clickYes)
                press(box, QMessageBox::Yes);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });

        QCOMPARE(ui::QtDialogs().askYesNoDefaultNo("Delete it anyway?", "Delete record"), clickYes);
        // Both pointers start as null and two nulls would compare equal, so the comparison below
        // means something only once this holds.
        QVERIFY(defaultButton);
        QCOMPARE(defaultButton, noButton);
    }

    void inputGivesTheAnswerOrEmptyOnCancel_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("answer");
        QTest::newRow("accepted") << true << "S0002";
        QTest::newRow("cancelled") << false << "";
    }
    void inputGivesTheAnswerOrEmptyOnCancel()
    {
        QFETCH(bool, accept);
        QFETCH(QString, answer);
        QString seenPreset;
        QString seenPrompt;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            QVERIFY(prompt);
            // The preset has to be read before setTextValue() replaces it a few lines down.
            seenPreset = prompt->textValue();
            seenPrompt = prompt->labelText();
            // Typed in the cancelled row too, where the expected answer is empty: Cancel must drop
            // the text and not return it.
            prompt->setTextValue("S0002");
            accept ? prompt->accept() : prompt->reject();
        });

        QCOMPARE(ui::QtDialogs().input("Please input student_no", "Find", "S0001"), answer);
        QCOMPARE(seenPreset, QString("S0001"));
        QCOMPARE(seenPrompt, QString("Please input student_no"));
    }

    // The password prompt: nothing typed shows, the box is named, an empty password
    // typed is an answer and Cancel is none.
    void passwordIsHiddenAndCancelGivesNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::newRow("typed") << true << "s3cret";
        QTest::newRow("empty") << true << "";
        QTest::newRow("cancelled") << false << "s3cret";
    }
    void passwordIsHiddenAndCancelGivesNothing()
    {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        // An empty password that was accepted is an optional holding an empty string, while Cancel
        // is nullopt. The row "empty" therefore differs from "cancelled", where s3cret is typed
        // and still nothing may come back.
        const std::optional<QString> answer = accept ? std::optional<QString>(typed) : std::nullopt;
        // Starts as the visible mode, so the check for Password passes only if the lambda read it
        // from the box.
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString name;
        QString prompt;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            QVERIFY(dialog);
            // QInputDialog has no accessor for its line edit, so it is looked up among the
            // children.
            auto *box = dialog->findChild<QLineEdit *>();
            QVERIFY(box);
            echo = box->echoMode();
            name = box->accessibleName();
            prompt = dialog->labelText();
            QTest::keyClicks(box, typed);
            accept ? dialog->accept() : dialog->reject();
        });

        QCOMPARE(ui::QtDialogs().password("The server asks for the password of office.", "Password"), answer);
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(name, QString("Password"));
        QCOMPARE(prompt, QString("The server asks for the password of office."));
    }

    // The chooser: the first row current and the list focused, the arrows and End move,
    // Enter or a double-click chooses, Esc and Cancel give -1.
    void chooseGivesTheRowChosen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("chosen");
        QTest::newRow("Enter") << "Enter" << 0;
        QTest::newRow("Down, Enter") << "Down Enter" << 1;
        // Rows count from 0: with three rows End goes to 2, Up to 1, and Enter chooses 1.
        QTest::newRow("End, Up, Enter") << "End Up Enter" << 1;
        QTest::newRow("double-click") << "double-click" << 2;
        QTest::newRow("OK") << "Down OK" << 1;
        // Down makes row 1 current first, so the -1 shows that Esc does not give the current row.
        QTest::newRow("Esc") << "Down Esc" << -1;
        QTest::newRow("Cancel") << "Cancel" << -1;
    }
    void chooseGivesTheRowChosen()
    {
        QFETCH(QString, action);
        const ui::Choice choice{"Choose a student", "3 students match.", "Matching students",
                                {"Student number", "Chinese name", "Class"},
                                {{"A0800001", "王小明", "101"}, {"A0800002", "陳大文", "102"}, {"A0800003", "林小明", ""}}};
        QStringList seen;
        bool buddyIsList = false;
        bool listFocused = false;
        bool leftOpen = false;
        ModalAnswerer answering([&](QWidget *modal) {
            auto *dialog = qobject_cast<ui::ChoiceDialog *>(modal);
            // With another kind of dialog, rejecting it lets choose() return, and the test then
            // fails on the empty `seen` instead of waiting in the dialog.
            if (!dialog) {
                qobject_cast<QDialog *>(modal)->reject();
                return;
            }
            QTreeWidget *list = dialog->list();
            const QTreeWidgetItem *heading = list->headerItem();
            // The order here must match the list compared after the call: title, note, accessible
            // name, headings joined by bars, the name in the current row, row count.
            seen << dialog->windowTitle() << dialog->findChild<QLabel *>("choiceNote")->text()
                 << list->accessibleName() << heading->text(0) + "|" + heading->text(1) + "|" + heading->text(2)
                 << list->currentItem()->text(1) << QString::number(list->topLevelItemCount());
            buddyIsList = dialog->findChild<QLabel *>("choiceNote")->buddy() == list;
            listFocused = dialog->focusWidget() == list;
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // The steps are split at spaces and sent in order, so "Down Enter" moves to row 1 and
            // then chooses it. A step's name must match a branch below exactly, or nothing is sent
            // for it.
            for (const QString &step : action.split(' ')) {
                if (step == "Enter")
                    QTest::keyClick(list, Qt::Key_Return);
                else if (step == "Down")
                    QTest::keyClick(list, Qt::Key_Down);
                else if (step == "Up")
                    QTest::keyClick(list, Qt::Key_Up);
                else if (step == "End")
                    QTest::keyClick(list, Qt::Key_End);
                else if (step == "Esc")
                    QTest::keyClick(list, Qt::Key_Escape);
                else if (step == "OK")
                    buttons->button(QDialogButtonBox::Ok)->click();
                else if (step == "Cancel")
                    buttons->button(QDialogButtonBox::Cancel)->click();
                else if (step == "double-click") {
                    // visualItemRect() answers in the viewport's coordinates, so the mouse events
                    // go to the viewport and not to the list. Item 2 is the last of the three
                    // rows, hence the expected 2.
                    const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                }
            }
            // If the steps did not close the dialog, it is rejected here so that choose() can
            // return, and the flag makes the test fail afterwards. Without it a row expecting -1
            // could pass through this reject.
            leftOpen = dialog->isVisible();
            if (leftOpen)
                dialog->reject();
        });

        QWidget owner;
        owner.show();
        // The application has an active window of its own before the chooser opens and takes the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        const int chosen = ui::QtDialogs().choose(choice);

        QVERIFY(!leftOpen);
        // QTEST compares with the "chosen" column of the current data row, so that column needs no
        // QFETCH.
        QTEST(chosen, "chosen");
        QCOMPARE(seen, QStringList({"Choose a student", "3 students match.", "Matching students",
                                    "Student number|Chinese name|Class", "王小明", "3"}));
        QVERIFY(buddyIsList);
        QVERIFY(listFocused);
    }

    // A heading's click sorts the chooser by that column, numbers and dates as such, a
    // second click the other way; the row chosen is still the one the caller listed,
    // and the line under the list counts the rows.
    void chooserSortsByTheHeadingClicked_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<int>("chosen");
        // The caller lists 10, 9, 100 as rows 0, 1, 2. Sorted as numbers, 9 comes first and is the
        // caller's row 1; sorted as text, 10 would come before 9.
        QTest::newRow("numbers") << 0 << 1 << QStringList{"9", "10", "100"} << 1;
        // The second click reverses the order, so 100 is on top, which is the caller's row 2.
        QTest::newRow("numbers, descending") << 0 << 2 << QStringList{"100", "10", "9"} << 2;
        QTest::newRow("dates") << 1 << 1 << QStringList{"2023-12-31", "2024-01-15", "2024-02-01"} << 1;
        // Letter case must not count: by character code the capital B would come before a. The top
        // row, a, is the caller's row 2.
        QTest::newRow("text") << 2 << 1 << QStringList{"a", "B", "c"} << 2;
    }
    void chooserSortsByTheHeadingClicked()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        const ui::Choice choice{"Choose a registration", "3 registrations.", "Registrations",
                                {"Number", "Date", "Note"},
                                {{"10", "2024-02-01", "c"}, {"9", "2023-12-31", "B"}, {"100", "2024-01-15", "a"}}};
        // Shown with show() and not exec(), so the test keeps control and can click the headings
        // directly.
        ui::ChoiceDialog dialog(choice);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidget *list = dialog.list();
        QHeaderView *header = list->header();
        // Each click lands 4 pixels inside the left edge of the column's heading, at half the
        // header's height. The position is asked for again each time, in case the columns have
        // moved or changed width.
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
        QStringList shown;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            shown << list->topLevelItem(row)->text(column);
        QTEST(shown, "sorted");
        // The top row after sorting is made current, and chosenRow() must turn it back into its
        // index in the caller's list.
        list->setCurrentItem(list->topLevelItem(0));
        QTEST(dialog.chosenRow(), "chosen");
        auto *count = dialog.findChild<QLabel *>("rowCount");
        QVERIFY(count);
        // Looks only for the number of rows, so the wording around it may change.
        QVERIFY2(count->text().contains('3'), qPrintable(count->text()));
        QVERIFY(!count->accessibleName().isEmpty());
    }

    void installReplacesAndRestores()
    {
        ui::Dialogs *qt = &ui::Dialogs::instance();
        QVERIFY(dynamic_cast<ui::QtDialogs *>(qt));
        {
            // The inner block ends the life of the scripted dialogs, and the check after it shows
            // that the Qt dialogs are back.
            ScopedScriptedDialogs scripted;
            QCOMPARE(&ui::Dialogs::instance(), &*scripted);
            ui::Dialogs::instance().beep();
            QCOMPARE(scripted->beeps(), 1);
        }
        QVERIFY(dynamic_cast<ui::QtDialogs *>(&ui::Dialogs::instance()));

        // install() hands the replaced instance to the caller, who owns it from then on;
        // `previous` keeps it alive until the test ends.
        std::unique_ptr<ui::Dialogs> previous = ui::Dialogs::install(std::make_unique<ScriptedDialogs>());
        QVERIFY(dynamic_cast<ui::QtDialogs *>(previous.get()));
        // Installing null gives back the scripted instance, and instance() must then be Qt dialogs
        // again, although `previous` has not been put back.
        std::unique_ptr<ui::Dialogs> scripted = ui::Dialogs::install(nullptr);
        QVERIFY(dynamic_cast<ScriptedDialogs *>(scripted.get()));
        QVERIFY(dynamic_cast<ui::QtDialogs *>(&ui::Dialogs::instance()));
    }
};

} // namespace

// The class sits in an unnamed namespace, so this factory is how main() gets one.
std::unique_ptr<QObject> makeDialogsTest()
{
    return std::make_unique<DialogsTest>();
}

#include "tst_dialogs.moc"
