/*
 * Drives the student form as a clerk would and checks what it shows against what is stored. A test
 * fills a TestDb, opens an Editor on it, presses buttons and types into the boxes, then compares
 * four things: the boxes, the enabled buttons, the recorded dialogs and the rows read straight
 * from the database. Answers to questions must be queued before the press that asks them, and the
 * dialog record is cleared just before the step under test so that earlier messages do not count.
 * The TestDb is declared before the Editor, so it outlives the form.
 */
#include "editorfixture.h"
#include "form1.h"
#include "query.h"
#include "recordset.h"
#include "scripteddialogs.h"
#include "studentfields.h"
#include "testdb.h"
#include "units.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <optional>

using students::kFieldCount;

namespace {

const QString kBrowsingWarning = QStringLiteral("Please select 'Add' or 'Cancel' button");
using Command = ui::Command;

// The student editor opened over a test database (or none), with its boxes by index.
class Editor : public EditorFixture {
public:
    // The database must be in use before the form opens, because the form loads its students while
    // opening; a message about the load is already recorded when the constructor returns.
    explicit Editor(const TestDb &db)
    {
        useDatabase(db);
        form = open<students::Form1>();
    }
    // An editor whose load runs without a database.
    Editor() { form = open<students::Form1>(); }

    // The index is also the column's position in student_data: 0 is the number, 1 the name, 4 the
    // sex, 16 the graduation mark and 21 the last box.
    QLineEdit *box(int i) const { return child<QLineEdit>(QStringLiteral("Text1_%1").arg(i)); }
    void type(int i, const QString &text) { EditorFixture::type(box(i), text); }
    // Empties the box by a key press, so the form sees an edit by the user, which QLineEdit
    // reports differently from a change made by setText(). Tests that replace a value call this
    // before type().
    void erase(int i)
    {
        box(i)->selectAll();
        QTest::keyClick(box(i), Qt::Key_Delete);
    }
    QString shown(int i) const { return box(i)->text(); }
    // Reads the number from the form's record set, not from box 0, so a test can tell when the
    // display and the current record part ways. The form must have a record set placed on a row:
    // after a failed load records() is null.
    QString currentStudent() const { return form->records()->Fields(0).toString(); }

    // Turns null by itself when the form is destroyed, which endEnablesMainWindow() waits for.
    QPointer<students::Form1> form;
};

// Another process holding the database's write lock for its lifetime.
// Another program holding the write lock, for the object's lifetime.
class WriteLock {
public:
    // The lock is tied to a scope because a failing QCOMPARE returns from the test at once; the
    // destructor still releases it then.
    explicit WriteLock(TestDb &db) : m_db(db) { m_db.holdLock(); }
    ~WriteLock() { m_db.releaseLock(); }

private:
    // Held by reference, so the TestDb must outlive the lock.
    TestDb &m_db;
};

// The database file made read-only, even for the owner and root, for the object's
// lifetime (the immutable attribute; made() is false where it cannot be set).
class ReadOnlyFile {
public:
    // QProcess::execute() returns the exit code, or a negative number when the program cannot be
    // started, so made() is false both where chattr is absent and where it is not permitted.
    explicit ReadOnlyFile(const QString &path)
        : m_path(path), m_made(QProcess::execute("chattr", {"+i", path}) == 0)
    {
    }
    // An immutable file can be neither written nor removed, so the attribute has to go before a
    // Save is tried again or the file is deleted. It is taken off only if this object set it.
    ~ReadOnlyFile()
    {
        if (m_made)
            QProcess::execute("chattr", {"-i", m_path});
    }
    // The caller must ask before relying on the file being read-only; the constructor reports
    // nothing itself.
    bool made() const { return m_made; }

private:
    QString m_path;
    bool m_made;
};

// Reads the palette, not drawn pixels, so a colour change can be checked without waiting for a
// repaint.
QColor background(QWidget *w)
{
    return w->palette().color(w->backgroundRole());
}

// A column value for comparison: the driver gives nulls a type, so null is spelled out.
QString stored(const QVariant &value)
{
    // toString() alone would give "" for a null and for an empty text; here the first becomes
    // "<null>" and the second stays "", so the two cannot pass for each other.
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

// Reads the table directly, past the form. The sorting makes the result independent of the order
// of insertion, so expected lists must be written in ascending order.
QStringList studentNumbers(const TestDb &db)
{
    QStringList numbers;
    for (const QVariantList &row : db.read("SELECT student_no FROM student_data ORDER BY student_no"))
        numbers << row.first().toString();
    return numbers;
}

// The name is derived from the number, "名A0800001" for A0800001, so a test can tell whether a name
// shown or stored belongs to the number beside it.
void addStudents(TestDb &db, const QStringList &numbers)
{
    for (const QString &no : numbers)
        db.addStudent(no, "名" + no);
}

} // namespace

// Qt Test finds its tests through these private slots and runs each with the rows of the slot of
// the same name ending in _data, where there is one. A new test must be declared here to run at
// all.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the substitutes are in place when fitsTheDesignArea()
    // measures captions.
    void initTestCase() { gui::installFontSubstitutes(); }
    void modifySaveRecordsTheChangedColumnOnly();
    void window_data();
    void window();
    void fitsTheDesignArea();
    void buttonsAndFrames();
    void codesShownAsWords_data();
    void codesShownAsWords();
    void wordsStoredAsCodes_data();
    void wordsStoredAsCodes();
    void codedBoxRefusesOtherText_data();
    void codedBoxRefusesOtherText();
    void everyBoxAtItsLimitInChinese();
    void longStoredValuesShowWholeAndStay();
    void loadOfAnEmptyTable();
    void loadWithoutDatabase();
    void loadFailureReleasesOtherSets();
    void buttonStates_data();
    void buttonStates();
    void browsingWarning();
    void editColouringAndEnter();
    void editStartedByAccessKey_data();
    void editStartedByAccessKey();
    void moves_data();
    void moves();
    void find_data();
    void find();
    void findByName_data();
    void findByName();
    void saveRefusedForEmptyRequiredBox_data();
    void saveRefusedForEmptyRequiredBox();
    void addMakesNewStudentCurrent();
    void firstStudentOfAnEmptyTable();
    void modifyKeepsEmptiedColumn();
    void modifiedNumberKeepsItsPlace();
    void deleteStudent_data();
    void deleteStudent();
    void deleteStudentWithRegistrations_data();
    void deleteStudentWithRegistrations();
    void cancel_data();
    void cancel();
    void failedSaveKeepsTheEdit_data();
    void failedSaveKeepsTheEdit();
    void deleteRefusedWhileLocked();
    void recordChangedByAnotherClerk_data();
    void recordChangedByAnotherClerk();
    void endEnablesMainWindow();
};

void TestForm1::window_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < kFieldCount; ++i)
        QTest::addRow("Text1_%d", i) << i;
}

// Each box: its design place, character limit and caption, reachable by its label.
void TestForm1::window()
{
    QFETCH(int, index);
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    // The layout table is the expected side. Its entries, the boxes and the labels share one
    // index, so an entry out of order shows up as a wrong place, limit or caption.
    const students::FieldLayout &f = students::fieldLayouts()[index];
    QLineEdit *box = ed.box(index);
    QVERIFY(box);
    QCOMPARE(box->geometry(), gui::twipsRect(f.boxLeft, f.boxTop, f.boxWidth, 285));
    QCOMPARE(box->maxLength(), f.maxChars);
    auto *label = ed.form->findChild<QLabel *>(QStringLiteral("Label1_%1").arg(index));
    QVERIFY(label);
    QCOMPARE(label->text(), QString::fromLatin1(f.caption));
    // The buddy link is what lets a label's access key move the focus to its box.
    QCOMPARE(label->buddy(), box);
    QCOMPARE(label->x(), gui::px(f.captionLeft));
    QCOMPARE(ed.form->windowTitle(), QStringLiteral("Student_data"));
}

