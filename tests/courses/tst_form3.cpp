/*
 * Drives the course editor window, courses::Form3, as a clerk would: tests fill a throwaway
 * database, open the window over it, click, type and press command buttons, then compare the grid,
 * the box, the dialogs and the stored rows. The Editor class joins the window, its grid and its
 * text box to the shared fixture, which also supplies scripted dialogs. Answers to those dialogs
 * have to be queued before the command that asks for them. Stored rows are read through TestDb on
 * a separate connection, so a check sees what reached the database, not what the window still
 * holds. Slots ending in _data fill the table of cases for the slot of the same name.
 */
#include "editorfixture.h"
#include "flexgrid.h"
#include "form3.h"
#include "gridediting.h"
#include "query.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <memory>

namespace {

using Icon = ui::Dialogs::Icon;
// The literal is split after \x8C because a hex escape takes every hex digit that follows, and the
// c of "cann't" is one. Joined, the last byte and that letter would be read as a single escape too
// large for a char.
const QString kAddRefused = QString::fromUtf8(" On add function\xEF\xBC\x8C" "cann't select old data");
const QString kModifyRefused = QString::fromUtf8("On modify function\xEF\xBC\x8C" "cann't select new data");

// Pads with zeros to four characters, so 45 becomes "0045" and text order equals number order.
// Numbers above 9999 come out longer, since rightJustified() does not truncate here, and would
// break the rule that sub_no has exactly four characters.
QString courseNo(int i)
{
    return QString::number(i).rightJustified(4, QLatin1Char('0'));
}

// Course i gets number i, the name "Course i" and credit "3". Because the grid lists courses by
// number and row 0 is the heading, course i stands in grid row i and the first blank row is count
// + 1; the row numbers in the tests below rest on this.
void addCourses(TestDb &db, int count)
{
    for (int i = 1; i <= count; ++i)
        db.addCourse(courseNo(i), QStringLiteral("Course %1").arg(i), QStringLiteral("3"));
}

// The course numbers as stored, in text order. The list covers the whole table, so comparing it
// shows both a row that is missing and one that should not be there.
QStringList storedNumbers(const TestDb &db)
{
    QStringList numbers;
    for (const QVariantList &row : db.read("SELECT sub_no FROM course ORDER BY sub_no"))
        numbers << row.at(0).toString();
    return numbers;
}

} // namespace

using Command = ui::Command;

// The course editor opened over a test database, with its grid and box.
class Editor : public EditorFixture {
public:
    // The database has to be set before the form is opened, because the form loads its catalogue
    // while it opens. A test that needs rows in that first load must therefore add them before it
    // constructs the Editor.
    explicit Editor(TestDb &db, bool readOnly = false)
    {
        useDatabase(db, readOnly);
        form = open<courses::Form3>();
    }

    ui::FlexGrid *grid() const { return child<ui::FlexGrid>("MSFlexGrid1"); }
    QLineEdit *box() const { return child<QLineEdit>("Text1"); }

