// The three editors tried side by side where they share a mechanism: what a user
// meets after a load that failed, and the ways out of every state.
#include "database.h"
#include "designededitors.h"
#include "editorfixture.h"
#include "fakeserver.h"
#include "flexgrid.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "testdb.h"
#include "units.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Command = ui::Command;

// What a test database holds before an editor opens over it.
enum class Setup { NoDatabase, NoTable, NoStudents, NoCourses };

void prepare(EditorFixture &fixture, TestDb &db, const QTemporaryDir &dir, Editor editor, Setup setup)
{
    // The database the main window would open: a file that is not there.
    fixture.session.setLocation(dir.filePath("missing.MDB"));
    if (setup == Setup::NoDatabase)
        return;
    fixture.useDatabase(db);
    if (setup == Setup::NoTable)
        db.exec(editor == Editor::Students ? "DROP TABLE student_data" : "DROP TABLE course");
    if (setup == Setup::NoCourses)
        db.addStudent("A0800001", "王小明", "101");
    if (setup == Setup::NoStudents)
        db.addCourse("0001", "國文", "2");
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestEditors : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { gui::installFontSubstitutes(); }
    void failedLoadLeavesAWayOut_data();
    void failedLoadLeavesAWayOut();
    void closedDatabaseLeavesNoRowsToActOn_data();
    void closedDatabaseLeavesNoRowsToActOn();
    void refusedSaveColoursTheBoxItFocuses_data();
    void refusedSaveColoursTheBoxItFocuses();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void mainWindowControlsHaveNames();
    void lostConnectionRereadsBeforeTheNextCommand_data();
    void lostConnectionRereadsBeforeTheNextCommand();
    void lostConnectionOnSaveKeepsTheInput();
};

void TestEditors::failedLoadLeavesAWayOut_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<Setup>("setup");
    QTest::newRow("students, no database") << Editor::Students << Setup::NoDatabase;
    QTest::newRow("students, no table") << Editor::Students << Setup::NoTable;
    QTest::newRow("courses, no database") << Editor::Courses << Setup::NoDatabase;
    QTest::newRow("courses, no table") << Editor::Courses << Setup::NoTable;
    QTest::newRow("course selection, no database") << Editor::Selection << Setup::NoDatabase;
    QTest::newRow("course selection, no students") << Editor::Selection << Setup::NoStudents;
    QTest::newRow("course selection, no courses") << Editor::Selection << Setup::NoCourses;
}

// After a load that failed the editor browses with only Add and End; an Add whose
// Save fails is left by Cancel without a word, and End closes the editor and gives
// the main window back.
void TestEditors::failedLoadLeavesAWayOut()
{
    QFETCH(Editor, editor);
    QFETCH(Setup, setup);
    QTemporaryDir dir;
    TestDb db;
    EditorFixture fixture;
    prepare(fixture, db, dir, editor, setup);
    openEditor(fixture, editor);

    QCOMPARE(fixture.dialogs->messages().size(), 1);
    QCOMPARE(fixture.enabled(), states::empty);
    QCOMPARE(fixture.mode(), ui::Mode::Browsing);

    QVERIFY(fixture.press(Command::Add));
    QCOMPARE(fixture.enabled(), states::editing);
    QVERIFY(fixture.press(Command::Save));
    fixture.dialogs->clear();
    QVERIFY(fixture.press(Command::Cancel));
    QCOMPARE(fixture.dialogs->messages(), QStringList());
    QCOMPARE(fixture.mode(), ui::Mode::Browsing);
    QCOMPARE(fixture.enabled(), states::empty);

    QVERIFY(fixture.press(Command::End));
    QTRY_VERIFY(!fixture.isOpen());
    QVERIFY(fixture.mainWindow.isEnabled());
}

void TestEditors::closedDatabaseLeavesNoRowsToActOn_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<QString>("message");
    QTest::newRow("students") << Editor::Students << "The student records are not open";
    QTest::newRow("courses") << Editor::Courses << "The course records are not open";
    QTest::newRow("course selection")
        << Editor::Selection
        << "The course selection data is not loaded: cancel, close this window with End and open it again.";
}

// The session closing the database under an open editor takes the editor's rows with
// it: no record set outlives its database, and a command then says so instead of
// acting.
void TestEditors::closedDatabaseLeavesNoRowsToActOn()
{
    QFETCH(Editor, editor);
    QFETCH(QString, message);
    TestDb db;
    addOneOfEach(db);
    EditorFixture fixture;
    fixture.useDatabase(db);
    openEditor(fixture, editor);
    QCOMPARE(fixture.dialogs->messages(), QStringList());
    const std::weak_ptr<store::Database> closing = fixture.session.shared();

    fixture.session.close();
    QVERIFY(closing.expired());
    fixture.dialogs->inputAnswers << "0001";
    QVERIFY(fixture.press(Command::Find));
    QCOMPARE(fixture.dialogs->messages(), QStringList{message});
    QCOMPARE(fixture.mode(), ui::Mode::Browsing);
}