// Nothing lies outside the design area, which fits a 1024 x 768 screen, and no
// button caption is clipped.
void TestForm1::fitsTheDesignArea()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    const QRect design(0, 0, gui::px(9504), gui::px(6864));
    QVERIFY(design.width() <= 1024 && design.height() <= 768);
    // geometry() is relative to the parent, so just the form's direct children can be compared
    // with the design area; a button inside a frame has coordinates of that frame.
    for (QWidget *child : ed.form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Separate windows have screen coordinates, and hidden widgets take no room on the form.
        if (child->isWindow() || !child->isVisible())
            continue;
        QVERIFY2(design.contains(child->geometry()), qPrintable(child->objectName()));
    }
    for (int i = 0; i < kFieldCount; ++i) {
        auto *label = ed.form->findChild<QLabel *>(QStringLiteral("Label1_%1").arg(i));
        // QRect::right() is the last column inside the rectangle, so a label may touch its box: x
        // 10 and width 90 give 99, which is less than a box at 100.
        QVERIFY2(label->geometry().right() < ed.box(i)->x(), qPrintable(label->text()));
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
    }
    for (const char *name : {"Label2", "Label3"}) {
        auto *label = ed.form->findChild<QLabel *>(name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
    }
    for (QPushButton *b : ed.form->findChildren<QPushButton *>()) {
        const QString name = b->objectName();
        // The ampersand marks the access key and is not drawn, so "Find &F" is measured as "Find
        // F". text() returns a copy, so the button keeps its caption. The 8 pixels leave room for
        // the button's edges.
        QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove('&')) + 8 <= b->width(),
                 qPrintable(name));
    }
}

// Captions with their access keys, each button in its frame; the move buttons'
// indexes are not their places.
void TestForm1::buttonsAndFrames()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    // The left positions are in design units and count from the frame, not from the form. Cancel
    // and End are expected at the same place in Frame2, so moving one means moving both.
    const QList<std::tuple<QString, QString, QString, int>> buttons{
        {"Command1", "Find &F", "Frame1", 60},       {"Command2_1", "Previous &P", "Frame1", 960},
        {"Command2_2", "Next &N", "Frame1", 1800},   {"Command2_0", "Top &T", "Frame1", 2640},
        {"Command2_3", "Bottom&B", "Frame1", 3480},  {"Command3", "Add &A", "Frame2", 180},
        {"Command4", "Modify &M", "Frame2", 1080},   {"Command5", "Delete &D", "Frame2", 1920},
        {"Command6", "Save &S", "Frame2", 2760},     {"Command7", "Cancel &C", "Frame2", 3600},
        {"Command8", "End &E", "Frame2", 3600}};
    for (const auto &[name, caption, frame, left] : buttons) {
        auto *b = ed.child<QPushButton>(name);
        QCOMPARE(b->text(), caption);
        // The parent is checked before x(), since x() is measured within the parent.
        QCOMPARE(b->parentWidget()->objectName(), frame);
        QCOMPARE(b->x(), gui::px(left));
    }
    // The title is read as a property, so the test does not depend on the frame's class; a missing
    // property would read as an empty text and fail.
    QCOMPARE(ed.form->findChild<QWidget *>("Frame1")->property("title").toString(), QStringLiteral("Move_key"));
    QCOMPARE(ed.form->findChild<QWidget *>("Frame2")->property("title").toString(),
             QStringLiteral("Function_key"));

}

// Null and empty text are expected to differ: null leaves the box empty, while "" shows the second
// word, as do "0", "2" and "Y". Just "1" gives the first word.
void TestForm1::codesShownAsWords_data()
{
    QTest::addColumn<QVariant>("sex");
    QTest::addColumn<QVariant>("graduated");
    QTest::addColumn<QString>("sexShown");
    QTest::addColumn<QString>("graduatedShown");
    QTest::newRow("null") << QVariant() << QVariant() << "" << "";
    QTest::newRow("one") << QVariant("1") << QVariant("1") << "male" << "gradure";
    QTest::newRow("zero") << QVariant("0") << QVariant("0") << "female" << "no gradure";
    QTest::newRow("other") << QVariant("2") << QVariant("Y") << "female" << "no gradure";
    QTest::newRow("empty") << QVariant("") << QVariant("") << "female" << "no gradure";
}

void TestForm1::codesShownAsWords()
{
    QFETCH(QVariant, sex);
    QFETCH(QVariant, graduated);
    QFETCH(QString, sexShown);
    QFETCH(QString, graduatedShown);
    TestDb db;
    // The null birthplace is given explicitly to check that an ordinary column without a value
    // shows as an empty box.
    db.insert("student_data", {"student_no", "cname", "birthplace", "sex", "graduated"},
              {"A0800001", "王小明", QVariant(), sex, graduated});
    Editor ed(db);
    QCOMPARE(ed.shown(0), QStringLiteral("A0800001"));
    QCOMPARE(ed.shown(1), QStringLiteral("王小明"));
    QCOMPARE(ed.shown(2), QString());
    QCOMPARE(ed.shown(4), sexShown);
    QCOMPARE(ed.shown(16), graduatedShown);
}

// The inverse of codesShownAsWords_data() for the two words; an empty box must become null, not an
// empty text, which would show as the second word when read again.
void TestForm1::wordsStoredAsCodes_data()
{
    QTest::addColumn<QString>("sexText");
    QTest::addColumn<QString>("graduatedText");
    QTest::addColumn<QVariant>("sex");
    QTest::addColumn<QVariant>("graduated");
    QTest::newRow("first words") << "male" << "gradure" << QVariant("1") << QVariant("1");
    QTest::newRow("second words") << "female" << "no gradure" << QVariant("0") << QVariant("0");
    QTest::newRow("empty") << "" << "" << QVariant() << QVariant();
}

// An Add writes the code for the exact word; an empty box leaves the column null (any
// other text is refused: codedBoxRefusesOtherText).
void TestForm1::wordsStoredAsCodes()
{
    QFETCH(QString, sexText);
    QFETCH(QString, graduatedText);
    QFETCH(QVariant, sex);
    QFETCH(QVariant, graduated);
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    QVERIFY(ed.press(Command::Add));
    ed.type(0, "A0800002");
    ed.type(1, "李大同");
    // In the "empty" row this types nothing, so the box stays as Add left it.
    ed.type(4, sexText);
    ed.type(16, graduatedText);
    QVERIFY(ed.press(Command::Save));
    const auto rows = db.read("SELECT sex, graduated, birthplace FROM student_data WHERE student_no = ?",
                              {"A0800002"});
    QCOMPARE(rows.size(), 1);
    // Both sides go through stored(), so a null carrying the driver's type equals the plain
    // QVariant() of the data row, yet still differs from "".
    QCOMPARE(stored(rows[0][0]), stored(sex));
    QCOMPARE(stored(rows[0][1]), stored(graduated));
    // A box that was not touched during the Add leaves null in its column, not an empty text.
    QVERIFY(rows[0][2].isNull());
    QCOMPARE(ed.shown(4), sexText);   // the boxes are not read back after a save
}

void TestForm1::codedBoxRefusesOtherText_data()
{
    QTest::addColumn<ui::Mode>("edit");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal");   // empty: saved
    QTest::addColumn<QVariant>("stored");   // the column after a saving Save
    const int sex = students::kSexColumn;
    const int graduated = students::kGraduatedColumn;
    const QString sexRefused = "Sex takes one of: male, female.";
    const QString graduatedRefused = "Graduate? takes one of: gradure, no gradure.";
    const auto add = ui::Mode::Adding;
    const auto modify = ui::Mode::Modifying;
    // In the refused rows the last value is not what this text stores: it is the result of the
    // second Save, after the test has typed the second word, whose code is "0". "Male" shows that
    // case counts, and "1" that the stored code is no substitute for its word.
    QTest::newRow("add, unknown sex") << add << sex << "x" << sexRefused << QVariant("0");
    QTest::newRow("add, capital") << add << sex << "Male" << sexRefused << QVariant("0");
    QTest::newRow("add, code typed") << add << sex << "1" << sexRefused << QVariant("0");
    QTest::newRow("add, unknown graduation") << add << graduated << "x" << graduatedRefused << QVariant("0");
    QTest::newRow("add, known word") << add << sex << "male" << QString() << QVariant("1");
    QTest::newRow("add, empty") << add << sex << "" << QString() << QVariant();
    QTest::newRow("modify, unknown sex") << modify << sex << "x" << sexRefused << QVariant("0");
    QTest::newRow("modify, unknown graduation") << modify << graduated << "no" << graduatedRefused
                                                << QVariant("0");
    QTest::newRow("modify, known word") << modify << sex << "female" << QString() << QVariant("0");
    // Differs from "add, empty" on purpose: there is no earlier value in an Add, so null results,
    // while a Modify leaves the "1" that the test inserted.
    QTest::newRow("modify, empty keeps the code") << modify << sex << "" << QString() << QVariant("1");
}

