/*
 * Drives the course selection editor with simulated clicks and keys over a test database, and
 * compares its boxes, grid, buttons, dialogs and the stored rows with what is expected. A test
 * fills the database, opens the editor through Session, queues the answers for coming dialogs,
 * presses a command and then reads both the window and the tables. The order matters: rows must be
 * stored before the editor opens, and answers queued before the press that asks for them. The
 * dialogs are scripted, so their texts, beeps and choices are recorded instead of waiting for a
 * user. Two layout tests build the form without a database.
 */
#include "credittotal.h"
#include "editorfixture.h"
#include "flexgrid.h"
#include "form4.h"
#include "gridediting.h"
#include "history.h"
#include "query.h"
#include "scripteddialogs.h"
#include "session.h"
#include "testdb.h"
#include "units.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The three numbers sort in this order, which First, Next, Previous and Last rely on. They also
// share the beginning 2001030100, by which saveChecks leaves them out when it looks for newly
// stored registrations.
const QString kFirst = QStringLiteral("200103010001");
const QString kSecond = QStringLiteral("200103010002");
const QString kThird = QStringLiteral("200103010003");
const QString kWarning = QStringLiteral("Please choice 'Add' or 'Cancel' button");
const QString kNoStudent = QStringLiteral("No student_no data,please input again");

// Uses the default locale at the time of the call, so it matches the date the editor fills in as
// long as both run under the same default.
QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// Two students, four courses, three registrations (the last without courses).
void standardRows(TestDb &db)
{
    db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    db.addStudent("A0800002", QStringLiteral("陳大文"), "102");
    db.addCourse("E201", "English", "2");
    db.addCourse("M101", "Algebra", "3");
    db.addCourse("M102", "Geometry", "2");
    db.addCourse("M103", "Physics", "4");
    // The credits add up to 3 + 2 + 4 = 9 here, 4 for the second registration and 0 for the third.
    // The three registrations make three rows in select_father and four in select_son; many tests
    // compare with these counts to show that nothing was written.
    db.addRegistration(kFirst, "A0800001", "2001/3/1", {"M101", "M102", "M103"});
    db.addRegistration(kSecond, "A0800002", "2001/3/2", {"M103"});
    db.addRegistration(kThird, "A0800001", "2001/3/3");
}

void settle()
{
    EditorFixture::settle();
}

// Rows of a query as "a|b|c" texts, null shown as "<null>".
QStringList rowsOf(const TestDb &db, const QString &select, const QVariantList &values = {})
{
    QStringList texts;
    for (const QVariantList &row : db.read(select, values)) {
        QStringList cells;
        // Null has to be tested before the conversion: a null QVariant converts to an empty text
        // and would look the same as a stored empty one.
        for (const QVariant &value : row)
            cells << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        texts << cells.join('|');
    }
    return texts;
}

// Sorted by course number, so a comparison does not depend on the order of the picks: M103 picked
// before E201 is still read as E201, M103. A registration without courses, or one that does not
// exist, gives an empty list.
QStringList coursesOf(const TestDb &db, const QString &registerNo)
{
    return rowsOf(db, "SELECT sub_no FROM select_son WHERE register_no = ? ORDER BY sub_no", {registerNo});
}

using Command = ui::Command;

// The credit limits of the settings for the object's lifetime (an empty text: unset).
class CreditSettings {
public:
    // Construct it before the Session of the test. The limits are then stored before the editor
    // opens, and as locals are destroyed in reverse order, they are cleared after the editor has
    // gone.
    CreditSettings(const QString &minimum, const QString &maximum)
    {
        QSettings settings;
        if (!minimum.isEmpty())
            settings.setValue("registration/minimumCredits", minimum);
        if (!maximum.isEmpty())
            settings.setValue("registration/maximumCredits", maximum);
    }
    // Clears the program's whole settings store, not just the two keys. It relies on initTestCase
    // having set the path and the organization name first.
    ~CreditSettings() { QSettings().clear(); }
};

// One editor session: a database with the rows a test needs, then the course selection
// editor opened over it.
class Session : public EditorFixture {
public:
    TestDb db;
    // A QPointer turns null when the editor is destroyed, which is how typicalEvent sees that End
    // closed it.
    QPointer<selection::Form4> form;

    // Add the rows a test needs before calling this: opening loads the data, shows the first
    // registration and gives any message about an empty table. A row added later is what another
    // user would have stored meanwhile.
    void open()
    {
        useDatabase(db);
        form = EditorFixture::open<selection::Form4>();
    }

    // Index 0 is the register number, 1 the student number, 2 the student's name, 3 the third
    // value given to addStudent and 4 the date. Indexes outside 0 to 4 have no use here.
    QLineEdit *box(int index) const { return child<QLineEdit>(QStringLiteral("Text1_%1").arg(index)); }
    QLineEdit *text2() const { return child<QLineEdit>("Text2"); }
    QListWidget *list() const { return child<QListWidget>("List1"); }
    ui::FlexGrid *grid() const { return child<ui::FlexGrid>("MSFlexGrid1"); }
    QLabel *creditTotal() const { return child<QLabel>("creditTotal"); }

    // The texts of the five header boxes in index order, so that one comparison covers the whole
    // header.
    QStringList header() const
    {
        QStringList texts;
        for (int i = 0; i < 5; ++i)
            texts << box(i)->text();
        return texts;
    }
    // Column 0 of the grid's rows 1.. up to the first empty one.
    QStringList gridCourses() const
    {
        QStringList texts;
        // The row bound is tested first, so no cell beyond the grid is read. Since the walk ends
        // at the first blank course, a course below a gap is not listed: with row 1 blank and M102
        // in row 2 the result is empty. Tests with such a gap read the cell itself.
        for (int row = 1; row < grid()->Rows() && !grid()->TextMatrix(row, 0).isEmpty(); ++row)
            texts << grid()->TextMatrix(row, 0);
        return texts;
    }

    // Add, with the registration and student numbers typed into their boxes.
    void addWithNumbers(const QString &registerNo, const QString &studentNo)
    {
        // Neither number is followed by Enter. A test that needs the student looked up and the
        // name shown at this point has to use typeAndEnter for the student number instead.
        press(Command::Add);
        typeInto(0, registerNo);
        typeInto(1, studentNo);
    }
    // Add, with the numbers typed and the courses picked into rows 1, 2, ...
    void addWithCourses(const QString &registerNo, const QString &studentNo, const QStringList &picks)
    {
        addWithNumbers(registerNo, studentNo);
        // Row 0 of the grid holds the headings, so the first pick goes into row 1.
        for (int i = 0; i < picks.size(); ++i)
            pickInto(i + 1, picks[i]);
    }
    // Clicks into a header box and types (replacing its text).
    void typeInto(int index, const QString &text)
    {
        // The order of the steps matters. The click gives the box the focus, and entering the date
        // box during an Add fills in today's date; clearing before that was handled would leave
        // the date in front of the typed text. No settle follows the typing, so a test that reads
        // something derived from it has to settle first.
        QTest::mouseClick(box(index), Qt::LeftButton);
        settle();
        box(index)->clear();
        QTest::keyClicks(box(index), text);
    }
    // Types into whatever has the focus, then presses Enter.
    void typeAndEnter(const QString &text)
    {
        // Taking the focused widget instead of a named box makes a chain of calls follow the path
        // Enter takes through the header. An empty text just presses Enter.
        QWidget *focused = QApplication::focusWidget();
        // A failed check in a helper returns from the helper only; the calling test runs on and is
        // still reported as failed.
        QVERIFY(focused);
        type(focused, text);
        QTest::keyClick(focused, Qt::Key_Return);
        settle();
    }

    void clickCell(int row, int col) { EditorFixture::clickCell(grid(), row, col); }
    // A drag from one row to another; the same row twice is a plain click.
    void dragRows(int fromRow, int toRow)
    {
        if (fromRow == toRow)
            clickCell(fromRow, 0);
        else
            drag(grid(), fromRow, toRow);
    }
    // Double-clicks the pick-list line of a course.
    void pick(const QString &subNo)
    {
        // The list must already be open, which needs an edit in progress and a click on a course
        // cell, or Enter in the date box.
        QVERIFY(list()->isVisible());
        // The comma and blank after the number end the match there: "M101, " cannot match a line
        // that starts with "M1011, ".
        const QList<QListWidgetItem *> items = list()->findItems(subNo + ", ", Qt::MatchStartsWith);
        // Fails when the course is not offered or is offered twice, and returns before first()
        // would be called on an empty list.
        QCOMPARE(items.size(), 1);
        // The item's rectangle is relative to the viewport, so a line outside the visible part has
        // to be scrolled in before its centre can be clicked. Z999, behind 160 other courses in
        // gridHoldsEveryCourse, needs this.
        list()->scrollToItem(items.first());
        const QPoint at = list()->visualItemRect(items.first()).center();
        // A double-click is a click followed by the double-click event and its release.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        settle();
    }
    // Opens the list on a course cell and picks a course into that row.
    void pickInto(int row, const QString &subNo)
    {
        // Column 0 is the one that opens the list, and it does so only during an Add or a Modify.
        // While browsing, pick would fail on the hidden list.
        clickCell(row, 0);
        pick(subNo);
    }
};

} // namespace

// Qt Test runs initTestCase before the other slots and then the tests in the order of their
// declaration; a slot ending in _data supplies the rows of the test it is named after. The tests
// share the settings directory but no rows: each builds its own Session or a bare form, so one can
// be run alone or moved.
class Form4Test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void headerCaptionsStayApart();
    void typicalEvent();
    void load_data();
    void load();
    void refusedLoadReachesNoOtherTable_data();
    void refusedLoadReachesNoOtherTable();
    void moves_data();
    void moves();
    void find_data();
    void find();
    void findByStudent_data();
    void findByStudent();
    void studentLookup_data();
    void studentLookup();
    void studentLookupByName_data();
    void studentLookupByName();
    void dateBox();
    void dateShowsWhole_data();
    void dateShowsWhole();
    void headerBoxWhileBrowsing();
    void editStartedByAccessKey_data();
    void editStartedByAccessKey();
    void gridClickOpensBoxOnCourseColumnOnly();
    void pickByKeyboard();
    void pickListIsYellow();
    void dateEnterNeverLandsOnAPickedRow();
    void pickWithHiddenBoxWaitsForNextCell();
    void modifySaveRewritesMarkedRowsAndAppends();
    void modifyAfterAddSaveWritesOwnRows();
    void renumberCarriesCourses();
    void longStoredNumbersShowWholeAndStay();
    void saveChecks_data();
    void saveChecks();
    void savedStudentIsTheOneFound_data();
    void savedStudentIsTheOneFound();
    void failedSaveKeepsEdit_data();
    void failedSaveKeepsEdit();
    void firstFaultyCourseIsTold_data();
    void firstFaultyCourseIsTold();
    void saveChecksCoursesInOneRequest();
    void deleteStyles_data();
    void deleteStyles();
    void deleteWhileLockedKeepsEverything_data();
    void deleteWhileLockedKeepsEverything();
    void deleteIsOneChangeThatUndoBringsBack_data();
    void deleteIsOneChangeThatUndoBringsBack();
    void deleteWholeShowsNeighbour_data();
    void deleteWholeShowsNeighbour();
    void sameRegisterNumberSavedMeanwhile();
    void registrationChangedMeanwhile_data();
    void registrationChangedMeanwhile();
    void cancel_data();
    void cancel();
    void gridHoldsEveryCourse();
    void creditTotalFollowsTheRegistration();
    void creditLimitsAskOnSave_data();
    void creditLimitsAskOnSave();
    void creditTotalOverlapsNoControl();