void TestEditors::refusedSaveColoursTheBoxItFocuses_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<int>("boxes");
    QTest::newRow("students") << Editor::Students << 22;
    QTest::newRow("course selection") << Editor::Selection << 5;
}

// A Save refused for an empty box, pressed by its access key from the box typed in,
// moves the focus to the empty box while its message has the activation: when the
// editor has it back the focused box is the yellow one and the box left is white,
// through Cancel (all white) and the next Add (only the first box yellow).
void TestEditors::refusedSaveColoursTheBoxItFocuses()
{
    QFETCH(Editor, editor);
    QFETCH(int, boxes);
    TestDb db;
    addOneOfEach(db);
    EditorFixture fixture;
    fixture.useDatabase(db);
    ui::EditorWindow *window = openEditor(fixture, editor);
    const auto box = [&](int i) { return fixture.child<QLineEdit>(QStringLiteral("Text1_%1").arg(i)); };
    const auto yellowBoxes = [&] {
        QList<int> yellow;
        for (int i = 0; i < boxes; ++i)
            if (box(i)->palette().color(QPalette::Base) == ui::colours::yellow)
                yellow << i;
        return yellow;
    };
    QVERIFY(fixture.press(Command::Add));
    QTest::mouseClick(box(1), Qt::LeftButton);
    fixture.settle();
    EditorFixture::type(box(1), "A0800001");
    QCOMPARE(yellowBoxes(), QList<int>{1});

    QWidget message;
    fixture.dialogs->whileMessageShows = [&] {
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.hide();
    };
    fixture.button(Command::Save)->click();   // the access key: the focus stays in the box
    fixture.settle();
    fixture.dialogs->whileMessageShows = nullptr;
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    fixture.settle();

    QCOMPARE(fixture.dialogs->messages().size(), 1);
    QCOMPARE(fixture.focused(), box(0));
    QCOMPARE(yellowBoxes(), QList<int>{0});
    QVERIFY(fixture.press(Command::Cancel));
    QCOMPARE(yellowBoxes(), QList<int>{});
    QVERIFY(fixture.press(Command::Add));
    QTRY_COMPARE(fixture.focused(), box(0));
    QCOMPARE(yellowBoxes(), QList<int>{0});
}

namespace {

// A grid's headings and a menu bar's buttons are announced through the grid and the
// menu bar, not as controls of their own.
bool partOfAControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *above = widget->parentWidget(); above && above != window; above = above->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(above) || qobject_cast<const QMenuBar *>(above))
            return true;
    return false;
}

// The controls of a window (widgets that take the focus, buttons, boxes, grids, lists),
// hidden ones included, for which a screen reader has no name to announce.
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (partOfAControl(widget, window))
            continue;
        const bool control = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(widget)
                             || qobject_cast<QLineEdit *>(widget) || qobject_cast<QAbstractItemView *>(widget);
        if (!control)
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(widget->metaObject()->className()) + ' ' + widget->objectName();
    }
    return unnamed;
}

} // namespace

void TestEditors::everyControlHasAName_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::newRow("students") << Editor::Students;
    QTest::newRow("courses") << Editor::Courses;
    QTest::newRow("course selection") << Editor::Selection;
}

void TestEditors::everyControlHasAName()
{
    QFETCH(Editor, editor);
    TestDb db;
    addOneOfEach(db);
    EditorFixture fixture;
    fixture.useDatabase(db);
    const QStringList unnamed = unnamedControls(openEditor(fixture, editor));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
}

void TestEditors::mainWindowControlsHaveNames()
{
    app::Form2 form("unused.MDB");
    const QStringList unnamed = unnamedControls(&form);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    for (QAction *action : form.menuBar()->findChildren<QAction *>())
        QVERIFY2(action->isSeparator() || !action->text().isEmpty(), qPrintable(action->objectName()));
}