    // Grid row 0 is the heading; grid row r is the view's row r - 1.
    QModelIndex index(int row, int col) const { return grid()->model()->index(row - 1, col); }
    // The two-argument forms hide the fixture's versions of the same name, so the call has to be
    // qualified with EditorFixture; without that it would find only this overload and not compile.
    void clickCell(int row, int col) const { EditorFixture::clickCell(grid(), row, col); }
    void drag(int fromRow, int toRow) const { EditorFixture::drag(grid(), fromRow, toRow); }
    // Clicks the cell, replaces the box's text by typing, as the user would.
    void typeInto(int row, int col, const QString &text) const
    {
        // The click opens the box only where the current mode allows it: on a blank row in Add, on
        // a course in Modify. On any other row the wait for the focus below runs out and the test
        // is marked as failed.
        clickCell(row, col);
        QTRY_VERIFY(box()->hasFocus());
        // The old text is removed with a key of its own and not merely typed over: with an empty
        // text keyClicks() sends nothing, and the cell would keep its value.
        // modifyWritesOnlyMarkedRows() empties a course number this way.
        box()->selectAll();
        QTest::keyClick(box(), Qt::Key_Delete);
        QTest::keyClicks(box(), text);
    }
    // Enter in the box moves on to the next cell. Pending events are handled before returning, so
    // that the caller can look at the grid's new row and column at once.
    void enter() const
    {
        QTest::keyClick(box(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Takes grid rows with the heading as row 0, unlike index(), which has to subtract one for the
    // model. Both accept the same row number from a test.
    QString cell(int row, int col) const { return grid()->TextMatrix(row, col); }

    // Becomes null by itself when the form is destroyed, which is how endEnablesMainWindow() sees
    // that End really got rid of the window. A plain pointer would dangle there.
    QPointer<courses::Form3> form;
};

// Qt Test runs the private slots as tests; where a slot has a _data partner, that one runs first
// and the test is then called once for each row it added. The class has no data members: a test
// builds its own database and window, so no stored row or edit carries over to the next.
class TestForm3 : public QObject {
    Q_OBJECT
private slots:
    void loadFillsGridWithNulls();
    void loadOfEmptyCatalogue();
    void clickRefusalsByMode_data();
    void clickRefusalsByMode();
    void scrollHidesBoxAndKeepsText();
    void enterMovesAndWraps_data();
    void enterMovesAndWraps();
    void addWrapKeepsTypedRows_data();
    void addWrapKeepsTypedRows();
    void findScrollsToCourse_data();
    void findScrollsToCourse();
    void findByName_data();
    void findByName();
    void dragDeletesRange_data();
    void dragDeletesRange();
    void deleteOfCoursesInUse_data();
    void deleteOfCoursesInUse();
    void saveAddStoresRowsAsTyped();
    void saveAddRefusedRowStoresNone_data();
    void saveAddRefusedRowStoresNone();
    void modifyWritesOnlyMarkedRows();
    void modifyByKeyboardOnly();
    void cancelRestoresScrollPosition();
    void largeCatalogueFullyShownAndEditable();
    void refusedWriteLosesNothing_data();
    void refusedWriteLosesNothing();
    void rowChangedByAnotherClerk_data();
    void rowChangedByAnotherClerk();
    void saveOfALargeCatalogueWritesOnlyTheRowsShown();
    void failedLoadLeavesNoOtherRecordset();
    void endEnablesMainWindow();
};

void TestForm3::loadFillsGridWithNulls()
{
    // The courses go in out of order, so the order found in the grid must come from the load and
    // not from the order of insertion. One has no name and another no credit, to tell a null from
    // an empty text further down.
    TestDb db;
    db.addCourse("0002", QVariant(), "2");
    db.addCourse("0001", "Chinese \"Literature\"", "3");
    db.addCourse("0003", "Art", QVariant());
    Editor e(db);

    QCOMPARE(e.form->windowTitle(), QStringLiteral("Course Input"));
    QCOMPARE(e.grid()->Rows(), 150);
    QCOMPARE(e.grid()->Cols(), 3);
    QCOMPARE(e.cell(0, 0), QStringLiteral("  SUBJECT_NO  "));
    QCOMPARE(e.cell(0, 1), QStringLiteral("                   SUBJECT_NAME "));
    QCOMPARE(e.cell(0, 2), QStringLiteral("          CREDIT"));
    const QStringList captions{"Find   &F", "Add   &A",   "Modify &M", "Delete  &D",
                               "Sav e  &S", "Cancel  &C", "End    &E"};
    for (int n = 1; n <= 7; ++n)
        QCOMPARE(e.child<QPushButton>(QStringLiteral("Command%1").arg(n))->text(), captions.at(n - 1));

    // In course-number order, nulls shown empty and mirrored as nulls.
    QCOMPARE(e.cell(1, 0), QStringLiteral("0001"));
    QCOMPARE(e.cell(1, 1), QStringLiteral("Chinese \"Literature\""));
    QCOMPARE(e.cell(2, 0), QStringLiteral("0002"));
    QCOMPARE(e.cell(2, 1), QString());
    // The grid's text is empty for a null and for an untouched cell alike, so only CellData() can
    // tell them apart: the missing name in row 2 is null, while row 4, past the last course, holds
    // a value that is empty but not null.
    QVERIFY(e.form->gridEditing().CellData(2, 1).isNull());
    QCOMPARE(e.form->gridEditing().CellData(2, 2).toString(), QStringLiteral("2"));
    QCOMPARE(e.cell(3, 2), QString());
    QVERIFY(e.form->gridEditing().CellData(3, 2).isNull());
    QCOMPARE(e.cell(4, 0), QString());
    QVERIFY(!e.form->gridEditing().CellData(4, 0).isNull());

    QVERIFY(e.box()->isHidden());
    QCOMPARE(e.enabled(), states::browsingNoMoves);
    QVERIFY(e.dialogs->calls.isEmpty());
}

void TestForm3::loadOfEmptyCatalogue()
{
    TestDb db;
    Editor e(db);

    // An empty table is reported with one message and is not an error: the headings are still
    // drawn, and the Add below works from this state.
    QCOMPARE(e.dialogs->messages(), QStringList{"No any student_data now"});
    QCOMPARE(e.dialogs->calls.at(0).icon, Icon::Exclamation);
    QCOMPARE(e.dialogs->calls.at(0).title, QString());
    QCOMPARE(e.cell(0, 0), QStringLiteral("  SUBJECT_NO  "));
    QCOMPARE(e.cell(1, 0), QString());
    QCOMPARE(e.enabled(), states::empty);

    // The first course goes into row 1.
    e.press(Command::Add);
    QTRY_VERIFY(e.box()->hasFocus());
    QCOMPARE(e.grid()->Row(), 1);
    // Save is pressed with the box still open and no Enter before it, so typed text has to count
    // without Enter. Name and credit are left empty; a course needs only its number to be stored.
    QTest::keyClicks(e.box(), "0001");
    e.press(Command::Save);
    QCOMPARE(storedNumbers(db), QStringList{"0001"});
    QCOMPARE(e.enabled(), states::browsingNoMoves);
}

void TestForm3::clickRefusalsByMode_data()
{
    // With three courses, rows 1 to 3 hold courses and row 4 is the first blank one. Add accepts
    // blank rows only and Modify courses only, so rows 3 and 4 test the border from both sides.
    QTest::addColumn<QList<Command>>("commands");   // none: browsing
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("boxShown");

    const QList<Command> browsing, add{Command::Add}, modify{Command::Modify};
    QTest::newRow("browsing, course row") << browsing << 2 << QString() << false;
    QTest::newRow("browsing, blank row") << browsing << 5 << QString() << false;
    QTest::newRow("add, course row") << add << 3 << kAddRefused << false;
    QTest::newRow("add, blank row") << add << 6 << QString() << true;
    QTest::newRow("modify, blank row") << modify << 4 << kModifyRefused << false;
    QTest::newRow("modify, last course") << modify << 3 << QString() << true;
}

void TestForm3::clickRefusalsByMode()
{
    QFETCH(QList<Command>, commands);
    QFETCH(int, row);
    QFETCH(QString, refusal);
    QFETCH(bool, boxShown);

    TestDb db;
    addCourses(db, 3);
    Editor e(db);
    // Browsing has an empty list of commands, so the loop does nothing and the click meets the
    // window as it was loaded.
    for (const Command role : commands)
        e.press(role);
    // What the command set off is finished first and its dialogs are forgotten, so that the beep
    // and message counted below can come only from the click.
    QCoreApplication::processEvents();
    e.dialogs->clear();

    e.clickCell(row, 1);
    QCOMPARE(e.grid()->Row(), row);
    if (refusal.isEmpty()) {
        QVERIFY(e.dialogs->calls.isEmpty());
    } else {
        QCOMPARE(e.dialogs->beeps(), 1);
        QCOMPARE(e.dialogs->messages(), QStringList{refusal});
        QCOMPARE(e.dialogs->calls.last().icon, Icon::Exclamation);
        QCOMPARE(e.dialogs->calls.last().title, QString());
    }
    // Add opens the box on the first blank row by itself, so a refused click on a course must also
    // hide a box that was already showing, not just fail to open one.
    QCOMPARE(e.box()->isVisible(), boxShown);
    if (boxShown) {
        // The box's geometry is in its parent's coordinates and the cell's rectangle in the
        // viewport's, so the cell's centre is mapped to the form before the two are compared.
        // Testing the centre alone leaves room for a box slightly larger or smaller than the cell.
        const QRect cell = e.grid()->visualRect(e.index(row, 1));
        QVERIFY(e.box()->geometry().contains(e.grid()->viewport()->mapTo(e.form.data(), cell.center())));
        QCOMPARE(e.box()->text(), e.cell(row, 1));
    }
}

void TestForm3::scrollHidesBoxAndKeepsText()
{
    TestDb db;
    addCourses(db, 40);
    Editor e(db);
    e.press(Command::Modify);
    // No Enter follows: the text is expected in the grid cell while the box is still open, which
    // is why hiding the box by a scroll can lose nothing.
    e.typeInto(2, 1, "Algebra");
    QCOMPARE(e.cell(2, 1), QStringLiteral("Algebra"));
    QVERIFY(e.box()->isVisible());

    // The box lies over one cell and does not move with the rows, so after a scroll it would cover
    // a different course. It is hidden instead, and the next click opens it again with the clicked
    // cell's own text, here the credit "3".
    e.grid()->verticalScrollBar()->setValue(e.grid()->verticalScrollBar()->value() + 5);
    QCoreApplication::processEvents();
    QVERIFY(e.box()->isHidden());
    QCOMPARE(e.cell(2, 1), QStringLiteral("Algebra"));

    e.clickCell(10, 2);
    QVERIFY(e.box()->isVisible());
    QCOMPARE(e.box()->text(), QStringLiteral("3"));
}

void TestForm3::enterMovesAndWraps_data()
{
    // Enter goes one column to the right, and from the last column (2) to column 0 of the next
    // row. Past the end it wraps: Modify goes from the last course back to row 1, Add from the
    // grid's last row to the first blank row, 6 with five courses.
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("row");       // -1: the grid's last row
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<int>("topRow");    // expected TopRow after a wrap, else 0

    // Five courses: rows 1..5, the first blank row is 6.
    QTest::newRow("add, right") << Command::Add << 6 << 0 << 6 << 1 << 0;
    QTest::newRow("add, last column to next row") << Command::Add << 8 << 2 << 9 << 0 << 0;
    QTest::newRow("add, last row wraps to first blank row") << Command::Add << -1 << 2 << 6 << 0 << 6;
    QTest::newRow("modify, right") << Command::Modify << 2 << 1 << 2 << 2 << 0;
    QTest::newRow("modify, last column to next row") << Command::Modify << 1 << 2 << 2 << 0 << 0;
    QTest::newRow("modify, last course wraps to row 1") << Command::Modify << 5 << 2 << 1 << 0 << 1;
}

void TestForm3::enterMovesAndWraps()
{
    QFETCH(Command, command);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    QFETCH(int, topRow);

    TestDb db;
    addCourses(db, 5);
    Editor e(db);
    e.press(command);
    // The last row is known only once the grid exists. Rows() counts the heading, so a grid of 150
    // rows ends at row 149.
    if (row < 0)
        row = e.grid()->Rows() - 1;
    e.clickCell(row, col);
    QTRY_VERIFY(e.box()->hasFocus());
    const QString before = e.box()->text();

    e.enter();
    QCOMPARE(e.grid()->Row(), toRow);
    QCOMPARE(e.grid()->Col(), toCol);
    // Zero means that the scroll position is not checked, as a step to a neighbouring cell
    // promises nothing about it. After a wrap the target row has to be the top one.
    if (topRow)
        QCOMPARE(e.grid()->TopRow(), topRow);
    QTRY_VERIFY(e.box()->hasFocus());
    QVERIFY(e.box()->isVisible());
    QCOMPARE(e.box()->text(), e.cell(toRow, toCol));
    QCOMPARE(e.cell(row, col), before);   // the Enter key typed nothing
    QVERIFY(e.dialogs->calls.isEmpty());
}

void TestForm3::addWrapKeepsTypedRows_data()
{
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("paste");
    // 200 courses: one blank row, the last; 146: three blank rows before the grid's end.
    QTest::newRow("one blank row") << 200 << 2 << false;
    QTest::newRow("three blank rows, four typed") << 146 << 4 << false;
    QTest::newRow("three blank rows, numbers pasted") << 146 << 4 << true;
}

// Enter past the last row wraps to a blank row this Add has not typed in; when there is
// none the grid grows one. Every row typed is stored, none replaced by the next.
void TestForm3::addWrapKeepsTypedRows()
{
    QFETCH(int, courses);
    QFETCH(int, typed);
    QFETCH(bool, paste);
    TestDb db;
    // One transaction around the inserts, so that up to 200 courses cost one commit and not one
    // each.
    db.exec("BEGIN");
    addCourses(db, courses);
    db.exec("COMMIT");
    Editor e(db);
    QVERIFY(e.press(Command::Add));
    QTRY_VERIFY(e.box()->hasFocus());
    QStringList numbers;
    for (int i = 0; i < typed; ++i) {
        // Gives N000, N001 and so on: four characters, as sub_no requires, and sorted after the
        // numbers made of digits. The typed courses therefore come last in storedNumbers(), in the
        // order they were typed.
        numbers << QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
        // The rows typed must follow one another without a gap. With 146 courses the blank rows
        // are 147, 148 and 149, so the fourth course (i = 3) is expected in row 146 + 1 + 3 = 150,
        // which exists only if the grid has grown.
        QCOMPARE(e.grid()->Row(), courses + 1 + i);
        QCOMPARE(e.box()->text(), QString());   // a blank row, never one typed before
        // Pasted text reaches the box without key presses, so a row has to count as typed in
        // because its text changed, not because a key was struck. Otherwise the wrap could offer
        // the same row again.
        if (paste) {
            QGuiApplication::clipboard()->setText(numbers.last());
            e.box()->paste();
        } else {
            QTest::keyClicks(e.box(), numbers.last());
        }
        // Three Enters per course: two step through name and credit, the third leaves the last
        // column for the next blank row, where the next turn of the loop starts.
        e.enter();
        QTest::keyClicks(e.box(), "Name");
        e.enter();
        QTest::keyClicks(e.box(), "1");
        e.enter();
        QTRY_VERIFY(e.box()->hasFocus());
    }
    QVERIFY(e.press(Command::Save));

    QCOMPARE(e.dialogs->messages(), QStringList());
    QCOMPARE(storedNumbers(db).size(), courses + typed);
    QVERIFY(storedNumbers(db).mid(courses) == numbers);
}

void TestForm3::findScrollsToCourse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("topRow");   // 0: the grid stays where it was
    QTest::addColumn<QString>("message");

    QTest::newRow("cancelled") << QString() << 0 << QString();
    QTest::newRow("found") << "0030" << 30 << QString();
    QTest::newRow("not found") << "9999" << 0 << "no the subject number";
    // The quote has to reach the search as part of the text: the answer is then simply not found,
    // where a quote pasted into a statement would end the literal and give a database error
    // instead.
    QTest::newRow("quote is a value") << "00'1" << 0 << "no the subject number";
}

void TestForm3::findScrollsToCourse()
{
    QFETCH(QString, answer);
    QFETCH(int, topRow);
    QFETCH(QString, message);

    TestDb db;
    addCourses(db, 60);
    Editor e(db);
    // Puts the current cell on course 0003, away from the top row, so that the checks below can
    // tell scrolling apart from moving the current cell.
    e.clickCell(3, 1);
    e.grid()->setTopRow(1);
    e.dialogs->inputAnswers.enqueue(answer);

    e.press(Command::Find);
    QCOMPARE(e.dialogs->calls.at(0).kind, QStringLiteral("input"));
    QCOMPARE(e.dialogs->calls.at(0).text, QStringLiteral("Please input subject_no(4 code)"));
    QCOMPARE(e.dialogs->calls.at(0).title, QStringLiteral("Search sub_no"));
    // The suggested number is 0001 although the current cell is on course 0003: the suggestion
    // does not follow the current cell.
    QCOMPARE(e.dialogs->calls.at(0).preset, QStringLiteral("0001"));
    QCOMPARE(e.grid()->TopRow(), topRow ? topRow : 1);
    QCOMPARE(e.dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(e.grid()->Row(), 3);   // the current cell does not move
    QVERIFY(e.box()->isHidden());
}

// Find takes part of a course's name (or number) as well: one match scrolls there at
// once, several open the chooser, and a text matching nothing is the designed message.
void TestForm3::findByName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("chosen");    // the chooser's answer
    QTest::addColumn<int>("offered");   // the rows the chooser lists; 0: no chooser
    QTest::addColumn<int>("topRow");    // 0: the grid stays where it was
    QTest::addColumn<QString>("message");

    // The answer is in small letters and the stored name is "Course 45", so the match must ignore
    // case. It is the only such name among 60 courses, hence no chooser.
    QTest::newRow("one match") << "course 45" << 0 << 0 << 45 << QString();
    // "Course 5" is part of "Course 5" and of "Course 50" to "Course 59", 1 + 10 = 11 names. The
    // chooser's answer counts from 0, so 1 is the second line, Course 50, and the grid scrolls to
    // row 50.
    QTest::newRow("several, the second chosen") << "Course 5" << 1 << 11 << 50 << QString();
    QTest::newRow("several, cancelled") << "Course 5" << -1 << 11 << 0 << QString();
    QTest::newRow("nothing") << "History" << 0 << 0 << 0 << "no the subject number";
}

void TestForm3::findByName()
{
    QFETCH(QString, answer);
    QFETCH(int, chosen);
    QFETCH(int, offered);
    QFETCH(int, topRow);
    QFETCH(QString, message);

    TestDb db;
    addCourses(db, 60);
    Editor e(db);
    e.grid()->setTopRow(1);
    e.dialogs->inputAnswers.enqueue(answer);
    // Queued in every case, also where no chooser should open. There the answer is simply left
    // over, and the count of choices below shows that nobody asked for it.
    e.dialogs->chooseAnswers << chosen;

    e.press(Command::Find);
    QCOMPARE(e.dialogs->choices.size(), offered ? 1 : 0);
    if (offered)
        QCOMPARE(e.dialogs->choices.first().rows.size(), offered);
    QCOMPARE(e.grid()->TopRow(), topRow ? topRow : 1);
    QCOMPARE(e.dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestForm3::dragDeletesRange_data()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow");   // equal to fromRow: a plain click
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");

    const QStringList all{"0001", "0002", "0003", "0004", "0005", "0006"};
    QTest::newRow("downwards") << 2 << 4 << true << QStringList{"0001", "0005", "0006"};
    QTest::newRow("upwards") << 4 << 2 << true << QStringList{"0001", "0005", "0006"};
    // Six courses, so of rows 5 to 9 only 5 and 6 hold one; the blank rows in the range are passed
    // over without a message.
    QTest::newRow("into blank rows") << 5 << 9 << true << QStringList{"0001", "0002", "0003", "0004"};
    // A click selects no range. The question is still asked and answered Yes, yet nothing may be
    // deleted.
    QTest::newRow("plain click") << 3 << 3 << true << all;
    QTest::newRow("answered no") << 2 << 4 << false << all;
}

void TestForm3::dragDeletesRange()
{
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    QFETCH(bool, yes);
    QFETCH(QStringList, left);

    TestDb db;
    addCourses(db, 6);
    Editor e(db);
    // A drag that ends where it began would be a different gesture from a click, so the plain
    // click is sent as one.
    if (fromRow == toRow)
        e.clickCell(fromRow, 0);
    else
        e.drag(fromRow, toRow);
    e.dialogs->yesNoAnswers.enqueue(yes);

    e.press(Command::Delete);
    QCOMPARE(e.dialogs->calls.at(0).kind, QStringLiteral("askYesNo"));
    QCOMPARE(e.dialogs->calls.at(0).text, QStringLiteral("Are you sure delete the record?"));
    QCOMPARE(e.dialogs->calls.at(0).title, QStringLiteral("Delete record"));
    QCOMPARE(e.dialogs->calls.size(), 1);
    QCOMPARE(storedNumbers(db), left);
    // The grid must close the gap: the remaining courses stand from row 1 on without holes, and
    // the row after the last of them is blank.
    for (int r = 1; r <= left.size(); ++r)
        QCOMPARE(e.cell(r, 0), left.at(r - 1));
    QCOMPARE(e.cell(left.size() + 1, 0), QString());
}

void TestForm3::deleteOfCoursesInUse_data()
{
    QTest::addColumn<int>("fromRow");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<QList<bool>>("answers");   // the designed question's, then ours
    QTest::addColumn<QString>("question");      // how ours starts; empty: not asked
    QTest::addColumn<QStringList>("left");

    // Courses 0003 and 0004 are selected, 0001 and 0002 not; a plain click deletes nothing.
    const QStringList all{"0001", "0002", "0003", "0004"};
    // 0003 is selected by both registrations and 0004 by one of them, so the question counts two
    // selections for 0003 alone and 2 + 1 = 3 for both courses. It counts selections, not
    // registrations.
    const QString one = "Course 0003 is selected in 2 registration";
    const QString both = "Courses 0003, 0004 are selected 3 time";
    QTest::newRow("not in use") << 1 << 2 << QList<bool>{true} << QString() << QStringList{"0003", "0004"};
    QTest::newRow("one in use, yes") << 2 << 3 << QList<bool>{true, true} << one << QStringList{"0001", "0004"};
    QTest::newRow("one in use, no") << 2 << 3 << QList<bool>{true, false} << one << all;
    QTest::newRow("designed question no") << 2 << 3 << QList<bool>{false} << QString() << all;
    QTest::newRow("two in use, yes") << 1 << 4 << QList<bool>{true, true} << both << QStringList{};
    QTest::newRow("two in use, no") << 4 << 1 << QList<bool>{true, false} << both << all;
}

// After the designed question, courses that registrations select, whose selections
// would vanish from every view and from the class lists, are deleted only if the
// clerk, told how many selections there are, says Yes again; No is the default and
// deletes nothing. Undo brings the deleted courses back.
void TestForm3::deleteOfCoursesInUse()
{
    QFETCH(int, fromRow);
    QFETCH(int, toRow);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, question);
    QFETCH(QStringList, left);

    TestDb db;
    addCourses(db, 4);
    db.addRegistration("200103010001", "A0800001", "2001/03/01", {"0003", "0004"});
    db.addRegistration("200103010002", "A0800002", "2001/03/01", {"0003"});
    Editor e(db);
    e.drag(fromRow, toRow);
    for (const bool answer : answers)
        e.dialogs->yesNoAnswers.enqueue(answer);
    e.press(Command::Delete);

    // One dialog when only the designed question was asked, two when the question about selections
    // followed. Nothing else may appear, not even a message that the courses were deleted.
    QCOMPARE(e.dialogs->calls.size(), question.isEmpty() ? 1 : 2);
    QCOMPARE(e.dialogs->calls.first().text, QStringLiteral("Are you sure delete the record?"));
    if (!question.isEmpty()) {
        const ScriptedDialogs::Call asked = e.dialogs->calls.last();
        QCOMPARE(asked.kind, QStringLiteral("askYesNo"));
        QVERIFY(asked.defaultNo);
        QCOMPARE(asked.title, QStringLiteral("Delete record"));
        QVERIFY2(asked.text.startsWith(question), qPrintable(asked.text));
        QVERIFY2(asked.text.contains("hides those selections from every list and from the class lists."),
                 qPrintable(asked.text));
    }
    QCOMPARE(storedNumbers(db), left);
    for (int r = 1; r <= left.size(); ++r)
        QCOMPARE(e.cell(r, 0), left.at(r - 1));
    // The three selections stay in the table even when their courses are gone. Because they are
    // kept, bringing back the courses is enough to make the registrations whole again.
    QCOMPARE(db.scalar("SELECT count(*) FROM select_son").toInt(), 3);
    if (left.size() == 4)
        return;
    // A single undo is expected to restore all the deleted courses, up to four of them, so the
    // whole Delete has to be recorded as one change and not course by course.
    undoNewestChange(db);
    QCOMPARE(storedNumbers(db), (QStringList{"0001", "0002", "0003", "0004"}));
}

void TestForm3::saveAddStoresRowsAsTyped()
{
    TestDb db;
    addCourses(db, 2);
    Editor e(db);

    e.press(Command::Add);
    QTRY_VERIFY(e.box()->hasFocus());
    QCOMPARE(e.grid()->Row(), 3);
    QCOMPARE(e.enabled(), states::editing);
    // Three values to a row, walked by Enter: the value at position n goes into row 3 + n / 3,
    // column n % 3. The number 0050 is typed after 0100 on purpose of order: it must come first
    // once the rows are stored and shown again.
    const QStringList typed{"0100", "O'Neil \"Physics\"", "4",    // quotes kept as typed
                            "0050", "",                 "2",     // empty name: null
                            "",     "Nameless",         "1"};    // no number: not stored
    for (const QString &text : typed) {
        // For an empty text nothing is typed and Enter just moves on, which leaves the cell blank.
        QTest::keyClicks(e.box(), text);
        e.enter();
    }
    e.press(Command::Save);

    QVERIFY(e.dialogs->calls.isEmpty());
    const QList<QVariantList> rows = db.read("SELECT sub_no, sub_name, credit FROM course ORDER BY sub_no");
    // Two courses from before and two of the three typed rows; the one without a number is left
    // out silently and does not stop the others.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(2).at(0).toString(), QStringLiteral("0050"));
    QVERIFY(rows.at(2).at(1).isNull());
    QCOMPARE(rows.at(2).at(2).toString(), QStringLiteral("2"));
    QCOMPARE(rows.at(3), (QVariantList{"0100", "O'Neil \"Physics\"", "4"}));
    QCOMPARE(e.cell(3, 0), QStringLiteral("0050"));
    QCOMPARE(e.cell(4, 0), QStringLiteral("0100"));
    QCOMPARE(e.cell(5, 1), QString());   // the nameless row is gone
    QVERIFY(e.box()->isHidden());
    QCOMPARE(e.mode(), ui::Mode::Browsing);
    QCOMPARE(e.enabled(), states::browsingNoMoves);
}

void TestForm3::saveAddRefusedRowStoresNone_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("reason");

    // The message has two parts: a sentence in the clerk's terms and, below it, the engine's own
    // description, whose wording depends on the engine in use.
    QTest::newRow("number exists")
        << "0001" << "3"
        << "The course number 0001 is already used.\n"
               + TestDb::byEngine("UNIQUE constraint failed: course.sub_no",
                                  "duplicate key value violates unique constraint \"course_sub_no_key\"");
    QTest::newRow("number too long") << "00011" << "3" << "sub_no must be exactly 4 characters";
    QTest::newRow("credit too long") << "0011" << "12" << "credit must be 1 character";
}

void TestForm3::saveAddRefusedRowStoresNone()
{
    QFETCH(QString, number);
    QFETCH(QString, credit);
    QFETCH(QString, reason);

    TestDb db;
    addCourses(db, 2);
    Editor e(db);
    e.press(Command::Add);
    QTRY_VERIFY(e.box()->hasFocus());
    // The first row is good and the second is refused, so the good one has already had its turn
    // when the save fails. It must not stay behind in the table: a Save stores all its rows or
    // none.
    for (const QString &text : {QStringLiteral("0007"), QStringLiteral("Good"), QStringLiteral("2"), number,
                                QStringLiteral("Bad"), credit}) {
        QTest::keyClicks(e.box(), text);
        e.enter();
    }
    e.press(Command::Save);

    QCOMPARE(e.dialogs->messages().size(), 1);
    QVERIFY2(e.dialogs->messages().at(0).contains(reason), qPrintable(e.dialogs->messages().at(0)));
    QCOMPARE(storedNumbers(db), (QStringList{"0001", "0002"}));
    // The window stays in Add with both rows as typed, because a refused save must leave the clerk
    // something to correct. Only the box is hidden, so typeInto() below has to click a cell to get
    // it back.
    QCOMPARE(e.mode(), ui::Mode::Adding);
    QCOMPARE(e.enabled(), states::editing);
    QVERIFY(e.box()->isHidden());
    QCOMPARE(e.cell(3, 0), QStringLiteral("0007"));
    QCOMPARE(e.cell(4, 0), number);
    QCOMPARE(e.cell(4, 2), credit);

    // Corrected, the same edit saves both rows.
    e.typeInto(4, 0, "0008");
    e.typeInto(4, 2, "1");
    e.dialogs->clear();
    e.press(Command::Save);
    QVERIFY(e.dialogs->calls.isEmpty());
    QCOMPARE(storedNumbers(db), (QStringList{"0001", "0002", "0007", "0008"}));
    QCOMPARE(e.mode(), ui::Mode::Browsing);
}

void TestForm3::modifyWritesOnlyMarkedRows()
{
    TestDb db;
    addCourses(db, 4);
    Editor e(db);
    // Changed behind the editor's back: a row the Modify does not touch keeps it.
    db.exec("UPDATE course SET sub_name = 'Elsewhere' WHERE sub_no = '0003'");

    e.press(Command::Modify);
    QVERIFY(e.box()->isHidden());
    // Typing in a row marks it for writing. Rows 2 and 4 are marked and row 3 is not, so the
    // change made to 0003 elsewhere neither is overwritten nor stops the save.
    e.typeInto(2, 1, "Geometry");
    e.typeInto(4, 0, "");            // a marked row without a number is not written
    e.press(Command::Save);

    QVERIFY(e.dialogs->calls.isEmpty());
    const QList<QVariantList> rows = db.read("SELECT sub_no, sub_name FROM course ORDER BY sub_no");
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(1), (QVariantList{"0002", "Geometry"}));
    QCOMPARE(rows.at(2), (QVariantList{"0003", "Elsewhere"}));
    QCOMPARE(rows.at(3), (QVariantList{"0004", "Course 4"}));
    // The grid is read again after a save: it now shows the name changed elsewhere, and 0004 has
    // its number back because the emptied row was not written.
    QCOMPARE(e.cell(3, 1), QStringLiteral("Elsewhere"));
    QCOMPARE(e.cell(4, 0), QStringLiteral("0004"));
    QCOMPARE(e.mode(), ui::Mode::Browsing);
}