private:
    QTemporaryDir m_settings;   // QSettings of this program, none of the user's
};

void Form4Test::initTestCase()
{
    // Comes before the first form is built, because the layout tests measure texts with the fonts
    // in force then.
    gui::installFontSubstitutes();
    // The path applies to QSettings objects made later, not to ones that exist already, so it has
    // to be set before any test or editor makes one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // QSettings built without arguments, as in CreditSettings, takes its place from this name.
    QCoreApplication::setOrganizationName("school-office-tests");
}

// Each caption shows whole and ends before the next one begins.
void Form4Test::headerCaptionsStayApart()
{
    // A session without a database is enough, since the form is neither loaded nor shown: the
    // check reads the positions and sizes the form has when built.
    store::Session none;
    selection::Form4 form(none, nullptr);
    for (int i = 0; i < 5; ++i) {
        const QLabel *label = form.findChild<QLabel *>(QStringLiteral("Label1_%1").arg(i));
        // A caption wider than its label would be cut off, even where the labels themselves keep
        // apart.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        // The last caption has no successor, so it is measured against the left edge of Frame1.
        const int limit = i < 4 ? form.findChild<QLabel *>(QStringLiteral("Label1_%1").arg(i + 1))->x()
                                : form.findChild<QWidget *>(QStringLiteral("Frame1"))->x();
        // right() is the last pixel column inside the label: one at x 10 with width 50 ends at 59,
        // so a neighbour at 60 passes and one at 59 fails. The labels may touch but not overlap.
        QVERIFY2(label->geometry().right() < limit, qPrintable(label->text()));
    }
}

// Add, the numbers typed with Enter, two courses picked by double-click, Save, End.
void Form4Test::typicalEvent()
{
    Session s;
    standardRows(s.db);
    s.open();
    // The main window is disabled for as long as the editor is open; the end of the test checks
    // that closing gives it back.
    QVERIFY(!s.mainWindow.isEnabled());

    s.press(Command::Add);
    QCOMPARE(s.enabled(), states::editing);
    QCOMPARE(QApplication::focusWidget(), s.box(0));
    // Yellow marks the focused header box during an edit. While browsing, a focused box stays
    // white, as headerBoxWhileBrowsing checks.
    QCOMPARE(s.box(0)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(s.gridCourses().isEmpty());

    // Enter leads through the header: from the register number to the student number, then, once
    // the student is found, to boxes 2, 3 and 4, and from the date to the first course cell. The
    // empty texts below press Enter without changing what a box holds.
    s.typeAndEnter("200103020001");
    QCOMPARE(QApplication::focusWidget(), s.box(1));
    s.typeAndEnter("A0800002");
    QCOMPARE(s.box(2)->text(), QStringLiteral("陳大文"));
    QCOMPARE(s.box(3)->text(), QStringLiteral("102"));
    QCOMPARE(QApplication::focusWidget(), s.box(2));
    s.typeAndEnter(QString());
    s.typeAndEnter(QString());
    QCOMPARE(QApplication::focusWidget(), s.box(4));
    // Entering the date box during an Add filled it in; nothing was typed.
    QCOMPARE(s.box(4)->text(), today());
    s.typeAndEnter(QString());

    QVERIFY(s.text2()->isVisible());
    QVERIFY(s.list()->isVisible());
    QCOMPARE(s.list()->count(), 4);
    // The list shows the line format that tst_courseline.cpp checks: number, comma and blank,
    // name, apostrophe, credit.
    QCOMPARE(s.list()->item(0)->text(), QStringLiteral("E201, English'2"));
    s.pick("M103");
    QVERIFY(!s.list()->isVisible());
    QVERIFY(!s.text2()->isVisible());
    QCOMPARE(s.grid()->TextMatrix(1, 0), QStringLiteral("M103"));
    QCOMPARE(s.grid()->TextMatrix(1, 1), QStringLiteral("Physics"));
    QCOMPARE(s.grid()->TextMatrix(1, 2), QStringLiteral("4"));
    s.pickInto(2, "E201");
    // The grid keeps the order of the picks during the edit, while the stored rows below are read
    // sorted.
    QCOMPARE(s.gridCourses(), QStringList({"M103", "E201"}));

    s.press(Command::Save);
    QCOMPARE(s.dialogs->messages(), QStringList());
    // The date is stored as the text the box showed, in the locale's short form.
    QCOMPARE(rowsOf(s.db, "SELECT register_no, student_no, register_date FROM select_father WHERE register_no = ?",
                    {"200103020001"}),
             QStringList({"200103020001|A0800002|" + today()}));
    QCOMPARE(coursesOf(s.db, "200103020001"), QStringList({"E201", "M103"}));
    QCOMPARE(s.enabled(), states::browsing);
    QCOMPARE(s.box(0)->text(), QStringLiteral("200103020001"));

    s.press(Command::End);
    // The editor may be deleted only when the event loop runs again, so the check is repeated
    // until the pointer is null or the time is up.
    QTRY_VERIFY(s.form.isNull());
    QVERIFY(s.mainWindow.isEnabled());
}

void Form4Test::load_data()
{
    QTest::addColumn<bool>("students");
    QTest::addColumn<bool>("courses");
    QTest::addColumn<bool>("registrations");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("courseRows");

    // The icon travels as an int, the type of its column, and is converted back to no enum: the
    // test compares ints as well.
    const int critical = int(ui::Dialogs::Icon::Critical);
    // The message holds the fullwidth comma U+FF0C, so a text typed with a plain comma would not
    // compare equal.
    QTest::newRow("no student") << false << true << true
                                << QStringList{QStringLiteral("No student_data\uFF0Cyou can not create select_course data")}
                                << critical << 1 << states::empty << "" << QStringList();
    QTest::newRow("no course") << true << false << true
                               << QStringList{QStringLiteral("No course_data\uFF0Cyou can not create select_data")}
                               << critical << 1 << states::empty << "" << QStringList();
    // Missing registrations are a normal start rather than a refusal: an exclamation without a
    // beep, where a missing student or course gives a critical message and one beep. The buttons
    // end up in the same state.
    QTest::newRow("no registration") << true << true << false << QStringList{"No select_course detail"}
                                     << int(ui::Dialogs::Icon::Exclamation) << 0 << states::empty << ""
                                     << QStringList();
    // No dialog is expected here, so load skips the icon and the 0 is not compared.
    QTest::newRow("registrations") << true << true << true << QStringList() << 0 << 0 << states::browsing << kFirst
                                   << QStringList{"M101", "M102", "M103"};
}

void Form4Test::load()
{
    QFETCH(bool, students);
    QFETCH(bool, courses);
    QFETCH(bool, registrations);
    Session s;
    if (students)
        s.db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    if (courses) {
        s.db.addCourse("M101", "Algebra", "3");
        s.db.addCourse("M102", "Geometry", "2");
        s.db.addCourse("M103", "Physics", "4");
    }
    if (registrations) {
        s.db.addRegistration(kFirst, "A0800001", "2001/3/1", {"M101", "M102", "M103"});
        // A header whose student is gone is not among the registrations.
        s.db.addRegistration("200001010001", "A0899999", "2000/1/1", {"M101"});
    }
    s.open();

    QTEST(s.dialogs->messages(), "messages");
    // last() must not be called on an empty list, and the row with registrations expects no
    // dialog.
    if (!s.dialogs->calls.isEmpty())
        QTEST(int(s.dialogs->calls.last().icon), "icon");
    QTEST(s.dialogs->beeps(), "beeps");
    QTEST(s.enabled(), "enabled");
    QTEST(s.box(0)->text(), "shown");
    QTEST(s.gridCourses(), "courseRows");
    // The headings are compared only where both tables have rows, that is, where neither refusal
    // ended the load early.
    if (students && courses)
        QCOMPARE(s.grid()->TextMatrix(0, 0), QStringLiteral("  Subject_no  "));
}

void Form4Test::refusedLoadReachesNoOtherTable_data()
{
    QTest::addColumn<bool>("students");
    QTest::newRow("no student") << false;
    QTest::newRow("no course") << true;
}

// A load that stops early leaves no record set for a command to act on: Add then
// Save fails with a message and writes nothing anywhere.
void Form4Test::refusedLoadReachesNoOtherTable()
{
    // The flag decides which of the two tables has its one row; the other stays empty and makes
    // the load stop.
    QFETCH(bool, students);
    Session s;
    if (students)
        s.db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    else
        s.db.addCourse("M101", "Algebra", "3");
    s.open();
    // Drops the message of the load, so that the count below covers Save alone.
    s.dialogs->clear();

    s.addWithNumbers("200103020001", "A0800001");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages().size(), 1);
    QCOMPARE(s.enabled(), states::editing);
    // An Add acting on a record set left over from the load would put a second row into the table
    // that has one, or a first into the empty one. Both counts therefore have to stay as filled,
    // along with that of select_father.
    QCOMPARE(s.db.scalar("SELECT count(*) FROM student_data").toInt(), students ? 1 : 0);
    QCOMPARE(s.db.scalar("SELECT count(*) FROM course").toInt(), students ? 0 : 1);
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_father").toInt(), 0);
}

void Form4Test::moves_data()
{
    QTest::addColumn<QList<Command>>("buttons");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("courseRows");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("beeps");
    QTest::newRow("next") << QList<Command>{Command::Next} << kSecond << QStringList{"M103"} << QStringList() << 0;
    // The last registration has no courses, so the empty grid also shows that the rows of the one
    // before were cleared.
    QTest::newRow("last") << QList<Command>{Command::Last} << kThird << QStringList() << QStringList() << 0;
    QTest::newRow("last, previous") << QList<Command>{Command::Last, Command::Previous} << kSecond << QStringList{"M103"}
                                    << QStringList() << 0;
    QTest::newRow("last, first") << QList<Command>{Command::Last, Command::First} << kFirst
                                 << QStringList{"M101", "M102", "M103"} << QStringList() << 0;
    // A move past either end keeps the registration and its courses on display and adds a message
    // with one beep.
    QTest::newRow("previous on the first") << QList<Command>{Command::Previous} << kFirst
                                           << QStringList{"M101", "M102", "M103"}
                                           << QStringList{"This is the firsr data"} << 1;
    QTest::newRow("next on the last") << QList<Command>{Command::Last, Command::Next} << kThird << QStringList()
                                      << QStringList{"This is the last data"} << 1;
}