// A coded box holding a text other than its words is refused on Save as an empty
// required box is: a plain message naming the box and its words, the edit and what was
// typed kept, the box focused, nothing stored; its second word then saves.
void TestForm1::codedBoxRefusesOtherText()
{
    QFETCH(ui::Mode, edit);
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // This local name hides the helper function stored(), hence the `::stored` calls below.
    QFETCH(QVariant, stored);
    TestDb db;
    db.insert("student_data", {"student_no", "cname", "sex", "graduated"}, {"A0800001", "王小明", "1", "1"});
    Editor ed(db);
    const bool adding = edit == ui::Mode::Adding;
    QVERIFY(ed.press(adding ? Command::Add : Command::Modify));
    // Both required boxes must be filled in an Add, or Save would complain about them instead of
    // the coded box.
    if (adding) {
        ed.type(0, "A0800002");
        ed.type(1, "李大同");
    }
    // In a Modify the box already shows its word, and the text under test has to replace it.
    ed.erase(box);
    ed.type(box, text);
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    const QString column = box == students::kSexColumn ? "sex" : "graduated";
    const QString student = adding ? "A0800002" : "A0800001";
    // Queries anew at each call, so it gives the state after whichever Save came last. The
    // column's name is put into the statement because a placeholder can stand for a value but not
    // for a name.
    const auto storedValue = [&] {
        return db.scalar(QString("SELECT %1 FROM student_data WHERE student_no = ?").arg(column), {student});
    };
    if (refusal.isEmpty()) {
        QCOMPARE(ed.dialogs->messages(), QStringList{});
        QCOMPARE(::stored(storedValue()), ::stored(stored));
        QCOMPARE(ed.mode(), ui::Mode::Browsing);
        return;
    }

    QCOMPARE(ed.dialogs->messages(), QStringList{refusal});
    QCOMPARE(ed.dialogs->calls.first().icon, ui::Dialogs::Icon::Exclamation);
    QCOMPARE(ed.mode(), edit);
    QCOMPARE(ed.enabled(), states::editing);
    QCOMPARE(ed.shown(box), text);
    // Focus may arrive through the event loop, so the check waits for it.
    QTRY_COMPARE(ed.focused(), ed.box(box));
    // One unchanged row covers both modes: a Modify altered nothing and an Add left no new row.
    QCOMPARE(db.read("SELECT student_no, sex, graduated FROM student_data"),
             (QList<QVariantList>{{"A0800001", "1", "1"}}));

    ed.erase(box);
    // The last word is the second one, whose code "0" is what the refused data rows expect.
    ed.type(box, students::codeWords(box).last());
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(ed.mode(), ui::Mode::Browsing);
    QCOMPARE(::stored(storedValue()), ::stored(stored));
}

// Chinese text filling every box to its limit (quotes included) is stored as typed;
// typing past a limit is cut at it.
void TestForm1::everyBoxAtItsLimitInChinese()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    QVERIFY(ed.press(Command::Add));
    QStringList typed;
    for (int i = 0; i < kFieldCount; ++i) {
        const int limit = students::fieldLayouts()[i].maxChars;
        // The pattern is three characters long and repeated limit + 2 times, so it overruns the
        // limit: for 16 it makes 54 characters, of which five whole patterns and one quote remain.
        // The coded boxes get a word because Save refuses other text there.
        QString text = i == students::kSexColumn         ? QStringLiteral("female")
                       : i == students::kGraduatedColumn ? QStringLiteral("no gradure")
                                                         : QString("'學\"").repeated(limit + 2);
        ed.type(i, text);
        typed << text.left(limit);
        QCOMPARE(ed.shown(i), typed.last());
    }
    QVERIFY(ed.press(Command::Save));
    // Joining the messages puts their text into the failure output, which a count would not.
    QCOMPARE(ed.dialogs->messages().join(" / "), QString());
    const auto rows = db.read("SELECT * FROM student_data WHERE student_no = ?", {typed[0]});
    QCOMPARE(rows.size(), 1);
    for (int i = 0; i < kFieldCount; ++i) {
        const QString expected = i == students::kSexColumn || i == students::kGraduatedColumn
                                     ? QStringLiteral("0")
                                     : typed[i];
        // `SELECT *` can be indexed by box number because the columns of the boxes come first in
        // the table, in the same order; id and row_version follow them.
        QCOMPARE(rows[0][i].toString(), expected);
    }
    QCOMPARE(ed.currentStudent(), typed[0]);
}

// The history holds what a Modify's Save changed and nothing the clerk left alone.
void TestForm1::modifySaveRecordsTheChangedColumnOnly()
{
    TestDb db;
    db.insert("student_data", {"student_no", "cname", "sex"}, {"A0800001", "王小明", "1"});
    Editor ed(db);
    QVERIFY(ed.press(Command::Modify));
    ed.type(2, "高雄");
    QVERIFY(ed.press(Command::Save));
    // The comparison of whole rows demands exactly one update entry, and its two JSON texts must
    // hold birthplace and nothing else. The old value is a JSON null, not an empty text.
    QCOMPARE(db.read("SELECT table_name, row_key, action, old_values, new_values FROM change_log"
                     " WHERE action = 'update'"),
             (QList<QVariantList>{
                 {"student_data", "A0800001", "update", "{\"birthplace\":null}", "{\"birthplace\":\"高雄\"}"}}));
}

// Stored values longer than their boxes' limits (written by another program) and codes
// other than "0" and "1" show whole; a Modify of another box stores them back
// untouched, and typing still stops at a box's limit.
void TestForm1::longStoredValuesShowWholeAndStay()
{
    TestDb db;
    // Twenty characters against a limit of 16; the address is 72 characters cut to 70.
    const QString name = QString("長").repeated(20);
    const QString address = QString("台北市").repeated(24).left(70);
    db.insert("student_data", {"student_no", "cname", "local_address", "sex", "graduated"},
              {"A0800001", name, address, "2", "Y"});
    Editor ed(db);
    QCOMPARE(ed.shown(1), name);
    QCOMPARE(ed.shown(10), address);

    QVERIFY(ed.press(Command::Modify));
    ed.type(2, "高雄");
    QVERIFY(ed.press(Command::Save));
    // "2" and "Y" show as second words on the form. Had Save written the words' codes back, both
    // columns would now hold "0", and the long texts could have been cut.
    QCOMPARE(db.read("SELECT cname, local_address, sex, graduated, birthplace FROM student_data"),
             (QList<QVariantList>{{name, address, "2", "Y", "高雄"}}));

    // Typing does not lengthen the long value, and a new student's name stops at 16.
    QVERIFY(ed.press(Command::Modify));
    // The edit sends the focus to box 0; waiting for that keeps it from arriving later and pulling
    // the focus away from box 1.
    QTRY_COMPARE(ed.focused(), ed.box(0));
    ed.box(1)->setFocus(Qt::TabFocusReason);
    // Focus by Tab selects the whole text, and a key would then replace it. Moving the cursor to
    // the end without a selection makes the "x" a true attempt to lengthen the value.
    ed.box(1)->end(false);
    ed.type(1, "x");
    QCOMPARE(ed.shown(1), name);
    QVERIFY(ed.press(Command::Cancel));
    QVERIFY(ed.press(Command::Add));
    ed.type(1, name);
    QCOMPARE(ed.shown(1), name.left(16));
}