// The arrow keys reach a cell and Enter opens the box on it, as a click would.
void TestForm3::modifyByKeyboardOnly()
{
    TestDb db;
    addCourses(db, 4);
    Editor e(db);
    e.press(Command::Modify);
    e.grid()->setFocus(Qt::TabFocusReason);
    // Starts at row 4, column 2. Two steps up and one to the left lead to row 2, column 1, the
    // name of course 0002.
    e.grid()->setRow(4);
    e.grid()->setCol(2);
    QCoreApplication::processEvents();
    QTest::keyClick(e.grid(), Qt::Key_Up);
    QTest::keyClick(e.grid(), Qt::Key_Up);
    QTest::keyClick(e.grid(), Qt::Key_Left);

    // This Enter goes to the grid, not to the box, which is not open yet; enter() would send it to
    // the wrong widget.
    QTest::keyClick(e.grid(), Qt::Key_Return);

    QTRY_VERIFY(e.box()->hasFocus());
    QVERIFY(e.box()->isVisible());
    QCOMPARE(e.box()->text(), QStringLiteral("Course 2"));
    e.box()->selectAll();
    QTest::keyClicks(e.box(), "Geometry");
    e.enter();
    e.press(Command::Save);

    QVERIFY(e.dialogs->calls.isEmpty());
    QCOMPARE(db.read("SELECT sub_name FROM course WHERE sub_no = '0002'"), (QList<QVariantList>{{"Geometry"}}));
}