void Form4Test::moves()
{
    QFETCH(QList<Command>, buttons);
    Session s;
    standardRows(s.db);
    s.open();
    // The buttons are pressed in turn and the display is compared after the last one, so messages
    // and beeps are the sum over the whole sequence.
    for (const Command role : buttons)
        s.press(role);
    QTEST(s.box(0)->text(), "shown");
    QTEST(s.gridCourses(), "courseRows");
    QTEST(s.dialogs->messages(), "messages");
    QTEST(s.dialogs->beeps(), "beeps");
    QCOMPARE(s.enabled(), states::browsing);
}

void Form4Test::find_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("courseRows");
    QTest::addColumn<QString>("previous");
    // The test moves to the last registration before searching. A search that finds nothing must
    // therefore leave kThird shown, with kSecond before it; a hit on kSecond has kFirst before it.
    const QStringList notFound{"no data of the register_no,now"};
    QTest::newRow("found") << kSecond << kSecond << QStringList() << QStringList{"M103"} << kFirst;
    // Previous has nowhere to go from the first registration, so it stays there. The message this
    // causes comes after the messages were compared.
    QTest::newRow("the preset") << kFirst << kFirst << QStringList() << QStringList{"M101", "M102", "M103"}
                                << kFirst;
    QTest::newRow("not found") << "299912319999" << kThird << notFound << QStringList() << kSecond;
    // An apostrophe in the answer is searched for like any other character: the result is the
    // plain not-found message, not a database error.
    QTest::newRow("quote") << "2001'0301" << kThird << notFound << QStringList() << kSecond;
    // The answer is not trimmed: the number of a stored registration followed by a blank is not
    // found.
    QTest::newRow("trailing blank") << kFirst + " " << kThird << notFound << QStringList() << kSecond;
    // An empty answer is how the scripted prompt reports a cancelled one; it ends the search
    // without a message.
    QTest::newRow("cancelled") << "" << kThird << QStringList() << QStringList() << kSecond;
}

void Form4Test::find()
{
    QFETCH(QString, answer);
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Last);
    s.dialogs->inputAnswers.enqueue(answer);
    s.press(Command::Find);

    // The prompt is the first recorded call, since neither opening nor Last shows a dialog here.
    // It is compared by itself because messages() leaves prompts out: the "found" row expects no
    // messages although the prompt was shown.
    const ScriptedDialogs::Call prompt = s.dialogs->calls.first();
    QCOMPARE(prompt.text, QStringLiteral("Please input register_no(12 code))"));
    QCOMPARE(prompt.title, QStringLiteral("Register_no Search"));
    // The preset is this number even though kThird is on display.
    QCOMPARE(prompt.preset, QStringLiteral("200103010001"));
    QTEST(s.box(0)->text(), "shown");
    QTEST(s.dialogs->messages(), "messages");
    QTEST(s.gridCourses(), "courseRows");
    // The record set is where the display is: Previous goes on from there.
    s.press(Command::Previous);
    QTEST(s.box(0)->text(), "previous");
}

// Find takes a student's number or part of a number or name as well: the student's
// one registration at once, or the chooser of their registrations (number, date,
// credits), after the student chooser when several students match. Nothing found is
// the designed message; a cancelled chooser leaves the registration shown.
void Form4Test::findByStudent_data()
{
    QTest::addColumn<QString>("answer");
    // One answer per chooser expected to open, as the row index to take; -1 cancels.
    QTest::addColumn<QList<int>>("chooseAnswers");
    QTest::addColumn<QStringList>("offered");   // the registrations' chooser, when it opens
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    // Number, date and credit total, as the chooser lists them: 3 + 2 + 4 = 9 for the first
    // registration and 0 for the third, which has no courses.
    const QStringList both{kFirst + "|2001/3/1|9", kThird + "|2001/3/3|0"};
    QTest::newRow("a student's number") << "A0800001" << QList<int>{1} << both << kThird << QStringList();
    QTest::newRow("the number in the other case") << "a0800001" << QList<int>{0} << both << kFirst << QStringList();
    // The text is part of one name only, and that student has one registration, so neither chooser
    // opens.
    QTest::newRow("one registration, at once") << QStringLiteral("大文") << QList<int>{} << QStringList() << kSecond
                                               << QStringList();
    // "A08" begins three student numbers. The first 0 takes A0800001 in the student chooser, the
    // second 0 takes the first of that student's two registrations.
    QTest::newRow("students first, then registrations")
        << "A08" << QList<int>{0, 0} << both << kFirst << QStringList();
    QTest::newRow("cancelled") << "A0800001" << QList<int>{-1} << both << kThird << QStringList();
    QTest::newRow("a student without registrations")
        << "A0800009" << QList<int>{} << QStringList() << kThird << QStringList{"no data of the register_no,now"};
}

void Form4Test::findByStudent()
{
    QFETCH(QString, answer);
    QFETCH(QList<int>, chooseAnswers);
    QFETCH(QStringList, offered);
    Session s;
    standardRows(s.db);
    // A third student, without registrations, for the row that finds the student but nothing to
    // show.
    s.db.addStudent("A0800009", QStringLiteral("林"), "103");
    s.open();
    s.press(Command::Last);
    s.dialogs->inputAnswers.enqueue(answer);
    for (int chosen : chooseAnswers)
        s.dialogs->chooseAnswers << chosen;
    s.press(Command::Find);

    // Only the registrations' chooser goes into the list. It is told from the student chooser by
    // its three headings together with kFirst as the first cell, because the number of headings
    // alone does not say which one it is.
    QStringList listed;
    if (!s.dialogs->choices.isEmpty() && s.dialogs->choices.last().headings.size() == 3
        && s.dialogs->choices.last().rows.first().first() == kFirst) {
        for (const QStringList &row : s.dialogs->choices.last().rows)
            listed << row.join('|');
    }
    QCOMPARE(listed, offered);
    // Each queued answer must have met one chooser. One too many or one missing shows up here:
    // "A08" has to open two, the part of a name none.
    QCOMPARE(s.dialogs->choices.size(), chooseAnswers.size());
    QTEST(s.box(0)->text(), "shown");
    QTEST(s.dialogs->messages(), "messages");
}

void Form4Test::studentLookup_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("studentBox");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focusBox");
    QTest::newRow("found while adding") << true << "A0800002" << QStringList() << "A0800002"
                                        << QStringLiteral("陳大文") << "Text1_2";
    // The look-up works while browsing too. The warning comes from the Enter, which moves the
    // focus into the name box; what the earlier click caused has been cleared by then.
    QTest::newRow("found while browsing") << false << "A0800002" << QStringList{kWarning} << "A0800002"
                                          << QStringLiteral("陳大文") << "Text1_2";
    // A failed look-up empties the number box and keeps the focus there, but leaves the name box
    // as it was.
    QTest::newRow("not found") << true << "Z9999999" << QStringList{kNoStudent} << "" << QStringLiteral("old")
                               << "Text1_1";
    QTest::newRow("quote") << true << "A08'0001" << QStringList{kNoStudent} << "" << QStringLiteral("old")
                           << "Text1_1";
}

void Form4Test::studentLookup()
{
    QFETCH(bool, adding);
    QFETCH(QString, typed);
    Session s;
    standardRows(s.db);
    s.open();
    if (adding)
        s.press(Command::Add);
    // A marker that no student is called: if it is still there afterwards, the look-up did not
    // touch the name box.
    s.box(2)->setText("old");
    // Clicks into the number box and empties it, so that typeAndEnter finds it focused and blank.
    s.typeInto(1, QString());
    s.dialogs->clear();
    s.typeAndEnter(typed);

    QTEST(s.dialogs->messages(), "messages");
    // Each message comes with one beep.
    QCOMPARE(s.dialogs->beeps(), s.dialogs->messages().size());
    QTEST(s.box(1)->text(), "studentBox");
    QTEST(s.box(2)->text(), "name");
    QTEST(QApplication::focusWidget()->objectName(), "focusBox");
    // Looking up another student must not change the stored registration, whether the editor is
    // adding or browsing.
    QCOMPARE(s.db.scalar("SELECT student_no FROM select_father WHERE register_no = ?", {kFirst}).toString(),
             QStringLiteral("A0800001"));
}

void Form4Test::studentLookupByName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("choice");   // the chooser's answer (-1: Esc)
    QTest::addColumn<int>("listed");   // rows offered; 0: no chooser
    QTest::addColumn<QString>("studentBox");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("focusBox");
    // Two characters out of the name's three are enough. With a single match the student is taken
    // without a chooser.
    QTest::newRow("one name") << QStringLiteral("陳大") << 0 << 0 << "A0800002" << QStringLiteral("陳大文")
                              << "Text1_2";
    QTest::newRow("number in lower case") << "a0800002" << 0 << 0 << "A0800002" << QStringLiteral("陳大文")
                                          << "Text1_2";
    // "A08" is part of both student numbers in the standard rows, so two are offered and index 1
    // takes A0800002.
    QTest::newRow("two numbers, the second chosen") << "A08" << 1 << 2 << "A0800002" << QStringLiteral("陳大文")
                                                    << "Text1_2";
    // Cancelling keeps the typed text and the focus in the box, unlike a look-up without any
    // match, which empties it.
    QTest::newRow("two numbers, cancelled") << "A08" << -1 << 2 << "A08" << QStringLiteral("old") << "Text1_1";
}

// During a Modify, a student number box whose text no student has exactly looks in the
// numbers and names; the student taken is the one the save stores.
void Form4Test::studentLookupByName()
{
    QFETCH(QString, typed);
    QFETCH(int, choice);
    QFETCH(int, listed);
    QFETCH(QString, studentBox);
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Modify);
    s.box(2)->setText("old");
    s.typeInto(1, QString());
    s.dialogs->clear();
    // An answer is queued in each row, also where no chooser should open; the count below shows
    // whether it was asked for.
    s.dialogs->chooseAnswers << choice;
    s.typeAndEnter(typed);

    QCOMPARE(s.dialogs->choices.size(), listed > 0 ? 1 : 0);
    if (listed > 0)
        QCOMPARE(s.dialogs->choices.first().rows.size(), listed);
    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(s.dialogs->beeps(), 0);
    QTEST(s.box(1)->text(), "studentBox");
    QTEST(s.box(2)->text(), "name");
    QTEST(QApplication::focusWidget()->objectName(), "focusBox");
    // After a cancelled choice the box holds "A08", which is no student's number, so there is
    // nothing to save.
    if (choice < 0)
        return;
    s.press(Command::Save);
    QCOMPARE(s.dialogs->messages(), QStringList());
    // The number stored is the one the look-up put into the box, not the text typed.
    QCOMPARE(s.db.scalar("SELECT student_no FROM select_father WHERE register_no = ?", {kFirst}).toString(),
             studentBox);
}