void TestForm1::loadOfAnEmptyTable()
{
    TestDb db;
    Editor ed(db);
    // Beeps are recorded among the calls too, so a size of 1 means a single message and no beep.
    QCOMPARE(ed.dialogs->calls.size(), 1);
    const ScriptedDialogs::Call call = ed.dialogs->calls.first();
    QCOMPARE(call.text, QStringLiteral("No any student data now"));
    QCOMPARE(call.icon, ui::Dialogs::Icon::Exclamation);
    QCOMPARE(call.title, QString());
    // The boxes must be empty as well, since there is no student whose values they could show.
    for (int i = 0; i < kFieldCount; ++i)
        QCOMPARE(ed.shown(i), QString());
    QCOMPARE(ed.enabled(), states::empty);
}

// With no database the load reports the failure and leaves only Add and End; a Save
// then reports its own failure instead of failing silently or crashing.
void TestForm1::loadWithoutDatabase()
{
    Editor ed;
    // Just the number of messages is checked, not their text.
    QCOMPARE(ed.dialogs->messages().size(), 1);
    QCOMPARE(ed.enabled(), states::empty);
    QVERIFY(ed.press(Command::Add));
    ed.type(0, "A0800001");
    ed.type(1, "王小明");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(ed.dialogs->messages().size(), 1);
    // The failed Save leaves the Add open, so what was typed is not lost.
    QCOMPARE(ed.mode(), ui::Mode::Adding);
}

// A load that fails leaves no record set for a Save to write into.
void TestForm1::loadFailureReleasesOtherSets()
{
    TestDb db;
    // The course table has a row so that a stray write would be noticed: the number and name typed
    // below would fit a course just as well.
    db.addCourse("0001", "國文", "3");
    Editor ed;   // no database open
    // A null record set is the state in which the Save below has to report a failure instead of
    // writing.
    QVERIFY(!ed.form->records());
    QVERIFY(ed.press(Command::Add));
    ed.type(0, "0002");
    ed.type(1, "英文");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(ed.dialogs->messages().size(), 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM course").toInt(), 1);
}

void TestForm1::buttonStates_data()
{
    QTest::addColumn<int>("students");
    // The commands are pressed in the order listed; the last column is the state after the final
    // one.
    QTest::addColumn<QList<Command>>("commands");
    QTest::addColumn<QStringList>("enabled");
    QTest::newRow("browsing") << 2 << QList<Command>{} << states::browsing;
    QTest::newRow("adding") << 2 << QList<Command>{Command::Add} << states::editing;
    QTest::newRow("modifying") << 2 << QList<Command>{Command::Modify} << states::editing;
    QTest::newRow("add cancelled") << 2 << QList<Command>{Command::Add, Command::Cancel} << states::browsing;
    QTest::newRow("no students") << 0 << QList<Command>{} << states::empty;
    QTest::newRow("adding, no students") << 0 << QList<Command>{Command::Add} << states::editing;
}

void TestForm1::buttonStates()
{
    QFETCH(int, students);
    QFETCH(QList<Command>, commands);
    QFETCH(QStringList, enabled);
    TestDb db;
    for (int i = 1; i <= students; ++i)
        db.addStudent(QStringLiteral("A080000%1").arg(i), "學生");
    Editor ed(db);
    for (const Command role : commands)
        QVERIFY(ed.press(role));
    QCOMPARE(ed.enabled(), enabled);
}

// Entering a box while browsing beeps and warns once; the box stays white, and what
// is typed there reaches only the screen.
void TestForm1::browsingWarning()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    // Drops whatever was recorded while the form opened, so that the counts below belong to the
    // click alone.
    ed.dialogs->clear();
    QTest::mouseClick(ed.box(2), Qt::LeftButton);
    QTRY_COMPARE(ed.focused(), ed.box(2));
    // Having the focus does not prove that the work set off by it is done. Handling the pending
    // events lets the warning arrive, and lets a second one show up if there were one.
    QCoreApplication::processEvents();
    QCOMPARE(ed.dialogs->beeps(), 1);
    QCOMPARE(ed.dialogs->messages(), QStringList{kBrowsingWarning});
    QCOMPARE(ed.dialogs->calls.last().icon, ui::Dialogs::Icon::Exclamation);
    QCOMPARE(ed.dialogs->calls.last().title, QString());
    QCOMPARE(background(ed.box(2)), ui::colours::white);
    ed.type(2, "台北");
    QCOMPARE(ed.shown(2), QStringLiteral("台北"));
    // The box keeps the text on the screen, but the column must still be null because no edit was
    // started.
    QVERIFY(db.scalar("SELECT birthplace FROM student_data").isNull());
}

// During an edit the focused box is yellow and the one left white; Enter moves on
// without typing, and in the last box stays.
void TestForm1::editColouringAndEnter()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Modify));
    QTRY_COMPARE(ed.focused(), ed.box(0));
    QCOMPARE(background(ed.box(0)), ui::colours::yellow);
    // Return is the main key and Enter, further down, the one on the keypad; Qt reports them as
    // different keys, so both are tried.
    QTest::keyClick(ed.box(0), Qt::Key_Return);
    QTRY_COMPARE(ed.focused(), ed.box(1));
    QCOMPARE(background(ed.box(1)), ui::colours::yellow);
    QCOMPARE(background(ed.box(0)), ui::colours::white);
    QCOMPARE(ed.shown(0), QStringLiteral("A0800001"));

    QTest::mouseClick(ed.box(21), Qt::LeftButton);
    QTRY_COMPARE(ed.focused(), ed.box(21));
    ed.type(21, "0912");
    QTest::keyClick(ed.box(21), Qt::Key_Enter);
    // The focus is expected not to move, and a waiting check would pass at once. Pending events
    // are handled first so that a wrong move would have happened by the time of the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(ed.focused(), ed.box(21));
    QCOMPARE(ed.shown(21), QStringLiteral("0912"));
    QCOMPARE(background(ed.box(21)), ui::colours::yellow);
    QVERIFY(ed.dialogs->calls.isEmpty());   // no warning, no beep
}

void TestForm1::editStartedByAccessKey_data()
{
    QTest::addColumn<Command>("command");
    QTest::newRow("add") << Command::Add;
    QTest::newRow("modify") << Command::Modify;
}

// An access key clicks its button without moving the focus: box 0, focused since the
// window opened, still turns yellow as the edit starts, with no warning.
void TestForm1::editStartedByAccessKey()
{
    QFETCH(Command, command);
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    // Box 0 must hold the focus before the edit starts; otherwise a late focus event could colour
    // it and the test would prove nothing.
    QTRY_COMPARE(ed.focused(), ed.box(0));
    ed.dialogs->clear();
    // click() triggers the button without a mouse event and so without moving the focus. Box 0
    // therefore gets no new focus event, and the colour has to come from the start of the edit
    // itself.
    ed.button(command)->click();
    QTRY_COMPARE(background(ed.box(0)), ui::colours::yellow);
    QCOMPARE(ed.focused(), ed.box(0));
    QCOMPARE(ed.dialogs->calls.size(), 0);
}