void TestForm3::cancelRestoresScrollPosition()
{
    TestDb db;
    addCourses(db, 60);
    Editor e(db);
    // A scroll position that Add has to leave: with 60 courses the first blank row is 61, and
    // showing it moves the top row beyond 20. Without that move the check after Cancel would prove
    // nothing.
    e.grid()->setTopRow(20);
    QCOMPARE(e.grid()->TopRow(), 20);

    e.press(Command::Add);
    QTRY_VERIFY(e.box()->hasFocus());
    QCOMPARE(e.grid()->Row(), 61);
    QVERIFY(e.grid()->TopRow() > 20);
    QTest::keyClicks(e.box(), "0099");
    e.press(Command::Cancel);

    QCOMPARE(e.grid()->TopRow(), 20);
    QVERIFY(e.box()->isHidden());
    QCOMPARE(e.cell(61, 0), QString());
    QCOMPARE(storedNumbers(db).size(), 60);
    QCOMPARE(e.enabled(), states::browsingNoMoves);
}

void TestForm3::largeCatalogueFullyShownAndEditable()
{
    TestDb db;
    addCourses(db, 200);
    Editor e(db);

    // The heading, 200 courses and at least one blank row for Add make 202, more than the 150 rows
    // a small catalogue gets.
    QVERIFY(e.grid()->Rows() >= 202);
    QCOMPARE(e.cell(150, 0), QStringLiteral("0150"));
    QCOMPARE(e.cell(200, 0), QStringLiteral("0200"));
    QCOMPARE(e.cell(201, 0), QString());

    // Add opens on the blank row after the last course, never on a course.
    e.press(Command::Add);
    QTRY_VERIFY(e.box()->hasFocus());
    QCOMPARE(e.grid()->Row(), 201);
    for (const char *text : {"0201", "Late course", "2"}) {
        QTest::keyClicks(e.box(), text);
        e.enter();
    }
    e.press(Command::Save);
    QCOMPARE(storedNumbers(db).size(), 201);
    QCOMPARE(e.cell(201, 0), QStringLiteral("0201"));
    QCOMPARE(e.cell(202, 0), QString());

    e.press(Command::Modify);
    e.typeInto(199, 1, "Renamed");
    e.press(Command::Save);
    QCOMPARE(db.scalar("SELECT sub_name FROM course WHERE sub_no = '0199'").toString(), QStringLiteral("Renamed"));

    // Rows 200 and 201 hold courses 0200 and 0201, so 201 courses become 199 and row 200 is blank
    // afterwards.
    e.drag(200, 201);
    e.dialogs->yesNoAnswers.enqueue(true);
    e.press(Command::Delete);
    QCOMPARE(storedNumbers(db).size(), 199);
    QCOMPARE(e.cell(199, 1), QStringLiteral("Renamed"));
    QCOMPARE(e.cell(200, 0), QString());

    // The same range again, now partly past the shrunken grid's end: nothing to delete.
    e.dialogs->yesNoAnswers.enqueue(true);
    e.press(Command::Delete);
    QCOMPARE(storedNumbers(db).size(), 199);
    QVERIFY(e.dialogs->messages().isEmpty());
}