// During an Add the date box takes today's date each time it is entered; during a
// Modify it keeps the stored date.
void Form4Test::dateBox()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Add);
    QTest::mouseClick(s.box(4), Qt::LeftButton);
    settle();
    QCOMPARE(s.box(4)->text(), today());
    // Overwrites the date and leaves the box, so that the next click enters it anew and has
    // something to replace.
    s.typeInto(4, "x");
    s.typeInto(3, QString());
    QTest::mouseClick(s.box(4), Qt::LeftButton);
    settle();
    QCOMPARE(s.box(4)->text(), today());

    s.press(Command::Cancel);
    // The same click during a Modify must not bring in today's date: it would silently change the
    // date of an old registration.
    s.press(Command::Modify);
    QTest::mouseClick(s.box(4), Qt::LeftButton);
    settle();
    QCOMPARE(s.box(4)->text(), QStringLiteral("2001/3/1"));
    // The yellow follows the focus: the date box has it now, while the register number box is
    // white again.
    QCOMPARE(s.box(4)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QCOMPARE(s.box(0)->palette().color(QPalette::Base), QColor(255, 255, 255));
    QVERIFY(s.dialogs->messages().isEmpty());
}

void Form4Test::dateShowsWhole_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");   // empty: the date Add fills in
    QTest::newRow("Taiwan") << "zh_TW" << "";
    QTest::newRow("Britain") << "en_GB" << "";
    QTest::newRow("Hungary") << "hu_HU" << "";
    QTest::newRow("typed in words") << "C" << "16 December 2026";
}

// The date box shows its date whole, today's in the system's short form or one typed,
// however long: none of it is scrolled out of sight.
void Form4Test::dateShowsWhole()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    // A QLocale built without arguments is a copy of the current default, kept here to be put
    // back.
    const QLocale before;
    // Set before the editor opens, so that the date is filled in under the locale being tested.
    QLocale::setDefault(QLocale(locale));
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Add);
    QTest::mouseClick(s.box(4), Qt::LeftButton);
    settle();
    if (!typed.isEmpty()) {
        // Add has already filled in a date; selecting it makes the typed text replace it.
        s.box(4)->selectAll();
        QTest::keyClicks(s.box(4), typed);
    }
    QLineEdit *box = s.box(4);
    const QString shown = box->text();
    // Put back before the first comparison, because a failed one returns at once and would leave
    // the locale set for the tests that follow.
    QLocale::setDefault(before);

    // The default locale is restored by now, so the expected date is built from the tested locale
    // and not with today().
    QCOMPARE(shown, typed.isEmpty() ? QLocale(locale).toString(QDate::currentDate(), QLocale::ShortFormat) : typed);
    QStyleOptionFrame option;
    option.initFrom(box);
    // The style gives the part of the box left for text inside its frame. The text must be
    // narrower than this by more than 4 pixels: with 90 pixels of room, 85 pass and 86 fail.
    const QRect text = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    QVERIFY2(box->fontMetrics().horizontalAdvance(shown) < text.width() - 4, qPrintable(shown));
}

void Form4Test::headerBoxWhileBrowsing()
{
    Session s;
    standardRows(s.db);
    s.open();
    // Clicks box 2, then box 3. Each entry warns once with a beep, yet the focus goes where the
    // click was and the box stays white.
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(s.box(2 + i), Qt::LeftButton);
        settle();
    }
    QCOMPARE(s.dialogs->messages(), QStringList({kWarning, kWarning}));
    QCOMPARE(s.dialogs->beeps(), 2);
    QCOMPARE(QApplication::focusWidget(), s.box(3));
    QCOMPARE(s.box(3)->palette().color(QPalette::Base), QColor(255, 255, 255));
}

void Form4Test::editStartedByAccessKey_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("Add") << Command::Add;
    QTest::newRow("Modify") << Command::Modify;
}

// An access key clicks its button without taking the focus: the register number box,
// already focused, still turns yellow as the edit starts, with no warning.
void Form4Test::editStartedByAccessKey()
{
    QFETCH(Command, command);
    Session s;
    standardRows(s.db);
    s.open();
    // Puts the focus into the register number box before the edit starts. The warning this gives
    // while browsing is cleared next.
    QTest::mouseClick(s.box(0), Qt::LeftButton);
    settle();
    s.dialogs->clear();

    // click() runs the button without moving the focus, as an access key does, whereas a mouse
    // press could take the focus away from the box.
    s.button(command)->click();
    settle();

    QCOMPARE(s.enabled(), states::editing);
    QCOMPARE(QApplication::focusWidget(), s.box(0));
    // The box had the focus all along, so it gets no new focus event to colour it; starting the
    // edit has to do that itself.
    QCOMPARE(s.box(0)->palette().color(QPalette::Base), QColor(255, 255, 0));
    QVERIFY(s.dialogs->calls.isEmpty());
}

// Only the course column opens the box, only during an edit; while browsing, Enter
// in the date box places it but types reach neither grid nor store.
void Form4Test::gridClickOpensBoxOnCourseColumnOnly()
{
    Session s;
    standardRows(s.db);
    s.open();
    // No edit is in progress yet, so a click on the course column opens nothing.
    s.clickCell(1, 0);
    QVERIFY(!s.text2()->isVisible());

    s.press(Command::Modify);
    s.clickCell(2, 1);
    QVERIFY(!s.text2()->isVisible());
    s.clickCell(2, 0);
    QVERIFY(s.text2()->isVisible());
    QVERIFY(s.list()->isVisible());
    // The box takes over the text of its cell, M102 in row 2 of the first registration, and the
    // focus goes on to the list.
    QCOMPARE(s.text2()->text(), QStringLiteral("M102"));
    QCOMPARE(QApplication::focusWidget(), s.list());

    // Scrolling hides both the box and the list.
    s.grid()->verticalScrollBar()->setValue(s.grid()->verticalScrollBar()->value() + 3);
    settle();
    QVERIFY(!s.text2()->isVisible());
    QVERIFY(!s.list()->isVisible());
}

// Enter on the course cell opens the list, the arrow keys choose a line and Enter
// picks it: a course row filled without the mouse.
void Form4Test::pickByKeyboard()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Add);
    // Clicking into the date box fills in the date and typeInto empties it again; the Enter that
    // follows still opens the list on row 1.
    s.typeInto(4, QString());
    s.typeAndEnter(QString());
    QVERIFY(s.list()->isVisible());
    // The focus may reach the list a little later than the list appears, so the check is repeated.
    // The cast gives both sides the same type, which the comparison needs.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.list()));

    QTest::keyClick(s.list(), Qt::Key_Down);
    QTest::keyClick(s.list(), Qt::Key_Return);
    settle();
    const QString line = s.list()->item(1)->text();
    QVERIFY(!s.list()->isVisible());
    // The course numbers here have four characters, so the first four of "M101, Algebra'3" are
    // what the cell must hold.
    QCOMPARE(s.grid()->TextMatrix(1, 0), line.left(4));
    QVERIFY(s.dialogs->messages().isEmpty());
}

// The pick list is drawn yellow through and through, not a white list in a yellow frame.
void Form4Test::pickListIsYellow()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Modify);
    s.clickCell(1, 0);
    QVERIFY(s.list()->isVisible());
    const QImage shown = s.list()->grab().toImage();
    // The viewport's rectangle is in the coordinates of the list, the same as in the grabbed
    // picture, so its corners can be used as pixel positions.
    const QRect area = s.list()->viewport()->geometry();
    // Below the four lines, and the frame around them.
    for (const QPoint &at : {area.bottomRight() - QPoint(4, 4), area.bottomLeft() + QPoint(4, -4),
                             QPoint(1, shown.height() - 2)})
        QCOMPARE(shown.pixelColor(at), ui::colours::yellow);
}

// Enter in the date box puts the editing box on row 1; once this edit has picked into
// row 1 it goes to the first blank row not picked into, so the next pick never
// replaces the first.
void Form4Test::dateEnterNeverLandsOnAPickedRow()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithNumbers("200103020001", "A0800002");
    // Each round goes back to the date box and presses Enter, which has to find the next free row:
    // 1, then 2, then 3.
    for (const QString &subNo : {QStringLiteral("M101"), QStringLiteral("E201"), QStringLiteral("M103")}) {
        QTest::mouseClick(s.box(4), Qt::LeftButton);
        settle();
        QTest::keyClick(s.box(4), Qt::Key_Return);
        settle();
        // The box shows the text of the cell it is on. On a row already picked into it would hold
        // that course, such as M101 in the second round.
        QCOMPARE(s.text2()->text(), QString());
        s.pick(subNo);
    }
    QCOMPARE(s.gridCourses(), QStringList({"M101", "E201", "M103"}));
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    // All three picks are stored; a pick that had replaced an earlier one would leave fewer rows.
    QCOMPARE(coursesOf(s.db, "200103020001"), QStringList({"E201", "M101", "M103"}));
}

// A header box hides the editing box but not the list: a line double-clicked then is
// reported, kept, and placed into the next course cell the box lands on.
void Form4Test::pickWithHiddenBoxWaitsForNextCell()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Add);
    // Opens box and list on row 1. The click into a header box then hides the box and leaves the
    // list standing without a cell to fill.
    s.clickCell(1, 0);
    QTest::mouseClick(s.box(3), Qt::LeftButton);
    settle();
    QVERIFY(!s.text2()->isVisible());
    QVERIFY(s.list()->isVisible());
    s.pick("M102");
    QCOMPARE(s.dialogs->messages().size(), 1);
    // The whole line is kept, with name and credit, so the row can be filled later without asking
    // the list again.
    QCOMPARE(s.form->pendingPick(), QStringLiteral("M102, Geometry'2"));
    QVERIFY(s.gridCourses().isEmpty());

    // Another row than the one the list was opened for: the pick goes where the box lands next.
    // Row 1 stays blank, which is why the cells are read directly and not through gridCourses.
    s.clickCell(2, 0);
    QCOMPARE(s.grid()->TextMatrix(2, 0), QStringLiteral("M102"));
    QCOMPARE(s.grid()->TextMatrix(2, 1), QStringLiteral("Geometry"));
    // Has to be empty once placed, or the same course would go into the next cell clicked as well.
    QVERIFY(s.form->pendingPick().isEmpty());
    QVERIFY(!s.list()->isVisible());
    QCOMPARE(s.enabled(), states::editing);
}