void TestForm1::moves_data()
{
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<QList<Command>>("clicks");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("messages");
    const QStringList one{"A0800001"};
    const QStringList three{"A0800003", "A0800001", "A0800002"};   // stored out of order
    const QString first = QStringLiteral("This is first data");
    const QString bottom = QStringLiteral("This is bottom data");
    QTest::newRow("one: previous") << one << QList<Command>{Command::Previous} << "A0800001" << QStringList{first};
    QTest::newRow("one: next") << one << QList<Command>{Command::Next} << "A0800001" << QStringList{bottom};
    // The form opens on the lowest number, A0800001, although A0800003 was stored first, so Next
    // leads to A0800002.
    QTest::newRow("next") << three << QList<Command>{Command::Next} << "A0800002" << QStringList{};
    QTest::newRow("previous at first") << three << QList<Command>{Command::Previous} << "A0800001"
                                       << QStringList{first};
    QTest::newRow("bottom") << three << QList<Command>{Command::Last} << "A0800003" << QStringList{};
    QTest::newRow("next at bottom") << three << QList<Command>{Command::Last, Command::Next} << "A0800003"
                                    << QStringList{bottom};
    QTest::newRow("previous after bottom") << three << QList<Command>{Command::Last, Command::Previous} << "A0800002"
                                           << QStringList{};
    QTest::newRow("top") << three << QList<Command>{Command::Last, Command::First} << "A0800001" << QStringList{};
    // After the message at the end the current record must still be A0800003. Had Next stepped
    // past it, Previous would lead back to A0800003 instead of A0800002.
    QTest::newRow("next after the end message")
        << three << QList<Command>{Command::Last, Command::Next, Command::Previous} << "A0800002" << QStringList{bottom};
}

void TestForm1::moves()
{
    QFETCH(QStringList, students);
    QFETCH(QList<Command>, clicks);
    QFETCH(QString, current);
    QFETCH(QStringList, messages);
    TestDb db;
    addStudents(db, students);
    Editor ed(db);
    ed.dialogs->clear();
    for (const Command role : clicks)
        QVERIFY(ed.press(role));
    QCOMPARE(ed.shown(0), current);
    // The name is made from the number, so this shows that both boxes were filled from the same
    // record.
    QCOMPARE(ed.shown(1), "名" + current);
    QCOMPARE(ed.currentStudent(), current);
    QCOMPARE(ed.dialogs->messages(), messages);
    // One beep goes with each message, and a move that succeeds makes neither.
    QCOMPARE(ed.dialogs->beeps(), messages.size());
    // The list also holds beeps, which have no icon to compare, so the calls are filtered by kind.
    for (const ScriptedDialogs::Call &call : ed.dialogs->calls)
        if (call.kind == "message")
            QCOMPARE(call.icon, ui::Dialogs::Icon::Exclamation);
}

void TestForm1::find_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("messages");
    const QStringList notFound{QStringLiteral("Sorry,Cann't find data of the student")};
    QTest::newRow("found") << "A0800003" << "A0800003" << QStringList{};
    QTest::newRow("quote in the number") << "B08'0002" << "B08'0002" << QStringList{};
    QTest::newRow("not found") << "A0899999" << "A0800001" << notFound;
    // The blanks are not trimmed: with them the answer matches no number, either whole or in part.
    QTest::newRow("blank-padded") << " A0800003 " << "A0800001" << notFound;
    // No number equals a lone quote, so the search in parts applies, and just one student's number
    // contains it.
    QTest::newRow("lone quote, in one number") << "'" << "B08'0002" << QStringList{};
    // An empty answer stands for both cases; it leaves the student where it was, without a
    // message.
    QTest::newRow("empty or cancelled") << "" << "A0800001" << QStringList{};
}

void TestForm1::find()
{
    QFETCH(QString, answer);
    QFETCH(QString, current);
    QFETCH(QStringList, messages);
    TestDb db;
    addStudents(db, {"A0800001", "B08'0002", "A0800003"});
    Editor ed(db);
    ed.dialogs->clear();
    // The answer has to be queued before the press, because the prompt is answered while press()
    // is still running.
    ed.dialogs->inputAnswers << answer;
    QVERIFY(ed.press(Command::Find));
    const ScriptedDialogs::Call prompt = ed.dialogs->calls.first();
    QCOMPARE(prompt.text, QStringLiteral("Please input student_no(8 Code))"));
    QCOMPARE(prompt.title, QStringLiteral("Student_no Search"));
    // The prompt offers the number of the student shown, which is the lowest one after opening.
    QCOMPARE(prompt.preset, QStringLiteral("A0800001"));
    QCOMPARE(ed.dialogs->messages(), messages);
    QCOMPARE(ed.shown(0), current);
    QCOMPARE(ed.currentStudent(), current);

    // Delete then acts on the student shown.
    ed.dialogs->yesNoAnswers << true;
    QVERIFY(ed.press(Command::Delete));
    // Deleting by the form's current record shows that Find moved the record set as well as the
    // boxes. These students have no registrations, so one Yes is enough.
    QVERIFY(!studentNumbers(db).contains(current));
    QCOMPARE(studentNumbers(db).size(), 2);
}

void TestForm1::findByName_data()
{
    QTest::addColumn<QString>("answer");
    // The choice counts from 0, so 1 means the second row offered. Where no chooser is expected
    // the value is not used.
    QTest::addColumn<int>("choice");       // the chooser's answer (-1: Esc)
    QTest::addColumn<int>("listed");       // rows offered; 0: no chooser
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("messages");
    const QStringList notFound{QStringLiteral("Sorry,Cann't find data of the student")};
    // A0800001 is also contained in XA0800001, yet an exact number wins at once and no list of two
    // is offered.
    QTest::newRow("exact number, no chooser") << "A0800001" << 0 << 0 << "A0800001" << QStringList{};
    QTest::newRow("one name") << QStringLiteral("大文") << 0 << 0 << "A0800002" << QStringList{};
    // The lower-case form equals no number exactly; the search in parts ignores case and finds a
    // single student, so no chooser opens.
    QTest::newRow("number in lower case") << "a0800003" << 0 << 0 << "A0800003" << QStringList{};
    QTest::newRow("two names, the second chosen") << QStringLiteral("小明") << 1 << 2 << "A0800003" << QStringList{};
    QTest::newRow("two names, cancelled") << QStringLiteral("小明") << -1 << 2 << "XA0800001" << QStringList{};
    QTest::newRow("no name") << QStringLiteral("黃") << 0 << 0 << "XA0800001" << notFound;
}

// A Find answer no student has as a number is sought in the numbers and names, from a
// student away from those found.
void TestForm1::findByName()
{
    QFETCH(QString, answer);
    QFETCH(int, choice);
    QFETCH(int, listed);
    TestDb db;
    db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    db.addStudent("A0800002", QStringLiteral("陳大文"), "102");
    db.addStudent("A0800003", QStringLiteral("林小明"), "103");
    db.addStudent("XA0800001", QStringLiteral("李"), "104");
    Editor ed(db);
    // Moves to XA0800001, the last in order. An answer without a result must stay there, which
    // could not be told from a find of A0800001 if the form were still on its first student.
    QVERIFY(ed.press(Command::Last));
    ed.dialogs->clear();
    ed.dialogs->inputAnswers << answer;
    ed.dialogs->chooseAnswers << choice;
    QVERIFY(ed.press(Command::Find));

    QCOMPARE(ed.dialogs->choices.size(), listed > 0 ? 1 : 0);
    if (listed > 0)
        QCOMPARE(ed.dialogs->choices.first().rows.size(), listed);
    // QTEST compares with the data column of the given name, so these three columns need no
    // QFETCH.
    QTEST(ed.dialogs->messages(), "messages");
    QTEST(ed.shown(0), "current");
    QTEST(ed.currentStudent(), "current");
    QCOMPARE(ed.enabled(), states::browsing);
}

void TestForm1::saveRefusedForEmptyRequiredBox_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("focusBox");
    QTest::newRow("number empty") << "" << "李大同" << 0;
    QTest::newRow("name empty") << "A0800002" << "" << 1;
    // With both boxes empty the focus goes to the first of them, the number.
    QTest::newRow("both empty") << "" << "" << 0;
}