void TestForm3::failedLoadLeavesNoOtherRecordset()
{
    TestDb db;
    // A row in another table, as a witness: it must read the same after the failed load and the
    // failed Save.
    db.addStudent("A0800001", "Student");
    EditorFixture e;
    // Editor is not used here because it sets the database and opens the form in one go, and the
    // table has to be dropped between the two so that the load itself fails.
    e.useDatabase(db);
    db.exec("DROP TABLE course");
    auto *form = e.open<courses::Form3>();
    QCOMPARE(e.dialogs->messages().size(), 1);
    QVERIFY2(e.dialogs->messages().at(0).contains("course"), qPrintable(e.dialogs->messages().at(0)));
    // After a failed load the form must hold no record set at all. One left over from elsewhere
    // would give the Save below somewhere to write.
    QVERIFY(!form->records());

    // A command now fails through the trap and writes into no other table.
    QVERIFY(e.press(Command::Add));
    auto *box = e.child<QLineEdit>("Text1");
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "0001");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "Name");
    QVERIFY(e.press(Command::Save));
    // The second message comes from the Save; Add and the typing raised none of their own.
    QCOMPARE(e.dialogs->messages().size(), 2);
    QCOMPARE(db.read("SELECT student_no, cname FROM student_data"),
             (QList<QVariantList>{{"A0800001", "Student"}}));

    // Cancel has to come first, as End is not available while an edit is open. Even after a failed
    // load the clerk can thus leave the window and get the main window back.
    QVERIFY(e.press(Command::Cancel));
    QVERIFY(e.press(Command::End));
    QVERIFY(e.mainWindow.isEnabled());
}