// A pick into an occupied row marks it; Save rewrites the marked rows only and adds
// the rows below the stored ones.
void Form4Test::modifySaveRewritesMarkedRowsAndAppends()
{
    Session s;
    standardRows(s.db);
    s.db.exec("CREATE TABLE rewritten (sub_no TEXT)");
    // The trigger notes each UPDATE of a course row. A save that also rewrote unmarked rows with
    // their old values would leave the same final data, so only this record can show it.
    s.db.addTrigger("son_rewritten", "AFTER UPDATE ON select_son", "INSERT INTO rewritten VALUES (NEW.sub_no)");
    s.open();
    s.press(Command::Modify);
    s.typeInto(4, "2001/4/1");
    // Row 2 holds a stored course, M102, so the pick marks it for an update. Row 4 below is the
    // first one after the three stored courses, so that pick becomes a new row.
    s.pickInto(2, "E201");
    QCOMPARE(s.grid()->TextMatrix(2, 1), QStringLiteral("English"));
    s.pickInto(4, "M102");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(coursesOf(s.db, kFirst), QStringList({"E201", "M101", "M102", "M103"}));
    // M102 is not here because it was inserted, and M101 and M103 are not because their rows were
    // left alone.
    QCOMPARE(rowsOf(s.db, "SELECT sub_no FROM rewritten"), QStringList({"E201"}));
    QCOMPARE(s.db.scalar("SELECT register_date FROM select_father WHERE register_no = ?", {kFirst}).toString(),
             QStringLiteral("2001/4/1"));
    // The second registration also has a course, which must not be reached by the save of the
    // first.
    QCOMPARE(coursesOf(s.db, kSecond), QStringList({"M103"}));
    QCOMPARE(s.enabled(), states::browsing);
}

// After an Add save the detail set belongs to the new registration, so a Modify save
// right after it changes that registration's rows and no other's.
void Form4Test::modifyAfterAddSaveWritesOwnRows()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithNumbers("200103020001", "A0800001");
    s.pickInto(1, "M103");
    s.pickInto(2, "M101");
    s.press(Command::Save);
    // The save reads the rows back in number order: picked as M103, M101, they now stand as M101,
    // M103. The row numbers of a following edit refer to this new order.
    QCOMPARE(s.gridCourses(), QStringList({"M101", "M103"}));

    s.press(Command::Modify);
    // Row 1 is M101 now, so E201 takes its place and M103 stays.
    s.pickInto(1, "E201");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(coursesOf(s.db, "200103020001"), QStringList({"E201", "M103"}));
    // If the detail rows still belonged to the registration shown before the Add, the pick into
    // row 1 would have rewritten its M101.
    QCOMPARE(coursesOf(s.db, kFirst), QStringList({"M101", "M102", "M103"}));
}

void Form4Test::renumberCarriesCourses()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.press(Command::Modify);
    // Changes the key under which the course rows are stored. They have to follow the header, with
    // none left behind under the old number.
    s.typeInto(0, "200103019999");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(coursesOf(s.db, "200103019999"), QStringList({"M101", "M102", "M103"}));
    QCOMPARE(coursesOf(s.db, kFirst), QStringList());
    QCOMPARE(s.gridCourses(), QStringList({"M101", "M102", "M103"}));
}

// A student number longer than its box's limit (written by another program) shows whole,
// and a Modify of the date stores it back untouched: the registration keeps its student.
void Form4Test::longStoredNumbersShowWholeAndStay()
{
    Session s;
    // Ten characters instead of the eight used elsewhere, and a name of sixteen.
    s.db.addStudent("ST00000001", QString("長").repeated(16), "101");
    s.db.addCourse("M101", "Algebra", "3");
    s.db.addRegistration(kFirst, "ST00000001", "2001/3/1", {"M101"});
    s.open();
    // QLineEdit cuts a text that is set beyond its maximum length, so an unadjusted limit would
    // show up as a shortened number here.
    QCOMPARE(s.header(), QStringList({kFirst, "ST00000001", QString("長").repeated(16), "101", "2001/3/1"}));

    s.press(Command::Modify);
    s.typeInto(4, "2001/4/1");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    // The date changed and the student number did not. Storing a shortened number would have tied
    // the registration to another student or to none.
    QCOMPARE(rowsOf(s.db, "SELECT student_no, register_date FROM select_father"), QStringList({"ST00000001|2001/4/1"}));
    s.press(Command::First);
    QCOMPARE(s.box(1)->text(), QStringLiteral("ST00000001"));
}

void Form4Test::saveChecks_data()
{
    QTest::addColumn<QString>("registerNo");
    QTest::addColumn<QString>("studentNo");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("focusBox");
    QTest::addColumn<QStringList>("stored");
    const QString empty = QStringLiteral(" Register and student number cann't be empty");
    // With both boxes empty the focus goes to the first one at fault.
    QTest::newRow("both empty") << "" << "" << QStringList{empty} << "Text1_0" << QStringList();
    // A number made of blanks counts as empty.
    QTest::newRow("register blank") << "   " << "A0800001" << QStringList{empty} << "Text1_0" << QStringList();
    QTest::newRow("student empty") << "200103020001" << "" << QStringList{empty} << "Text1_1" << QStringList();
    QTest::newRow("unknown student") << "200103020001" << "Z9999999" << QStringList{kNoStudent} << "Text1_1"
                                     << QStringList();
    // The register number is stored without its trailing blanks, and the student under the number
    // as the student table has it. The focus name is not compared in this row.
    QTest::newRow("lower case, trailing blanks") << "20010302  " << "a0800002" << QStringList() << "Command3"
                                                 << QStringList{"20010302|A0800002"};
}

void Form4Test::saveChecks()
{
    QFETCH(QString, registerNo);
    QFETCH(QString, studentNo);
    QFETCH(QStringList, stored);
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithNumbers(registerNo, studentNo);
    s.pickInto(1, "M101");
    // Whatever the typing and the pick may have reported is dropped, so the messages are those of
    // Save.
    s.dialogs->clear();
    s.press(Command::Save);

    QTEST(s.dialogs->messages(), "messages");
    if (stored.isEmpty()) {
        QTEST(QApplication::focusWidget()->objectName(), "focusBox");
        QCOMPARE(s.enabled(), states::editing);
        // A refused save keeps the number as typed, Z9999999 included; the look-up started with
        // Enter empties the box instead.
        QCOMPARE(s.box(1)->text(), studentNo);
        QCOMPARE(s.gridCourses(), QStringList({"M101"}));
    }
    // The pattern leaves out the three standard registrations, so what remains is what this save
    // stored.
    QCOMPARE(rowsOf(s.db, "SELECT register_no, student_no FROM select_father WHERE register_no NOT LIKE '2001030100%'"),
             stored);
    if (!stored.isEmpty()) {
        QCOMPARE(coursesOf(s.db, "20010302"), QStringList({"M101"}));
        // The re-find after the save found the number without its blanks.
        s.press(Command::Previous);
        // As text, 20010302 comes after 200103010003, because the eighth character decides. The
        // third registration is therefore the one before it.
        QCOMPARE(s.box(0)->text(), kThird);
    }
}

void Form4Test::savedStudentIsTheOneFound_data()
{
    // A flat list of number and name in turn, so its length is even.
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nameShown");
    QTest::addColumn<QString>("stored");
    const QString lin = QStringLiteral("林美玲");
    const QString zhang = QStringLiteral("張志明");
    // A student entered in lower case (the student editor stores the number as typed).
    QTest::newRow("lower-case student, typed as stored")
        << QStringList{"b0800001", lin} << false << "b0800001" << lin << "b0800001";
    // The two numbers differ in case only. The one written exactly as typed wins over the other.
    QTest::newRow("lower and upper case students, the lower one typed")
        << QStringList{"b0800001", lin, "B0800001", zhang} << false << "b0800001" << lin << "b0800001";
    // There is no exact match, so the one that differs in case is taken, and its own spelling is
    // what gets stored.
    QTest::newRow("upper-case student, typed in lower case")
        << QStringList{"B0800001", zhang} << false << "b0800001" << zhang << "B0800001";
    QTest::newRow("modify of a lower-case student's registration")
        << QStringList{"b0800001", lin} << true << QString() << lin << "b0800001";
}

// The registration is stored under the number of the student its look-up found (the
// name shown), never under a number that matches no student or another student.
void Form4Test::savedStudentIsTheOneFound()
{
    QFETCH(QStringList, students);
    QFETCH(bool, modify);
    QFETCH(QString, typed);
    Session s;
    for (int i = 0; i < students.size(); i += 2)
        s.db.addStudent(students[i], students[i + 1], "101");
    s.db.addCourse("M101", "Algebra", "3");
    // Stored for the first student of the row, so the Modify case starts from a registration with
    // a lower-case number.
    s.db.addRegistration(kFirst, students.first(), "2001/3/1", {"M101"});
    s.open();
    if (modify) {
        s.press(Command::Modify);
        s.typeInto(4, "2001/4/1");
    } else {
        s.press(Command::Add);
        s.typeInto(0, "200103020001");
        // Focuses and empties the box, then the number goes in with Enter so that the look-up runs
        // before the save.
        s.typeInto(1, QString());
        s.typeAndEnter(typed);
        s.pickInto(1, "M101");
    }
    // Compared before the save and again after it: the name the clerk saw must belong to the
    // number that was stored.
    QTEST(s.box(2)->text(), "nameShown");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(), QStringList());
    QTEST(s.db.scalar("SELECT student_no FROM select_father WHERE register_no = ?",
                      {modify ? kFirst : QStringLiteral("200103020001")}).toString(), "stored");
    QTEST(s.box(2)->text(), "nameShown");
}

void Form4Test::failedSaveKeepsEdit_data()
{
    QTest::addColumn<QString>("registerNo");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("removedCourse");
    QTest::addColumn<QString>("messagePart");
    // The second line of the message is the engine's own text. byEngine takes the SQLite wording
    // first and the PostgreSQL wording second.
    QTest::newRow("register number taken")
        << kSecond << QStringList{"M101", "M102"} << false << ""
        << "The registration number 200103010002 is already used.\n"
               + TestDb::byEngine("UNIQUE constraint failed: select_father.register_no",
                                  "duplicate key value violates unique constraint \"select_father_register_no_key\"");
    QTest::newRow("course picked twice") << "200103020001" << QStringList{"M101", "M101"} << false << ""
                                         << "The course M101 is selected twice";
    // The course is deleted after it was picked, so the grid still holds it when Save checks the
    // catalogue.
    QTest::newRow("course removed meanwhile") << "200103020001" << QStringList{"M101", "M102"} << false << "M102"
                                              << "The course M102 is no longer in the course list";
    QTest::newRow("database locked")
        << "200103020001" << QStringList{"M101", "M102"} << true << ""
        << "The registration 200103020001 was not saved: another program is using the database.\n"
               + TestDb::lockedText();
}