// The refused Save keeps the Add going; filling the box and saving again writes it.
void TestForm1::saveRefusedForEmptyRequiredBox()
{
    QFETCH(QString, number);
    QFETCH(QString, name);
    QFETCH(int, focusBox);
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    QVERIFY(ed.press(Command::Add));
    ed.type(0, number);
    ed.type(1, name);
    ed.type(2, "台北");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    // One text serves both boxes, so the focus checked below is what tells the clerk which box is
    // meant.
    QCOMPARE(ed.dialogs->messages(), QStringList{"Student_no and Chinese_name field sould fill data"});
    QCOMPARE(ed.dialogs->calls.first().icon, ui::Dialogs::Icon::Exclamation);
    QTRY_COMPARE(ed.focused(), ed.box(focusBox));
    QCOMPARE(background(ed.box(focusBox)), ui::colours::yellow);
    QCOMPARE(ed.enabled(), states::editing);
    // A value typed in another box must survive the refusal.
    QCOMPARE(ed.shown(2), QStringLiteral("台北"));
    QCOMPARE(studentNumbers(db), QStringList{"A0800001"});

    // Fills just the box that the data row left empty, so the three cases end with the same new
    // student A0800002.
    if (number.isEmpty())
        ed.type(0, "A0800002");
    if (name.isEmpty())
        ed.type(1, "李大同");
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(studentNumbers(db), (QStringList{"A0800001", "A0800002"}));
    QCOMPARE(ed.enabled(), states::browsing);
}

// After a saved Add the new student is current: moves follow number order from it,
// and Modify acts on it.
void TestForm1::addMakesNewStudentCurrent()
{
    TestDb db;
    addStudents(db, {"A0800001", "A0800003"});
    Editor ed(db);
    // Leaves the form on A0800003 before the Add, so what follows cannot work by chance from the
    // place where the form opened.
    QVERIFY(ed.press(Command::Last));
    QVERIFY(ed.press(Command::Add));
    for (int i = 0; i < kFieldCount; ++i)
        QCOMPARE(ed.shown(i), QString());
    ed.type(0, "A0800002");
    ed.type(1, "李大同");
    ed.type(9, "301");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(ed.dialogs->calls.size(), 0);   // the disabled Save hands its focus to no box
    QCOMPARE(ed.currentStudent(), QStringLiteral("A0800002"));
    QCOMPARE(db.read("SELECT cname, class FROM student_data WHERE student_no = ?", {"A0800002"}),
             (QList<QVariantList>{{"李大同", "301"}}));

    QVERIFY(ed.press(Command::Modify));
    ed.erase(1);
    ed.type(1, "李小同");
    QVERIFY(ed.press(Command::Save));
    // Both rows are read: the new student must have the changed name, and A0800003, current before
    // the Add, must keep its own.
    QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = ?", {"A0800002"}).toString(),
             QStringLiteral("李小同"));
    QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = ?", {"A0800003"}).toString(),
             QStringLiteral("名A0800003"));

    // The new student was stored last but belongs between the two others, so Next from it leads to
    // A0800003 and not to the bottom message.
    QVERIFY(ed.press(Command::Next));
    QCOMPARE(ed.shown(0), QStringLiteral("A0800003"));
}

// The load's unwritten new row does not get in the way of the first real one.
void TestForm1::firstStudentOfAnEmptyTable()
{
    TestDb db;
    Editor ed(db);
    QVERIFY(ed.press(Command::Add));
    ed.type(0, "A0800001");
    ed.type(1, "王小明");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(ed.dialogs->calls.size(), 0);
    // The whole table is read without a condition, so a blank row stored beside the real one would
    // fail here.
    QCOMPARE(db.read("SELECT student_no, cname FROM student_data"), (QList<QVariantList>{{"A0800001", "王小明"}}));
    QCOMPARE(ed.enabled(), states::browsing);
    QCOMPARE(ed.currentStudent(), QStringLiteral("A0800001"));
    // With one student Next must answer with the bottom message and leave the boxes as they are.
    QVERIFY(ed.press(Command::Next));
    QCOMPARE(ed.dialogs->messages(), QStringList{"This is bottom data"});
    QCOMPARE(ed.shown(1), QStringLiteral("王小明"));
}

// An emptied box stores nothing: the column keeps its value, the box shows empty
// until the student is shown again.
void TestForm1::modifyKeepsEmptiedColumn()
{
    TestDb db;
    db.insert("student_data", {"student_no", "cname", "birthplace", "sex"}, {"A0800001", "王小明", "台北", "1"});
    Editor ed(db);
    QVERIFY(ed.press(Command::Modify));
    // Boxes of both sorts are emptied, a plain one and a coded one, while the name is truly
    // changed so that Save has something to write.
    ed.erase(2);
    ed.erase(4);
    ed.erase(1);
    ed.type(1, "王大明");
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(db.read("SELECT cname, birthplace, sex FROM student_data"),
             (QList<QVariantList>{{"王大明", "台北", "1"}}));
    QCOMPARE(ed.shown(2), QString());
    QCOMPARE(ed.enabled(), states::browsing);
    // Showing the student again fills the boxes from the record, which brings back "台北".
    QVERIFY(ed.press(Command::First));
    QCOMPARE(ed.shown(2), QStringLiteral("台北"));
}

// A changed number is stored on the same row, which keeps its place in the move
// order until the set is read again.
void TestForm1::modifiedNumberKeepsItsPlace()
{
    TestDb db;
    addStudents(db, {"A0800001", "A0800002", "A0800003"});
    Editor ed(db);
    QVERIFY(ed.press(Command::Modify));
    ed.erase(0);
    // The new number is the highest of the three, so a set sorted again would put this student at
    // the bottom.
    ed.type(0, "A0800009");
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(studentNumbers(db), (QStringList{"A0800002", "A0800003", "A0800009"}));
    QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = ?", {"A0800009"}).toString(),
             QStringLiteral("名A0800001"));
    // From the old first place Next leads to A0800002; after a new sort it would have given the
    // bottom message.
    QVERIFY(ed.press(Command::Next));
    QCOMPARE(ed.shown(0), QStringLiteral("A0800002"));
}

void TestForm1::deleteStudent_data()
{
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<QList<Command>>("moves");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("enabled");
    const QStringList three{"A0800001", "A0800002", "A0800003"};
    // After a delete the following student is shown, or the preceding one if the deleted student
    // was last, or empty boxes if none is left.
    QTest::newRow("first") << three << QList<Command>{} << true << "A0800002" << QStringList{"A0800002", "A0800003"}
                           << states::browsing;
    QTest::newRow("last in order") << three << QList<Command>{Command::Last} << true << "A0800002"
                                   << QStringList{"A0800001", "A0800002"} << states::browsing;
    QTest::newRow("answered no") << three << QList<Command>{Command::Next} << false << "A0800002" << three << states::browsing;
    QTest::newRow("only student") << QStringList{"A0800001"} << QList<Command>{} << true << "" << QStringList{}
                                  << states::empty;
}

// Delete asks first, removes exactly the student shown and keeps their registrations.
void TestForm1::deleteStudent()
{
    QFETCH(QStringList, students);
    QFETCH(QList<Command>, moves);
    QFETCH(bool, yes);
    QFETCH(QString, shownAfter);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, enabled);
    TestDb db;
    addStudents(db, students);
    // The registration belongs to the last student in the list, so the rows "last in order" and
    // "only student" raise a second question, which needs its own Yes.
    db.addRegistration("200103010001", students.last(), "2001/03/01");
    Editor ed(db);
    for (const Command role : moves)
        QVERIFY(ed.press(role));
    ed.dialogs->clear();
    // The second answer is for the question about a student's registrations.
    ed.dialogs->yesNoAnswers << yes << true;
    QVERIFY(ed.press(Command::Delete));
    QCOMPARE(ed.dialogs->calls.first().kind, QStringLiteral("askYesNo"));
    QCOMPARE(ed.dialogs->calls.first().text, QStringLiteral("Are you sure delete the record?"));
    QCOMPARE(ed.dialogs->calls.first().title, QStringLiteral("Delete record"));
    QCOMPARE(ed.dialogs->messages(), QStringList{});
    QCOMPARE(studentNumbers(db), remaining);
    QCOMPARE(ed.shown(0), shownAfter);
    QCOMPARE(ed.enabled(), enabled);
    // The registration stays even where its student is gone.
    QCOMPARE(db.scalar("SELECT count(*) FROM select_father").toInt(), 1);
    // With no student left there is no current record to read a number from.
    if (!remaining.isEmpty())
        QCOMPARE(ed.currentStudent(), shownAfter);
}