void TestForm3::refusedWriteLosesNothing_data()
{
    QTest::addColumn<Command>("command");   // Save of a Modify, or Delete
    QTest::addColumn<bool>("readOnly");      // else another program holds the write lock
    QTest::addColumn<QString>("message");
    const QString locked = "another program is using the database.\n" + TestDb::lockedText();
    const QString readOnly = "the database is read-only.\n";
    // A file is locked whole at the start of the save; the server's lock is met at
    // the first row written.
    QTest::newRow("save, locked")
        << Command::Save << false
        << TestDb::byEngine("The courses were not saved: ", "The course 0001 was not saved: ") + locked;
    QTest::newRow("delete, locked") << Command::Delete << false << "The 2 courses were not deleted: " + locked;
    QTest::newRow("save, read-only")
        << Command::Save << true
        << "The course 0001 was not saved: " + readOnly
               + TestDb::byEngine("attempt to write a readonly database",
                                  "cannot execute UPDATE in a read-only transaction");
    QTest::newRow("delete, read-only")
        << Command::Delete << true
        << "The 2 courses were not deleted: " + readOnly
               + TestDb::byEngine("attempt to write a readonly database",
                                  "cannot execute DELETE in a read-only transaction");
}

void TestForm3::refusedWriteLosesNothing()
{
    QFETCH(Command, command);
    QFETCH(bool, readOnly);
    QFETCH(QString, message);
    TestDb db;
    addCourses(db, 3);
    Editor e(db, readOnly);
    // Loading and typing are done before the lock is taken, so that the command alone meets it.
    if (command == Command::Save) {
        e.press(Command::Modify);
        e.typeInto(1, 1, "Locked out");
        e.typeInto(2, 1, "Also locked out");
    } else {
        e.drag(1, 2);
        e.dialogs->yesNoAnswers.enqueue(true);
    }

    if (!readOnly)
        db.holdLock();
    e.press(command);
    // Released before the checks, so that neither the reads below nor the second attempt has to
    // wait for the lock.
    if (!readOnly)
        db.releaseLock();

    QCOMPARE(e.dialogs->messages(), QStringList{message});
    QCOMPARE(db.read("SELECT sub_name FROM course ORDER BY sub_no"),
             (QList<QVariantList>{{"Course 1"}, {"Course 2"}, {"Course 3"}}));
    if (command == Command::Save) {
        // A refusal by a lock keeps the edit open with its text, since the same Save can succeed
        // later. A row changed by someone else is handled differently, see
        // rowChangedByAnotherClerk().
        QCOMPARE(e.mode(), ui::Mode::Modifying);
        QCOMPARE(e.cell(1, 1), QStringLiteral("Locked out"));
        QCOMPARE(e.cell(2, 1), QStringLiteral("Also locked out"));
    }
    QCOMPARE(e.cell(1, 0), QStringLiteral("0001"));   // not redrawn, nothing lost
    // The second attempt is only for the lock; a read-only database would refuse it just the same.
    if (readOnly)
        return;

    // Once the lock is gone the same command goes through.
    e.dialogs->clear();
    // Delete asks its question anew on the second attempt, and the first answer has been used up.
    if (command == Command::Delete)
        e.dialogs->yesNoAnswers.enqueue(true);
    e.press(command);
    QVERIFY(e.dialogs->messages().isEmpty());
    if (command == Command::Save)
        QCOMPARE(db.read("SELECT sub_name FROM course ORDER BY sub_no"),
                 (QList<QVariantList>{{"Locked out"}, {"Also locked out"}, {"Course 3"}}));
    else
        QCOMPARE(storedNumbers(db), QStringList{"0003"});
}