// A refused save stores nothing, in the history neither, keeps the mode and the
// input, and a corrected save then stores the registration once with its courses,
// one change in the history.
void Form4Test::failedSaveKeepsEdit()
{
    QFETCH(QString, registerNo);
    QFETCH(QStringList, picks);
    QFETCH(bool, lock);
    QFETCH(QString, removedCourse);
    QFETCH(QString, messagePart);
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithCourses(registerNo, "A0800002", picks);
    if (!removedCourse.isEmpty())
        s.db.exec("DELETE FROM course WHERE sub_no = ?", {removedCourse});
    // Marks where the history ends before the save, 0 for an empty one. Later queries look only at
    // entries with a higher id, so the rows the setup wrote do not count.
    const QString last = s.db.scalar("SELECT coalesce(max(id), 0) FROM change_log").toString();
    const QString changes = "SELECT table_name || ' ' || action FROM change_log WHERE id > " + last + " ORDER BY id";
    // The lock is held for the Save alone: the picks before it and the queries after it need the
    // database themselves.
    if (lock)
        s.db.holdLock(true);
    s.press(Command::Save);
    if (lock)
        s.db.releaseLock();
    QCOMPARE(rowsOf(s.db, changes), QStringList());

    QCOMPARE(s.dialogs->messages().size(), 1);
    QVERIFY2(s.dialogs->messages().first().contains(messagePart), qPrintable(s.dialogs->messages().first()));
    QCOMPARE(s.enabled(), states::editing);
    QCOMPARE(s.box(0)->text(), registerNo);
    QCOMPARE(s.gridCourses(), picks);
    // Three registrations and four course rows are what standardRows stored. A header left behind
    // by a half-finished save would make the first count 4.
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_father").toInt(), 3);
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), 4);

    // These two entries mend each case at once. The new number is free, and M103 in row 2 replaces
    // the repeated or the removed course, so the grid holds M101 and M103.
    s.typeInto(0, "200103020009");
    s.pickInto(2, "M103");
    s.dialogs->clear();
    s.press(Command::Save);
    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(coursesOf(s.db, "200103020009"), QStringList({"M101", "M103"}));
    // The four rows from before and the two of this save; a leftover of the refused attempt would
    // raise the sum.
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), 6);
    QCOMPARE(rowsOf(s.db, changes), (QStringList{"select_father insert", "select_son insert", "select_son insert"}));
    // The header and its courses share one group, so the history can undo the save as a whole.
    QCOMPARE(s.db.scalar("SELECT count(DISTINCT change_group) FROM change_log WHERE id > " + last).toInt(), 1);
}

void Form4Test::firstFaultyCourseIsTold_data()
{
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("message");
    // Row 2 is the removed M102 and row 3 repeats it. Both are faults, but row 2 is higher, so the
    // removed course is named.
    QTest::newRow("removed course above a second pick")
        << QStringList{"M101", "M102", "M102"} << "The course M102 is no longer in the course list";
    // Here row 2 repeats M101 and row 3 holds the removed M102, so the repetition is named.
    QTest::newRow("second pick above a removed course")
        << QStringList{"M101", "M101", "M102"} << "The course M101 is selected twice";
}

// The courses are checked together; the message names the fault nearest the top.
void Form4Test::firstFaultyCourseIsTold()
{
    QFETCH(QStringList, picks);
    QFETCH(QString, message);
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithCourses("200103020001", "A0800002", picks);
    // The course is removed only after the picks, from the stored registrations as well as from
    // the catalogue.
    s.db.exec("DELETE FROM select_son WHERE sub_no = 'M102'");
    s.db.exec("DELETE FROM course WHERE sub_no = 'M102'");
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages().size(), 1);
    QVERIFY2(s.dialogs->messages().first().startsWith(message), qPrintable(s.dialogs->messages().first()));
    QCOMPARE(s.enabled(), states::editing);
    QCOMPARE(coursesOf(s.db, "200103020001"), QStringList());
}

// On a server each added course costs its own INSERT and nothing more: the catalogue
// check asks once for all the courses, however many there are.
void Form4Test::saveChecksCoursesInOneRequest()
{
    if (!TestDb::onServer())
        QSKIP("a database file is not reached by requests");
    Session s;
    standardRows(s.db);
    s.open();
    // Counts the round trips of the Save press alone. The typing and the picks before it may ask
    // the database too and stay outside the count.
    const auto requestsOfSave = [&s](const QString &registerNo, const QStringList &picks) {
        s.addWithCourses(registerNo, "A0800002", picks);
        const qint64 before = s.session.database().roundTrips();
        s.press(Command::Save);
        return s.session.database().roundTrips() - before;
    };
    const QStringList fourCourses{"M101", "M102", "M103", "E201"};
    // The first saves prepare the statements that the next ones reuse.
    requestsOfSave("200103020001", {"M101"});
    requestsOfSave("200103020002", fourCourses);
    // Each call needs a register number of its own, as a used one would be refused and the count
    // would be that of a failed save.
    const qint64 one = requestsOfSave("200103020003", {"M101"});
    const qint64 four = requestsOfSave("200103020004", fourCourses);

    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(coursesOf(s.db, "200103020004"), QStringList({"E201", "M101", "M102", "M103"}));
    // Four courses need three more inserts than one. A catalogue check per course would add
    // another three, a difference of 6.
    QCOMPARE(four - one, qint64(3));
}

// Two clerks add the same register number: the one who saves second is told the number
// is used and keeps the edit; only the first clerk's registration is stored.
void Form4Test::sameRegisterNumberSavedMeanwhile()
{
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithNumbers("200103020001", "A0800002");
    s.pickInto(1, "M101");
    s.pickInto(2, "M102");
    // Stored straight into the database after the editor was filled in, so the editor cannot know
    // of it until it saves.
    s.db.addRegistration("200103020001", "A0800001", "2001/4/1", {"E201"});
    s.press(Command::Save);

    QCOMPARE(s.dialogs->messages(),
             QStringList{"The registration number 200103020001 is already used.\n"
                         + TestDb::byEngine("UNIQUE constraint failed: select_father.register_no",
                                            "duplicate key value violates unique constraint "
                                            "\"select_father_register_no_key\"")});
    QCOMPARE(s.enabled(), states::editing);
    QCOMPARE(s.header().mid(0, 2), (QStringList{"200103020001", "A0800002"}));
    QCOMPARE(s.gridCourses(), (QStringList{"M101", "M102"}));
    QCOMPARE(rowsOf(s.db, "SELECT student_no FROM select_father WHERE register_no = '200103020001'"),
             QStringList{"A0800001"});
    // E201 alone: neither M101 nor M102 was attached to the other clerk's registration of the same
    // number.
    QCOMPARE(coursesOf(s.db, "200103020001"), QStringList{"E201"});
}

void Form4Test::registrationChangedMeanwhile_data()
{
    QTest::addColumn<QString>("command");   // "modify", "delete whole", "delete courses"
    QTest::addColumn<QString>("other");     // what another clerk, or program, did to the first registration
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("firstCourses");   // stored under the first registration after
    const QString saved = "The registration 200103010001 was not saved: someone else changed or deleted it after"
                          " this window read it. The window now shows what is stored.";
    const QString deleted = "The registration 200103010001 was not deleted: someone else changed or deleted it"
                            " after this window read it. The window now shows what is stored.";
    const QString courses = "The 2 courses were not deleted: someone else changed or deleted them after this"
                            " window read them. The window now shows what is stored.";
    const QStringList three{"M101", "M102", "M103"};
    QTest::newRow("modify after date changed") << "modify" << "date" << saved << kFirst << three;
    // The first registration is gone, so the window moves on to the second, and no courses are
    // left under the first.
    QTest::newRow("modify after deleted") << "modify" << "delete" << saved << kSecond << QStringList();
    QTest::newRow("delete after date changed") << "delete whole" << "date" << deleted << kFirst << three;
    QTest::newRow("delete after deleted") << "delete whole" << "delete" << deleted << kSecond << QStringList();
    // The rows marked are M102 and M103, and M102 is already gone. M103 must stay as well: the
    // delete covers both rows or none.
    QTest::newRow("courses deleted after one went") << "delete courses" << "course" << courses << kFirst
                                                    << QStringList{"M101", "M103"};
    QTest::newRow("modify after another program changed the date") << "modify" << "program date" << saved << kFirst
                                                                    << three;
    QTest::newRow("delete after another program changed the date") << "delete whole" << "program date" << deleted
                                                                    << kFirst << three;
}

// Another clerk changes or deletes the registration this window shows, or another
// program changes it with a plain statement: this window's Save or Delete overwrites
// and deletes nothing, says so, and shows what is stored.
void Form4Test::registrationChangedMeanwhile()
{
    QFETCH(QString, command);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QStringList, firstCourses);
    Session s;
    standardRows(s.db);
    s.open();
    // The edit or the selection is made first, the foreign change comes next and the command last.
    // In another order the window would have read the new state and there would be no conflict.
    if (command == "modify") {
        s.press(Command::Modify);
        s.typeInto(4, "2001/4/1");
        s.pickInto(4, "E201");
    } else if (command == "delete courses") {
        s.dragRows(2, 3);
    }
    // The other side's action. For the clerk's write, an empty column name means that the row is
    // deleted, while register_date is set to the value given.
    if (other == "course")
        s.db.exec("DELETE FROM select_son WHERE register_no = ? AND sub_no = 'M102'", {kFirst});
    else if (other == "program date")
        s.db.anotherProgramWrites("UPDATE select_father SET register_date = '2001/5/5' WHERE register_no = ?", {kFirst});
    else
        s.db.anotherClerkWrites(store::statements::registrationHeaders(), "register_no", kFirst,
                                other == "date" ? "register_date" : QString(), "2001/5/5");
    s.dialogs->clear();
    if (command == "modify") {
        s.press(Command::Save);
    } else {
        // Yes to the question, then the style: 0 deletes the registration, 1 the selected course
        // rows.
        s.dialogs->yesNoAnswers.enqueue(true);
        s.dialogs->inputAnswers.enqueue(command == "delete whole" ? "0" : "1");
        s.press(Command::Delete);
    }

    QCOMPARE(s.dialogs->messages().size(), 1);
    QVERIFY2(s.dialogs->messages().first().startsWith(message), qPrintable(s.dialogs->messages().first()));
    QTEST(s.box(0)->text(), "shown");
    // Whatever is on display now, its grid has to match the stored rows, so the course picked
    // before the refused save, E201, must be gone from it.
    QCOMPARE(s.gridCourses(), coursesOf(s.db, s.box(0)->text()));
    QCOMPARE(s.enabled(), states::browsing);
    QCOMPARE(coursesOf(s.db, kFirst), firstCourses);
    // Both "date" and "program date" end in "date" and must leave the other side's 2001/5/5, not
    // the 2001/4/1 typed here. A vanished course leaves the original date.
    QCOMPARE(rowsOf(s.db, "SELECT register_date FROM select_father WHERE register_no = ?", {kFirst}),
             other == "delete" ? QStringList() : QStringList{other.endsWith("date") ? "2001/5/5" : "2001/3/1"});
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_father").toInt(), other == "delete" ? 2 : 3);
}