namespace {

const char kLost[] = "The connection to the database was lost; the next command connects again.\n"
                     "server closed the connection unexpectedly";

// Each editor's database on a stand-in server, as a clerk of a shared office has it.
void useServer(EditorFixture &fixture, const TestDb &db)
{
    fixture.session.open("postgresql://office@db.school.lan/school");
    QCOMPARE(fixture.session.database().path(), QString("postgresql://office@db.school.lan/school"));
    Q_UNUSED(db);
}

// What the editor shows of the row another clerk changed.
QString shownChange(EditorFixture &fixture, Editor editor)
{
    switch (editor) {
    case Editor::Students:
        return fixture.child<QLineEdit>("Text1_1")->text();
    case Editor::Courses:
        return fixture.child<ui::FlexGrid>("MSFlexGrid1")->TextMatrix(1, 1);
    case Editor::Selection:
        break;
    }
    return fixture.child<QLineEdit>("Text1_4")->text();
}

} // namespace

void TestEditors::lostConnectionRereadsBeforeTheNextCommand_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("second");   // the number of the row moved to first, if any
    QTest::newRow("students") << Editor::Students << "A0800001"
                              << "UPDATE student_data SET cname = '李大同'" << "陳大文" << "李大同" << "A0800002";
    QTest::newRow("courses") << Editor::Courses << "0001" << "UPDATE course SET sub_name = '數學'" << "國文"
                             << "數學" << QString();
    QTest::newRow("course selection") << Editor::Selection << "200103010001"
                                      << "UPDATE select_father SET register_date = '2001/03/02'" << "2001/03/05"
                                      << "2001/03/02" << "200103010002";
}

// A command that meets a lost connection says so in plain words with the driver's; the
// first command after it reads the rows shown again, staying on the row shown (what
// another clerk changed meanwhile shows before a Modify starts from it), and while the
// server is still away that read fails the same way and the command does not run.
void TestEditors::lostConnectionRereadsBeforeTheNextCommand()
{
    QFETCH(Editor, editor);
    QFETCH(QString, find);
    QFETCH(QString, change);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, second);
    TestDb db;
    addOneOfEach(db);
    if (editor == Editor::Students)
        db.addStudent("A0800002", "陳大文", "101");
    if (editor == Editor::Selection)
        db.addRegistration("200103010002", "A0800001", "2001/03/05", {"0001"});
    FakeServer server(db.path());
    EditorFixture fixture;
    useServer(fixture, db);
    openEditor(fixture, editor);
    if (!second.isEmpty())
        QVERIFY(fixture.press(Command::Next));
    QCOMPARE(shownChange(fixture, editor), before);

    server.goAway();
    fixture.dialogs->inputAnswers << find;
    QVERIFY(fixture.press(Command::Find));
    QCOMPARE(fixture.dialogs->messages(), QStringList{kLost});
    db.exec(change);

    fixture.dialogs->clear();
    QVERIFY(fixture.press(Command::Modify));
    QCOMPARE(fixture.dialogs->messages(), QStringList{kLost});
    QCOMPARE(fixture.mode(), ui::Mode::Browsing);

    server.comeBack();
    fixture.dialogs->clear();
    QVERIFY(fixture.press(Command::Modify));
    QCOMPARE(fixture.dialogs->messages(), QStringList());
    QCOMPARE(fixture.mode(), ui::Mode::Modifying);
    QCOMPARE(shownChange(fixture, editor), after);
    if (!second.isEmpty())
        QCOMPARE(fixture.child<QLineEdit>("Text1_0")->text(), second);
}

// A Save that meets a lost connection writes nothing, keeps the edit and what was
// typed; the Save after the server is back stores it.
void TestEditors::lostConnectionOnSaveKeepsTheInput()
{
    TestDb db;
    addOneOfEach(db);
    FakeServer server(db.path());
    EditorFixture fixture;
    useServer(fixture, db);
    openEditor(fixture, Editor::Students);
    QVERIFY(fixture.press(Command::Modify));
    auto *name = fixture.child<QLineEdit>("Text1_1");
    name->selectAll();
    EditorFixture::type(name, "李大同");

    server.goAway();
    QVERIFY(fixture.press(Command::Save));
    QCOMPARE(fixture.dialogs->messages(),
             QStringList{"The student A0800001 was not saved: the connection to the database was lost. The next "
                         "command connects again.\nserver closed the connection unexpectedly"});
    QCOMPARE(fixture.mode(), ui::Mode::Modifying);
    QCOMPARE(name->text(), QString("李大同"));
    QCOMPARE(db.scalar("SELECT cname FROM student_data").toString(), QString("王小明"));

    server.comeBack();
    fixture.dialogs->clear();
    QVERIFY(fixture.press(Command::Save));
    QCOMPARE(fixture.dialogs->messages(), QStringList());
    QCOMPARE(fixture.mode(), ui::Mode::Browsing);
    QCOMPARE(db.scalar("SELECT cname FROM student_data").toString(), QString("李大同"));
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