void TestForm3::rowChangedByAnotherClerk_data()
{
    QTest::addColumn<Command>("command");   // Save of a Modify of course 0002, or Delete of 0002 and 0003
    QTest::addColumn<QString>("other");     // what another clerk, or program, did to course 0002 meanwhile
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("stored");   // course names after
    // Only the beginning of the message is compared in the test, so text may follow these
    // sentences.
    const QString one = " someone else changed or deleted it after this window read it."
                        " The window now shows what is stored.";
    const QString two = " someone else changed or deleted them after this window read them."
                        " The window now shows what is stored.";
    const QStringList renamed{"Course 1", "Renamed", "Course 3"};
    const QStringList deleted{"Course 1", "Course 3"};
    QTest::newRow("save after update") << Command::Save << "update" << "The course 0002 was not saved:" + one
                                       << renamed;
    QTest::newRow("save after delete") << Command::Save << "delete" << "The course 0002 was not saved:" + one
                                       << deleted;
    // Only 0002 was changed, yet 0003 must survive as well: the two courses are deleted together
    // or not at all.
    QTest::newRow("delete after update") << Command::Delete << "update"
                                         << "The 2 courses were not deleted:" + two << renamed;
    QTest::newRow("save after another program's update") << Command::Save << "program"
                                                         << "The course 0002 was not saved:" + one << renamed;
    QTest::newRow("delete after another program's update") << Command::Delete << "program"
                                                           << "The 2 courses were not deleted:" + two << renamed;
}