void Form4Test::deleteStyles_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("dragFrom");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstCourses");
    QTest::addColumn<QString>("shown");
    const QStringList all{kFirst, kSecond, kThird};
    const QStringList three{"M101", "M102", "M103"};
    // Answering No ends the command, so the style is not asked and the selected rows stay.
    QTest::newRow("answered no") << false << "0" << 2 << 4 << all << three << kFirst;
    // From row 0 to row 0 is a plain click on the heading; style 0 needs no selection.
    QTest::newRow("whole registration") << true << "0" << 0 << 0 << QStringList{kSecond, kThird} << QStringList()
                                        << kSecond;
    // The three courses are in rows 1 to 3, so the drag from 2 to 4 ends on the blank row below.
    // M102 and M103 go and M101 stays.
    QTest::newRow("range dragged down") << true << "1" << 2 << 4 << all << QStringList{"M101"} << kFirst;
    QTest::newRow("range dragged up") << true << "1" << 4 << 2 << all << QStringList{"M101"} << kFirst;
    // A click without a drag marks no range, so style 1 finds nothing to delete.
    QTest::newRow("click without drag") << true << "1" << 2 << 2 << all << three << kFirst;
    // The style has to be exactly the digit: with a blank before it nothing is deleted and no
    // message comes.
    QTest::newRow("blank around digit") << true << " 1" << 2 << 4 << all << three << kFirst;
    QTest::newRow("cancelled style") << true << "" << 2 << 4 << all << three << kFirst;
}

void Form4Test::deleteStyles()
{
    QFETCH(bool, yes);
    QFETCH(QString, style);
    QFETCH(int, dragFrom);
    QFETCH(int, dragTo);
    QFETCH(QStringList, firstCourses);
    Session s;
    standardRows(s.db);
    s.open();
    s.dragRows(dragFrom, dragTo);
    // The register box typed into while browsing does not redirect the delete.
    s.box(0)->setText(kSecond);
    s.dialogs->yesNoAnswers.enqueue(yes);
    // Queued even where the answer is No; the prompt is then not shown.
    s.dialogs->inputAnswers.enqueue(style);
    s.press(Command::Delete);

    QCOMPARE(s.dialogs->calls.first().text, QStringLiteral("Are you sure delete the record?"));
    QCOMPARE(s.dialogs->calls.first().title, QStringLiteral("Delete record"));
    if (yes) {
        QCOMPARE(s.dialogs->calls.at(1).text,
                 QStringLiteral("Delete all view_data-->Press 0\uFF0Cdelete selected data--->Press 1"));
        QCOMPARE(s.dialogs->calls.at(1).title, QStringLiteral("delete style select"));
    }
    QCOMPARE(s.dialogs->messages(), QStringList());
    QTEST(rowsOf(s.db, "SELECT register_no FROM select_father ORDER BY register_no"), "headers");
    QCOMPARE(coursesOf(s.db, kFirst), firstCourses);
    // The second registration's number was put into the box before the delete, so its course would
    // be missing if the box decided what to delete.
    QCOMPARE(coursesOf(s.db, kSecond), QStringList({"M103"}));
    if (style == "1")
        QCOMPARE(s.gridCourses(), firstCourses);
    // The number shown is compared only after a whole delete, which moves the display to another
    // registration.
    if (style == "0" && yes)
        QTEST(s.box(0)->text(), "shown");
}

void Form4Test::deleteIsOneChangeThatUndoBringsBack_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("dragFrom");
    QTest::addColumn<int>("dragTo");
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("whole registration") << "0" << 0 << 0
        << QStringList{"select_father delete", "select_son delete", "select_son delete", "select_son delete"};
    // The drag covers three rows, but the last is blank, so two deletions are recorded.
    QTest::newRow("range of courses") << "1" << 2 << 4 << QStringList{"select_son delete", "select_son delete"};
}

// The history sees a Delete as the clerk does: one change, undone whole.
void Form4Test::deleteIsOneChangeThatUndoBringsBack()
{
    QFETCH(QString, style);
    QFETCH(int, dragFrom);
    QFETCH(int, dragTo);
    QFETCH(QStringList, changes);
    Session s;
    standardRows(s.db);
    // A picture of both tables, in id order, so that rows coming back in another order would be
    // noticed. The coalesce is needed because joining a text with null gives null.
    const QStringList before = rowsOf(s.db, "SELECT register_no || ' ' || coalesce(sub_no, '') FROM select_son ORDER BY id")
                               + rowsOf(s.db, "SELECT register_no || ' ' || student_no FROM select_father ORDER BY id");
    s.open();
    s.dragRows(dragFrom, dragTo);
    s.dialogs->yesNoAnswers.enqueue(true);
    s.dialogs->inputAnswers.enqueue(style);
    s.press(Command::Delete);

    // Opened by its path, so the history is read and undone apart from the editor's own session.
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(s.db.path());
    // Asks for one entry and takes its group, the one the Delete has just written. value(0) gives
    // a default entry when the history is empty, where first() would not be allowed.
    const qint64 group = store::readChanges(*db, {{}, {}, {}, 1}).value(0).group;
    QStringList found;
    // Reads the history again without a limit and keeps the entries of that group. A delete spread
    // over several groups would come out too short here.
    for (const store::Change &change : store::readChanges(*db, {}))
        if (change.group == group)
            found << change.table + " " + change.action;
    // Sorted, as the comparison is about which changes were recorded and not about their order
    // within the group.
    found.sort();
    QCOMPARE(found, changes);

    store::undoChange(*db, group);
    QCOMPARE(rowsOf(s.db, "SELECT register_no || ' ' || coalesce(sub_no, '') FROM select_son ORDER BY id")
                 + rowsOf(s.db, "SELECT register_no || ' ' || student_no FROM select_father ORDER BY id"),
             before);
}

void Form4Test::deleteWhileLockedKeepsEverything_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("messages");
    // Both messages end the same way: a sentence of the editor, then the text of the engine.
    const QString locked = "another program is using the database.\n" + TestDb::lockedText();
    QTest::newRow("whole registration") << "0" << QStringList{"The registration 200103010001 was not deleted: " + locked};
    QTest::newRow("dragged courses") << "1" << QStringList{"The 3 courses were not deleted: " + locked};
}

// Another program holding the file: the engine's message, nothing deleted, and the
// editor still on the registration it showed.
void Form4Test::deleteWhileLockedKeepsEverything()
{
    QFETCH(QString, style);
    Session s;
    standardRows(s.db);
    s.open();
    // Marks all three courses. Style 0 does not use the selection, so one setup serves both rows.
    s.dragRows(1, 3);
    s.dialogs->yesNoAnswers.enqueue(true);
    s.dialogs->inputAnswers.enqueue(style);
    // Taken after the answers are queued and released before the counts are read, so that it meets
    // the Delete alone.
    s.db.holdLock(true);
    s.press(Command::Delete);
    s.db.releaseLock();

    QTEST(s.dialogs->messages(), "messages");
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_father").toInt(), 3);
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), 4);
    QCOMPARE(s.box(0)->text(), kFirst);
    QCOMPARE(s.gridCourses(), QStringList({"M101", "M102", "M103"}));
    // The record set has to be still on the first registration, otherwise Next would lead
    // somewhere else or fail.
    s.press(Command::Next);
    QCOMPARE(s.box(0)->text(), kSecond);
}

void Form4Test::deleteWholeShowsNeighbour_data()
{
    QTest::addColumn<QStringList>("registrations");
    QTest::addColumn<Command>("moveTo");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("enabled");
    // With nothing after the deleted registration, the one before it is shown. When there is a
    // next one, that is shown instead, as in deleteStyles.
    QTest::newRow("the last") << QStringList{kFirst, kSecond, kThird} << Command::Last << kSecond << states::browsing;
    // Nothing is left to show, so the boxes are blank and the buttons go to the state of an empty
    // table.
    QTest::newRow("the only one") << QStringList{kFirst} << Command::First << "" << states::empty;
}

void Form4Test::deleteWholeShowsNeighbour()
{
    QFETCH(QStringList, registrations);
    QFETCH(Command, moveTo);
    Session s;
    s.db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    s.db.addCourse("M101", "Algebra", "3");
    for (const QString &registerNo : registrations)
        s.db.addRegistration(registerNo, "A0800001", "2001/3/1", {"M101"});
    s.open();
    s.press(moveTo);
    s.dialogs->yesNoAnswers.enqueue(true);
    s.dialogs->inputAnswers.enqueue("0");
    s.press(Command::Delete);

    QTEST(s.box(0)->text(), "shown");
    QTEST(s.enabled(), "enabled");
    // Each registration has one course, so one row fewer shows that the courses went with their
    // header.
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), registrations.size() - 1);
}

void Form4Test::cancel_data()
{
    QTest::addColumn<bool>("registrations");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("courseRows");
    QTest::addColumn<QStringList>("enabled");
    const QStringList first{kFirst, "A0800001", QStringLiteral("王小明"), "101", "2001/3/1"};
    const QStringList three{"M101", "M102", "M103"};
    QTest::newRow("after add") << true << Command::Add << first << three << states::browsing;
    QTest::newRow("after modify") << true << Command::Modify << first << three << states::browsing;
    // With no registration to go back to, Cancel leaves blank boxes and the state of an empty
    // table.
    QTest::newRow("after add, none stored") << false << Command::Add << QStringList{"", "", "", "", ""}
                                            << QStringList() << states::empty;
}

void Form4Test::cancel()
{
    QFETCH(bool, registrations);
    QFETCH(Command, command);
    Session s;
    standardRows(s.db);
    // Removes the headers only. The four course rows stay, so the count at the end is 4 in each
    // case.
    if (!registrations)
        s.db.exec("DELETE FROM select_father");
    s.open();
    s.press(command);
    // Changes the header and a course and leaves the box and the list open on row 2, so that
    // Cancel has something of each kind to take back.
    s.typeInto(0, "200199999999");
    s.typeInto(1, "A0800002");
    s.pickInto(1, "E201");
    s.clickCell(2, 0);
    s.press(Command::Cancel);

    QTEST(s.header(), "header");
    QTEST(s.gridCourses(), "courseRows");
    QTEST(s.enabled(), "enabled");
    QVERIFY(!s.list()->isVisible());
    QVERIFY(!s.text2()->isVisible());
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), 4);
}