void TestForm1::deleteStudentWithRegistrations_data()
{
    QTest::addColumn<int>("registrations");   // of the student shown, A0800001
    // The list holds one answer for each question expected, so its length is also the number of
    // questions the row foresees.
    QTest::addColumn<QList<bool>>("answers");  // the designed question's, then ours
    QTest::addColumn<bool>("asked");           // our question asked
    QTest::addColumn<bool>("deleted");
    QTest::newRow("none, yes") << 0 << QList<bool>{true} << false << true;
    QTest::newRow("two, yes, yes") << 2 << QList<bool>{true, true} << true << true;
    QTest::newRow("two, yes, no") << 2 << QList<bool>{true, false} << true << false;
    QTest::newRow("two, no") << 2 << QList<bool>{false} << false << false;
}

// After the designed question, a student whose registrations would vanish from every
// view is deleted only if the clerk, told how many there are, says Yes again; No is
// the default and deletes nothing. Undo brings a deleted student back.
void TestForm1::deleteStudentWithRegistrations()
{
    QFETCH(int, registrations);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    TestDb db;
    addStudents(db, {"A0800001", "A0800002"});
    for (int i = 1; i <= registrations; ++i)
        db.addRegistration(QStringLiteral("20010301000%1").arg(i), "A0800001", "2001/03/01");
    // A registration of the other student, which must not be counted: the question below has to
    // say 2, not 3.
    db.addRegistration("200103010009", "A0800002", "2001/03/01");
    Editor ed(db);
    ed.dialogs->clear();
    for (const bool answer : answers)
        ed.dialogs->yesNoAnswers << answer;
    QVERIFY(ed.press(Command::Delete));

    QCOMPARE(ed.dialogs->calls.size(), asked ? 2 : 1);
    QCOMPARE(ed.dialogs->calls.first().text, QStringLiteral("Are you sure delete the record?"));
    // The two questions differ in their default: the first does not preset No, while the second
    // does.
    QVERIFY(!ed.dialogs->calls.first().defaultNo);
    if (asked) {
        const ScriptedDialogs::Call question = ed.dialogs->calls.last();
        QCOMPARE(question.kind, QStringLiteral("askYesNo"));
        QVERIFY(question.defaultNo);
        QCOMPARE(question.title, QStringLiteral("Delete record"));
        // The number is fixed in the text because the rows that ask this question both have two
        // registrations.
        QVERIFY2(question.text.startsWith("Student A0800001 has 2 registration"), qPrintable(question.text));
        QVERIFY2(question.text.endsWith("from every list and from the class lists. Delete it anyway?"),
                 qPrintable(question.text));
    }
    const QStringList all{"A0800001", "A0800002"};
    QCOMPARE(studentNumbers(db), deleted ? QStringList{"A0800002"} : all);
    QCOMPARE(ed.shown(0), deleted ? QStringLiteral("A0800002") : QStringLiteral("A0800001"));
    QCOMPARE(ed.enabled(), states::browsing);
    // The count includes the other student's registration, hence the + 1; it is the same whether
    // the student was deleted or not.
    QCOMPARE(db.scalar("SELECT count(*) FROM select_father").toInt(), registrations + 1);
    if (!deleted)
        return;
    // Undo has to restore the student under the same number, since the registrations kept refer to
    // it by that number.
    undoNewestChange(db);
    QCOMPARE(studentNumbers(db), all);
}

void TestForm1::cancel_data()
{
    QTest::addColumn<QStringList>("students");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QStringList>("enabled");
    const QStringList two{"A0800001", "A0800002"};
    QTest::newRow("add") << two << Command::Add << "A0800002" << states::browsing;
    QTest::newRow("modify") << two << Command::Modify << "A0800002" << states::browsing;
    QTest::newRow("add on an empty table") << QStringList{} << Command::Add << "" << states::empty;
}

// Cancel drops what was typed and shows the stored student again; nothing is written.
void TestForm1::cancel()
{
    QFETCH(QStringList, students);
    QFETCH(Command, command);
    QFETCH(QString, shownAfter);
    QFETCH(QStringList, enabled);
    TestDb db;
    addStudents(db, students);
    Editor ed(db);
    // Moves off the first student, so that a Cancel returning to the start of the set instead of
    // the student shown before would be noticed.
    if (!students.isEmpty())
        QVERIFY(ed.press(Command::Next));
    QVERIFY(ed.press(command));
    ed.erase(0);
    ed.type(0, "A0800009");
    ed.type(2, "高雄");
    ed.dialogs->clear();
    QVERIFY(ed.press(Command::Cancel));
    QCOMPARE(ed.dialogs->calls.size(), 0);
    QCOMPARE(ed.shown(0), shownAfter);
    // The student has no birthplace stored, so the box must be empty again although "高雄" was
    // typed.
    QCOMPARE(ed.shown(2), QString());
    QCOMPARE(ed.enabled(), enabled);
    QCOMPARE(studentNumbers(db), students);
    QCOMPARE(ed.mode(), ui::Mode::Browsing);
}

void TestForm1::failedSaveKeepsTheEdit_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("message");
    // The form's own sentence comes first and the engine's text follows on a new line; that second
    // part differs between SQLite and PostgreSQL, so byEngine() supplies the wording for this run.
    const QString used = "The student number A0800002 is already used.\n"
        + TestDb::byEngine("UNIQUE constraint failed: student_data.student_no",
                           "duplicate key value violates unique constraint \"student_data_student_no_key\"");
    const QString locked = "The student A0800005 was not saved: another program is using the database.\n"
        + TestDb::lockedText();
    QTest::newRow("duplicate number on add") << "duplicate" << Command::Add << used;
    QTest::newRow("duplicate number on modify") << "duplicate" << Command::Modify << used;
    QTest::newRow("locked by another process, add") << "locked" << Command::Add << locked;
    QTest::newRow("locked by another process, modify") << "locked" << Command::Modify << locked;
    QTest::newRow("read-only file, add") << "read-only" << Command::Add << "disk I/O error";
    QTest::newRow("read-only file, modify") << "read-only" << Command::Modify << "disk I/O error";
}