// Another clerk, on a connection of their own, changes or deletes a course this grid
// shows, or another program changes it with a plain statement: the grid's Save or Delete writes and deletes nothing, says so, and shows the
// catalogue as stored.
void TestForm3::rowChangedByAnotherClerk()
{
    QFETCH(Command, command);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);
    TestDb db;
    addCourses(db, 3);
    Editor e(db);
    if (command == Command::Save) {
        e.press(Command::Modify);
        // Course 0001 was touched by nobody else and could be written. It is edited too, so that
        // the check for "Course 1" shows the refusal of 0002 taking back the whole Save.
        e.typeInto(1, 1, "Mine 1");
        e.typeInto(2, 1, "Mine 2");
    } else {
        e.drag(2, 3);
        e.dialogs->yesNoAnswers.enqueue(true);
    }
    // The two ways differ in what they know: the clerk writes through a record set as the editors
    // do, the other program sends a plain statement that takes no notice of row versions. The
    // editor has to detect both.
    if (other == "program")
        db.anotherProgramWrites("UPDATE course SET sub_name = 'Renamed' WHERE sub_no = '0002'");
    else
        db.anotherClerkWrites(store::statements::courses(), "sub_no", "0002",
                              other == "update" ? "sub_name" : QString(), "Renamed");
    e.press(command);

    QCOMPARE(e.dialogs->messages().size(), 1);
    QVERIFY2(e.dialogs->messages().first().startsWith(message), qPrintable(e.dialogs->messages().first()));
    QStringList names;
    for (const QVariantList &row : db.read("SELECT sub_name FROM course ORDER BY sub_no"))
        names << row.first().toString();
    QCOMPARE(names, stored);
    // The grid shows the stored names, so "Mine 1" and "Mine 2" are gone. Saving them again could
    // not work, as the rows they were based on have changed; the window therefore returns to
    // browsing.
    for (int row = 1; row <= stored.size(); ++row)
        QCOMPARE(e.cell(row, 1), stored.at(row - 1));
    QCOMPARE(e.cell(stored.size() + 1, 0), QString());
    QCOMPARE(e.mode(), ui::Mode::Browsing);
    QCOMPARE(e.enabled(), states::browsingNoMoves);
}

// The set of a large catalogue reads its first rows again when a Save goes back to
// them: with a course another clerk deleted before them, the grid's rows no longer
// pair with the set's, and the Save writes no grid row into another course.
void TestForm3::saveOfALargeCatalogueWritesOnlyTheRowsShown()
{
    TestDb db;
    addCourses(db, 600);
    Editor e(db);
    e.press(Command::Modify);
    e.typeInto(2, 1, "Mine");
    // Without a column name the call deletes the course. Every later course moves up by one in the
    // set: what is read second is now 0003, while grid row 2 still holds 0002 with the name
    // "Mine".
    db.anotherClerkWrites(store::statements::courses(), "sub_no", "0001");
    e.press(Command::Save);

    QCOMPARE(e.dialogs->messages().size(), 1);
    QVERIFY2(e.dialogs->messages().first().startsWith("The course 0002 was not saved: someone else changed"),
             qPrintable(e.dialogs->messages().first()));
    // 0003 is checked as well as 0002, because pairing rows by position alone would have put
    // "Mine" into 0003.
    QCOMPARE(db.read("SELECT sub_no, sub_name FROM course WHERE sub_no IN ('0002', '0003') ORDER BY sub_no"),
             (QList<QVariantList>{{"0002", "Course 2"}, {"0003", "Course 3"}}));
    // The grid has been read again: 0001 is gone and 0002 stands in row 1.
    QCOMPARE(e.cell(1, 0), QStringLiteral("0002"));
    QCOMPARE(e.mode(), ui::Mode::Browsing);
}

void TestForm3::endEnablesMainWindow()
{
    TestDb db;
    addCourses(db, 1);
    Editor e(db);
    // The main window is disabled for as long as the editor is open; End is what has to enable it
    // again.
    QVERIFY(!e.mainWindow.isEnabled());

    e.press(Command::Add);
    QVERIFY(!e.button(Command::End)->isEnabled());   // no End with an edit open
    e.press(Command::Cancel);
    e.press(Command::End);
    QVERIFY(e.mainWindow.isEnabled());
    // The form may be destroyed a little after End returns, so the test waits for the pointer to
    // become null and does not look just once.
    QTRY_VERIFY(e.form.isNull());
    QVERIFY(e.dialogs->calls.isEmpty());
}

// Supplies main() with the application object that widgets need. The .moc file has to be included
// below it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