// More than 149 courses under one registration: all shown, a blank row after them,
// and a course picked into that row is saved.
void Form4Test::gridHoldsEveryCourse()
{
    Session s;
    s.db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    QStringList subNos;
    // One transaction around the setup, so that the 160 courses and the registration are not each
    // committed by themselves.
    s.db.exec("BEGIN");
    for (int i = 0; i < 160; ++i) {
        // Padded to three digits, C000 to C159, so the text order is the same as the number order
        // and the grid can be compared with this list.
        subNos << QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
        s.db.addCourse(subNos.last(), "Course", "1");
    }
    s.db.addCourse("Z999", "Extra", "1");
    s.db.addRegistration(kFirst, "A0800001", "2001/3/1", subNos);
    s.db.exec("COMMIT");
    s.open();

    QCOMPARE(s.gridCourses(), subNos);
    // One row of headings, 160 courses and a blank row make 162. The blank one has index 161, the
    // row the editing box must be able to reach.
    QVERIFY(s.grid()->Rows() >= 162);
    QVERIFY(s.form->gridEditing().lastRow() >= 161);

    s.press(Command::Modify);
    // Row 161 has to be in view before it can be clicked.
    s.grid()->setTopRow(155);
    settle();
    s.pickInto(161, "Z999");
    // Filling the last blank row has to add another one below it, or no further course could be
    // picked.
    QVERIFY(s.grid()->Rows() >= 163);
    s.press(Command::Save);
    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(s.db.scalar("SELECT count(*) FROM select_son").toInt(), 161);
}

// The total beside the grid follows the registration shown and the edit: the moves and
// Find, an Add and its picks (a credit that is not a digit counting 0), Cancel, a
// Modify replacing a course, its Save, and a delete of course rows.
void Form4Test::creditTotalFollowsTheRegistration()
{
    Session s;
    standardRows(s.db);
    s.db.addCourse("X001", "Seminar", "x");
    s.open();
    // Settles before reading, so that a total updated through the event loop is up to date. The
    // label is fetched anew on each call.
    const auto total = [&s] {
        settle();
        return s.creditTotal()->text();
    };
    QCOMPARE(total(), QStringLiteral("Total credits: 9"));
    // The accessible name must carry the figure too, or a screen reader would tell an outdated
    // total.
    QCOMPARE(s.creditTotal()->accessibleName(), QStringLiteral("Total credits: 9"));
    s.press(Command::Next);
    QCOMPARE(total(), QStringLiteral("Total credits: 4"));
    s.press(Command::Next);
    QCOMPARE(total(), QStringLiteral("Total credits: 0"));
    s.dialogs->inputAnswers << kFirst;
    s.press(Command::Find);
    QCOMPARE(total(), QStringLiteral("Total credits: 9"));

    // The Add starts with an empty grid, so the 9 of the registration shown before must not
    // remain.
    s.addWithNumbers("200103020001", "A0800002");
    QCOMPARE(total(), QStringLiteral("Total credits: 0"));
    s.pickInto(1, "M103");
    QCOMPARE(total(), QStringLiteral("Total credits: 4"));
    s.pickInto(2, "X001");
    QCOMPARE(total(), QStringLiteral("Total credits: 4"));
    // Replaces M103, so its 4 are taken off before the 2 of E201 count; X001 still adds nothing.
    s.pickInto(1, "E201");
    QCOMPARE(total(), QStringLiteral("Total credits: 2"));
    s.press(Command::Cancel);
    QCOMPARE(total(), QStringLiteral("Total credits: 9"));

    s.press(Command::Modify);
    // E201 with 2 credits replaces M101 with 3: 9 - 3 + 2 = 8.
    s.pickInto(1, "E201");
    QCOMPARE(total(), QStringLiteral("Total credits: 8"));
    s.pickInto(4, "X001");
    QCOMPARE(total(), QStringLiteral("Total credits: 8"));
    s.press(Command::Save);
    QCOMPARE(s.dialogs->messages(), QStringList());
    QCOMPARE(total(), QStringLiteral("Total credits: 8"));

    s.dragRows(2, 3);   // M102 (2) and M103 (4)
    s.dialogs->yesNoAnswers << true;
    s.dialogs->inputAnswers << "1";
    s.press(Command::Delete);
    // After the save the rows stand as E201, M102, M103, X001, so rows 2 and 3 were the two in the
    // middle. 8 - 2 - 4 leaves 2.
    QCOMPARE(s.gridCourses(), QStringList({"E201", "X001"}));
    QCOMPARE(total(), QStringLiteral("Total credits: 2"));
}

void Form4Test::creditLimitsAskOnSave_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("question");   // empty: none asked
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("corrected");   // after No: the picks that fit, by row
    const QString fewer = "This registration has 3 credits, fewer than the 5 a registration should have at least.\n"
                          "Save it anyway?";
    const QString more = "This registration has 7 credits, more than the 6 a registration should have at most.\n"
                         "Save it anyway?";
    const QStringList none;
    QTest::newRow("no limits") << "" << "" << QStringList{"M101"} << "Total credits: 3" << "" << false << none;
    // With both limits set the label names them even when the total is within.
    QTest::newRow("within") << "2" << "6" << QStringList{"M101"} << "Total credits: 3 (limits 2 to 6)" << ""
                            << false << none;
    QTest::newRow("fewer, Yes") << "5" << "" << QStringList{"M101"} << "Total credits: 3 (at least 5)" << fewer
                                << true << none;
    // The corrected picks have 3 + 2 = 5 credits, exactly the minimum: a total equal to a limit is
    // accepted.
    QTest::newRow("fewer, No") << "5" << "" << QStringList{"M101"} << "Total credits: 3 (at least 5)" << fewer
                               << false << QStringList{"M101", "M102"};
    // 3 + 4 = 7 is over the maximum of 6. With E201 in place of M103 it is 3 + 2 = 5.
    QTest::newRow("more, No") << "" << "6" << QStringList{"M101", "M103"} << "Total credits: 7 (at most 6)" << more
                              << false << QStringList{"M101", "E201"};
    // Neither text is usable as a limit, so the label and the save behave as if nothing had been
    // set.
    QTest::newRow("settings not numbers") << "five" << "-1" << QStringList{"M101"} << "Total credits: 3" << ""
                                          << false << none;
}

// Save asks when the total is outside the limits: Yes saves, No returns to the edit
// with the input in place, from where a corrected edit saves without asking.
void Form4Test::creditLimitsAskOnSave()
{
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QStringList, picks);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    CreditSettings limits(minimum, maximum);
    Session s;
    standardRows(s.db);
    s.open();
    s.addWithCourses("200103020001", "A0800002", picks);
    settle();
    QTEST(s.creditTotal()->text(), "label");
    // The row has a question exactly when its total breaks a limit, so this one flag also decides
    // the colour and the weight of the label.
    const bool outside = !question.isEmpty();
    QCOMPARE(s.creditTotal()->palette().color(QPalette::WindowText) == QColor(192, 0, 0), outside);
    QCOMPARE(s.creditTotal()->font().bold(), outside);
    s.dialogs->clear();
    // Also queued where no question is expected; the list of questions asked shows whether it was
    // needed.
    s.dialogs->yesNoAnswers << yes;
    s.press(Command::Save);

    QStringList asked;
    // Only the yes-or-no questions are gathered, with their title, so that an unexpected one shows
    // up with its text.
    for (const ScriptedDialogs::Call &call : s.dialogs->calls)
        if (call.kind == "askYesNo")
            asked << call.text + "|" + call.title;
    QCOMPARE(asked, outside ? QStringList{question + "|Credit total"} : QStringList());
    QCOMPARE(s.dialogs->messages(), QStringList());
    const bool saved = !outside || yes;
    QCOMPARE(coursesOf(s.db, "200103020001"), saved ? picks : QStringList());
    QCOMPARE(s.enabled(), saved ? states::browsing : states::editing);
    if (saved)
        return;
    QCOMPARE(s.header().mid(0, 2), QStringList({"200103020001", "A0800002"}));
    QCOMPARE(s.gridCourses(), picks);
    // Corrected into the limits: saved without a question.
    QFETCH(QStringList, corrected);
    // Picks only where the corrected row differs or is new: M101 stays, and row 2 is replaced in
    // one case and added in the other.
    for (int i = 0; i < corrected.size(); ++i)
        if (i >= picks.size() || picks[i] != corrected[i])
            s.pickInto(i + 1, corrected[i]);
    s.dialogs->clear();
    s.press(Command::Save);
    // No dialog of any kind may appear, neither the question nor a message.
    QCOMPARE(s.dialogs->calls.size(), 0);
    // The stored courses are read in number order, so M101, E201 has to become E201, M101 first.
    corrected.sort();
    QCOMPARE(coursesOf(s.db, "200103020001"), corrected);
}

// The total is beyond the design: it stands where it covers no control of the window,
// the in-cell box's and the pick list's design places included, and its longest text fits.
void Form4Test::creditTotalOverlapsNoControl()
{
    // Two limits of three digits each give the label its longest form.
    CreditSettings limits("100", "120");
    store::Session none;
    selection::Form4 form(none, nullptr);
    auto *total = form.findChild<selection::CreditTotalLabel *>("creditTotal");
    // The form has no registration, so its total is 0 and below the minimum of 100. That puts the
    // label into its bold state, in which the text is widest.
    total->setLimits(selection::CreditLimits::fromSettings());   // outside: bold
    // The bracket in the pattern keeps the replacement to the total; the zeros in 100 and 120 are
    // not followed by one.
    total->setText(total->text().replace("0 (", "999 ("));
    QCOMPARE(total->text(), QStringLiteral("Total credits: 999 (limits 100 to 120)"));
    total->adjustSize();
    QVERIFY(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width());
    // Uses the largest size the label may take, not its present one, so that a longer text later
    // cannot reach a control either.
    const QRect room(total->pos(), total->maximumSize());
    // Direct children only, because their positions are relative to the form, as the label's is.
    // Hidden ones are among them, so the in-cell box and the pick list count at the places the
    // form gave them.
    for (QWidget *control : form.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Leaves out the label itself, which would always overlap its own area, and children that
        // are windows of their own and do not lie on the form.
        if (control != total && !control->isWindow())
            QVERIFY2(!control->geometry().intersects(room), qPrintable(control->objectName()));
    }
}

// Creates the QApplication that widgets need before the first form is built.
QTEST_MAIN(Form4Test)
#include "tst_form4.moc"