// A failed save shows the engine's message, stores nothing, and keeps the edit and
// the typed values; once the cause is gone the same Save succeeds, and a Cancel
// instead shows the stored student, not the refused input.
void TestForm1::failedSaveKeepsTheEdit()
{
    QFETCH(QString, failure);
    QFETCH(Command, command);
    QFETCH(QString, message);
    TestDb db;
    addStudents(db, {"A0800001", "A0800002"});
    Editor ed(db);
    const bool adding = command == Command::Add;
    QVERIFY(ed.press(command));
    ed.erase(0);
    // Just the duplicate case uses a number already taken. The others use a free one, so the lock
    // or the read-only file is the sole reason for their failure.
    ed.type(0, failure == "duplicate" ? "A0800002" : "A0800005");
    ed.erase(1);
    ed.type(1, "新名字");

    {
        // The optionals let a case create just the obstacle it needs and still have it removed at
        // the end of the block, also when a failed check or a skip returns early.
        std::optional<WriteLock> lock;
        std::optional<ReadOnlyFile> readOnly;
        if (failure == "locked")
            lock.emplace(db);
        if (failure == "read-only") {
            if (TestDb::onServer())
                QSKIP("a file's permissions: the server has no file of ours");
            readOnly.emplace(db.path());
            if (!readOnly->made())
                QSKIP("the file cannot be made read-only for this user");
        }
        ed.dialogs->clear();
        QVERIFY(ed.press(Command::Save));
        QCOMPARE(ed.dialogs->messages(), QStringList{message});
        QCOMPARE(ed.enabled(), states::editing);
        QCOMPARE(ed.mode(), adding ? ui::Mode::Adding : ui::Mode::Modifying);
        QCOMPARE(ed.shown(1), QStringLiteral("新名字"));
    }
    // Read after the block has ended, when the obstacle is gone.
    QCOMPARE(db.read("SELECT student_no, cname FROM student_data ORDER BY student_no"),
             (QList<QVariantList>{{"A0800001", "名A0800001"}, {"A0800002", "名A0800002"}}));

    // A duplicate does not go away by itself, so that case tests Cancel; for the other two the
    // cause ended with the block and the same Save is pressed again.
    if (failure == "duplicate") {
        QVERIFY(ed.press(Command::Cancel));
        QCOMPARE(ed.shown(0), QStringLiteral("A0800001"));
        QCOMPARE(ed.shown(1), QStringLiteral("名A0800001"));
        QVERIFY(ed.press(Command::Next));
        QCOMPARE(ed.shown(0), QStringLiteral("A0800002"));
        QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 2);
    } else {
        QVERIFY(ed.press(Command::Save));
        QCOMPARE(ed.enabled(), states::browsing);
        // A Modify renames A0800001 to A0800005, so two students remain, while an Add leaves
        // three.
        const QStringList expected = adding ? QStringList{"A0800001", "A0800002", "A0800005"}
                                            : QStringList{"A0800002", "A0800005"};
        QCOMPARE(studentNumbers(db), expected);
        QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = ?", {"A0800005"}).toString(),
                 QStringLiteral("新名字"));
    }
}

// A refused delete keeps the student stored, shown and current.
void TestForm1::deleteRefusedWhileLocked()
{
    TestDb db;
    addStudents(db, {"A0800001", "A0800002"});
    Editor ed(db);
    {
        // The lock lasts for this block alone, so the second Delete below meets a free database.
        WriteLock lock(db);
        ed.dialogs->yesNoAnswers << true;
        QVERIFY(ed.press(Command::Delete));
        QCOMPARE(ed.dialogs->messages(),
                 QStringList{"The student A0800001 was not deleted: another program is using the database.\n"
                             + TestDb::lockedText()});
    }
    QCOMPARE(studentNumbers(db), (QStringList{"A0800001", "A0800002"}));
    QCOMPARE(ed.shown(0), QStringLiteral("A0800001"));
    QCOMPARE(ed.enabled(), states::browsing);
    // The first Yes was used up by the refused attempt, and the question is asked again.
    ed.dialogs->yesNoAnswers << true;
    QVERIFY(ed.press(Command::Delete));
    QCOMPARE(studentNumbers(db), QStringList{"A0800002"});
    QCOMPARE(ed.shown(0), QStringLiteral("A0800002"));
}

void TestForm1::recordChangedByAnotherClerk_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("other");   // what another clerk, or program, did to A0800001 meanwhile
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("shown");   // number and name shown after
    QTest::addColumn<QList<QVariantList>>("stored");
    // The text has two parts: the form's sentence, ending with what the window now shows, and
    // below it the store's own reason. Both belong to one message.
    const QString why = ": someone else changed or deleted it after this window read it."
                        " The window now shows what is stored.\n"
                        "The row was changed or deleted by someone else after it was read; nothing was written.";
    // What is stored after the refusal: the other writer's result, with no trace of the "新名字"
    // typed in this window.
    const QList<QVariantList> changed{{"A0800001", "其他"}, {"A0800002", "名A0800002"}};
    const QList<QVariantList> deleted{{"A0800002", "名A0800002"}};
    QTest::newRow("save after update") << Command::Modify << "update" << "The student A0800001 was not saved" + why
                                       << QStringList{"A0800001", "其他"} << changed;
    QTest::newRow("delete after update") << Command::Delete << "update"
                                         << "The student A0800001 was not deleted" + why
                                         << QStringList{"A0800001", "其他"} << changed;
    QTest::newRow("save after delete") << Command::Modify << "delete" << "The student A0800001 was not saved" + why
                                       << QStringList{"A0800002", "名A0800002"} << deleted;
    QTest::newRow("delete after delete") << Command::Delete << "delete"
                                         << "The student A0800001 was not deleted" + why
                                         << QStringList{"A0800002", "名A0800002"} << deleted;
    QTest::newRow("save after another program's update") << Command::Modify << "program"
                                                         << "The student A0800001 was not saved" + why
                                                         << QStringList{"A0800001", "其他"} << changed;
    QTest::newRow("delete after another program's update") << Command::Delete << "program"
                                                           << "The student A0800001 was not deleted" + why
                                                           << QStringList{"A0800001", "其他"} << changed;
}

// Another clerk, on a connection of their own, changes or deletes the student this
// window shows, or another program changes it with a plain statement. This window's Save or Delete then overwrites nothing: it says so, ends
// the edit and shows the stored student (or the next one when it is gone), and a
// Modify from there is saved.
void TestForm1::recordChangedByAnotherClerk()
{
    QFETCH(Command, command);
    QFETCH(QString, other);
    QFETCH(QString, message);
    QFETCH(QStringList, shown);
    QFETCH(QList<QVariantList>, stored);
    TestDb db;
    addStudents(db, {"A0800001", "A0800002"});
    Editor ed(db);
    // The edit starts before the other write, so the window holds the row as it was read earlier;
    // the other way round there would be no conflict. Delete needs no edit, since the form read
    // its student on opening.
    if (command == Command::Modify) {
        QVERIFY(ed.press(Command::Modify));
        ed.erase(1);
        ed.type(1, "新名字");
    }
    // The plain statement does not set row_version itself; the table's trigger raises it. For the
    // other writer an empty column name, as passed in the "delete" case, asks for the row to be
    // deleted.
    if (other == "program")
        db.anotherProgramWrites("UPDATE student_data SET cname = ? WHERE student_no = ?", {"其他", "A0800001"});
    else
        db.anotherClerkWrites(store::statements::students(), "student_no", "A0800001",
                              other == "update" ? "cname" : QString(), "其他");
    ed.dialogs->clear();
    // Used by the Delete rows alone; Save asks nothing.
    ed.dialogs->yesNoAnswers << true;
    QVERIFY(ed.press(command == Command::Modify ? Command::Save : Command::Delete));
    QCOMPARE(ed.dialogs->messages(), QStringList{message});
    // The stored rows must be exactly the other writer's, so neither an overwrite nor a delete by
    // this window can slip through.
    QCOMPARE(db.read("SELECT student_no, cname FROM student_data ORDER BY student_no"), stored);
    QCOMPARE((QStringList{ed.shown(0), ed.shown(1)}), shown);
    QCOMPARE(ed.currentStudent(), shown.first());
    QCOMPARE(ed.mode(), ui::Mode::Browsing);
    QCOMPARE(ed.enabled(), states::browsing);

    // Proves that the window read the row again: with the old version still held, this second Save
    // would be refused as well. It acts on the student now shown, A0800002 where the first was
    // deleted.
    QVERIFY(ed.press(Command::Modify));
    ed.erase(1);
    ed.type(1, "新名字");
    QVERIFY(ed.press(Command::Save));
    QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = ?", {shown.first()}).toString(),
             QStringLiteral("新名字"));
}

void TestForm1::endEnablesMainWindow()
{
    TestDb db;
    db.addStudent("A0800001", "王小明");
    Editor ed(db);
    // Checked first, because otherwise a main window that was enabled all along would pass the
    // check after End.
    QVERIFY(!ed.mainWindow.isEnabled());
    QVERIFY(ed.press(Command::End));
    // The form may be destroyed through the event loop after the press, so the test waits for the
    // pointer to turn null.
    QTRY_VERIFY(ed.form.isNull());
    QVERIFY(ed.mainWindow.isEnabled());
    // Closing the editor must leave the database session open for the rest of the program.
    QVERIFY(ed.session.isOpen());
}

// Creates a full QApplication, which the widgets need; the store tests do with a main without a
// display.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
