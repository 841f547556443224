/*
 * Drives the main window, app::Form2, as a user would: a test builds it on a database path,
 * triggers menu actions by object name and checks the window, its session and the messages shown.
 * Load has to run before the session holds a database, so the tests of menus and layout leave it
 * out and pass a path they do not use. Where messages matter, a ScopedScriptedDialogs is declared
 * before the window and collects them for counting. The last test works from outside instead,
 * running the built program as a process of its own.
 */
#include "appfixture.h"
#include "badfile.h"
#include "editorfixture.h"
#include "editorwindow.h"
#include "form2.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "units.h"
#include "version.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The visible top-level window of a class, or none.
QWidget *visibleWindow(const QString &className)
{
    // The class name from the meta object includes the namespace, so callers pass
    // "students::Form1", not "Form1". Hidden windows are passed over, which keeps an editor that
    // is closed but not yet deleted from being found.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && className == window->metaObject()->className())
            return window;
    return nullptr;
}

} // namespace

// QtTest runs the private slots in the order declared, with initTestCase once before the others. A
// slot ending in _data fills the table of rows for the test it is named after, which then runs
// once for each row.
class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menuHasTheCommandsInOrder();
    void windowCaptionAndLabels();
    void titlesShowWholeInTheirDesignedWidths_data();
    void titlesShowWholeInTheirDesignedWidths();
    void loadOpensTheDatabase();
    void badDatabaseIsReportedAndWindowStaysUsable_data();
    void badDatabaseIsReportedAndWindowStaysUsable();
    void menuOpensEachEditorAndDisablesTheWindow_data();
    void menuOpensEachEditorAndDisablesTheWindow();
    void lockAtStartIsRetriedByAnEditor_data();
    void lockAtStartIsRetriedByAnEditor();
    void reportLeavesTheMenuUsable();
    void endClosesTheDatabase();
    void closingOtherwiseIsRefused();
    void commandLineAnswersWithoutDisplay_data();
    void commandLineAnswersWithoutDisplay();

private:
    // The recent databases an editor's load adds are this user's, never the real one's.
    std::unique_ptr<TemporaryUser> m_user;
};

void TestForm2::initTestCase()
{
    // Made before any window exists, because loading an editor writes to the user's recent
    // databases. It is kept in a member so that it lasts through all the tests.
    m_user = std::make_unique<TemporaryUser>();
    gui::installFontSubstitutes();
}

void TestForm2::menuHasTheCommandsInOrder()
{
    // Load is not called, so the menus are checked as the constructor leaves them.
    app::Form2 form("unused.MDB");
    const QList<QAction *> menus = form.menuBar()->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles << menu->text();
    // The designed menus come first; the application's own follow them.
    QCOMPARE(titles.mid(0, 3), (QStringList{"Student data", "Course Operation", "System Operation"}));

    // Each entry pairs a menu's object name with its items as "objectName:text", so order, names
    // and captions are compared in one step. The space at the end of the report caption is part of
    // the expected text.
    const QList<QPair<QString, QStringList>> expected = {
        {"Student", {"Student_1:Input data"}},
        {"Subject",
         {"Subject_1:Course Management", "Selection1:Select course Management",
          "report1:Print subject_select student list "}},
        {"System", {"End:End"}},
    };
    // Indexing menus by m is within range: with fewer than three menus the comparison of titles
    // above would already have ended the test.
    for (int m = 0; m < expected.size(); ++m) {
        QMenu *menu = menus[m]->menu();
        QCOMPARE(menu->objectName(), expected[m].first);
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->objectName() + ":" + item->text();
        QCOMPARE(items, expected[m].second);
    }
}

void TestForm2::windowCaptionAndLabels()
{
    app::Form2 form("unused.MDB");
    QCOMPARE(form.windowTitle(), QString("Student data and select course System"));
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString("Student data and select course"));
    QCOMPARE(form.findChild<QLabel *>("Label2")->text(), QString("Management system"));
    const QLabel *platform = form.findChild<QLabel *>("lblPlatform");
    QCOMPARE(platform->text(), QString("For WIN95/98 "));
    // Readable: not the frame's own colour on the frame's background.
    QVERIFY(platform->palette().color(QPalette::WindowText) != platform->palette().color(QPalette::Window));
    // A label whose picture could not be loaded would have a null pixmap and show nothing, without
    // any error.
    QVERIFY(!form.findChild<QLabel *>("imgLogo")->pixmap().isNull());
    // The window offers no close button; closingOtherwiseIsRefused checks the same rule for a call
    // of close().
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestForm2::titlesShowWholeInTheirDesignedWidths_data()
{
    QTest::addColumn<QString>("name");
    // A twip is a twentieth of a point, 1440 to the inch. At 96 dots per inch that makes 15 twips
    // a pixel, so 6348 twips are about 423 pixels.
    QTest::addColumn<int>("designedWidthTwips");
    QTest::addColumn<double>("designedPointSize");
    QTest::newRow("Label1") << "Label1" << 6348 << 26.4;
    QTest::newRow("Label2") << "Label2" << 4572 << 27.6;
}

void TestForm2::titlesShowWholeInTheirDesignedWidths()
{
    QFETCH(QString, name);
    QFETCH(int, designedWidthTwips);
    QFETCH(double, designedPointSize);
    app::Form2 form("unused.MDB");
    const QLabel *label = form.findChild<QLabel *>(name);
    QVERIFY(label->font().bold());
    // The font may be smaller than designed to make the title fit, but not larger.
    QVERIFY(label->font().pointSizeF() <= designedPointSize);
    // Two checks work together: the text needs no more than the designed width, and the label is
    // at least as wide as the text needs, so nothing is cut off.
    QVERIFY(label->sizeHint().width() <= gui::px(designedWidthTwips));
    QVERIFY(label->width() >= label->sizeHint().width());
    // QRect::right() is left + width - 1, so the strict comparison still accepts a label ending
    // exactly at the parent's edge: left 0 and width 100 give right 99, which is below 100.
    QVERIFY(label->geometry().right() < label->parentWidget()->width());
}

void TestForm2::loadOpensTheDatabase()
{
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    app::Form2 form(testDb.path());
    form.Load();
    // A load that succeeds says nothing, so any message here means that it failed.
    QVERIFY(dialogs->messages().isEmpty());
    QVERIFY(form.session().shared());
    QVERIFY(form.session().isOpen());
    QCOMPARE(form.session().database().path(), testDb.path());
}

void TestForm2::badDatabaseIsReportedAndWindowStaysUsable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    QTest::newRow("missing file") << "missing" << "";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("without the tables") << "no tables" << "no such table";
    QTest::newRow("locked by another connection") << "locked" << "database is locked";
}

// Prepares one kind of unusable file, loads the window on it and expects the same outcome for each
// kind: one message, no database in the session and a window that still works.
void TestForm2::badDatabaseIsReportedAndWindowStaysUsable()
{
    QFETCH(QString, kind);
    QFETCH(QString, description);
    QTemporaryDir dir;
    QString path = dir.filePath("School.MDB");
    // Declared outside the branch because the connection holding the lock must live through Load.
    // It stays null for the other kinds.
    std::unique_ptr<TestDb> locked;
    // The "missing" kind takes neither branch: path then names a file in the fresh directory that
    // nobody has created.
    if (kind == "text" || kind == "no tables") {
        QVERIFY(makeBadFile(kind, path));
    } else if (kind == "locked") {
        locked = std::make_unique<TestDb>();
        path = locked->path();
        locked->exec("BEGIN EXCLUSIVE");
    }

    ScopedScriptedDialogs dialogs;
    app::Form2 form(path);
    form.Load();

    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().contains(description), qPrintable(dialogs->messages().first()));
    // A message box without text would still count as one message, so the text is checked as well.
    QVERIFY(!dialogs->messages().first().isEmpty());
    // A failed load must leave no database in the session; lockAtStartIsRetriedByAnEditor shows an
    // editor trying again from this state.
    QVERIFY(!form.session().shared());
    QVERIFY(form.isEnabled());
    for (QAction *menu : form.menuBar()->actions())
        QVERIFY(menu->isEnabled());
    QVERIFY(form.findChild<QAction *>("End")->isEnabled());

    if (locked)
        locked->exec("ROLLBACK");
}

void TestForm2::menuOpensEachEditorAndDisablesTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<QString>("endButton");
    // The object name of the button that ends the editor differs between them: Command7 in
    // courses::Form3, Command8 in the other two.
    QTest::newRow("students") << "Student_1" << "students::Form1" << "Command8";
    QTest::newRow("courses") << "Subject_1" << "courses::Form3" << "Command7";
    QTest::newRow("course selection") << "Selection1" << "selection::Form4" << "Command8";
}

// While an editor is open the main window's menu actions are disabled themselves, not
// only the window: a screen reader reports them so and triggering one does nothing,
// for the designed items and for menus added after them, Help's own items excepted.
// End gives them back as they were.
void TestForm2::menuOpensEachEditorAndDisablesTheWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, editorClass);
    QFETCH(QString, endButton);
    TestDb testDb;
    // Gives the editors rows to load; without one, the check further down that Modify is enabled
    // would have nothing to stand on.
    addOneOfEach(testDb);
    ScopedScriptedDialogs dialogs;
    app::Form2 form(testDb.path());
    // A menu added after the window was built, with one enabled and one disabled item. It shows
    // that the lock reaches later menus too, and that a disabled item is not enabled by mistake
    // when the lock ends.
    QMenu *later = form.menuBar()->addMenu("Help");
    later->addAction("Keys");
    later->addAction("Not yet")->setEnabled(false);
    form.show();
    form.Load();
    // The search goes down through the menus, so items are included as well as the menus
    // themselves. The states are noted after Load and before an editor opens, and before[i]
    // belongs to actions[i].
    const QList<QAction *> actions = form.menuBar()->findChildren<QAction *>();
    QList<bool> before;
    for (QAction *action : actions)
        before << action->isEnabled();

    form.findChild<QAction *>(command)->trigger();
    QWidget *editor = visibleWindow(editorClass);
    QVERIFY(editor);
    QVERIFY(editor->isMaximized() || editor->windowState() & Qt::WindowMaximized);
    QVERIFY(!form.isEnabled());
    QVERIFY(dialogs->messages().isEmpty());
    // Help's items only show text: they stay of use while an editor is open. Its
    // Language submenu is a widget of the window, disabled with it until it closes.
    const QList<QAction *> helpItems = form.findChild<QMenu *>("helpMenu")->findChildren<QAction *>();
    QVERIFY(!helpItems.isEmpty());
    for (QAction *action : actions)
        if (!action->menu() || !helpItems.contains(action))
            QVERIFY2(action->isEnabled() == helpItems.contains(action), qPrintable(action->text()));
    // Triggering a disabled action does nothing, so these three calls must leave the one editor
    // already open.
    for (const char *other : {"Student_1", "Subject_1", "Selection1"})
        form.findChild<QAction *>(other)->trigger();
    int editors = 0;
    // The condition is added as 0 or 1, so hidden windows and windows that are not editors count
    // nothing.
    for (QWidget *window : QApplication::topLevelWidgets())
        editors += window->isVisible() && qobject_cast<ui::EditorWindow *>(window) != nullptr;
    QCOMPARE(editors, 1);

    // Loaded on its rows: what needs a row is offered.
    QVERIFY(qobject_cast<ui::EditorWindow *>(editor)->button(ui::Command::Modify)->isEnabled());

    // A QPointer turns null when its widget is deleted. The main window must be enabled as soon as
    // the click returns, while the editor may be deleted later from the event loop, hence the
    // waiting check.
    QPointer<QWidget> closing = editor;
    QTest::mouseClick(editor->findChild<QPushButton *>(endButton), Qt::LeftButton);
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(!closing);
    QVERIFY(form.session().isOpen());
    // Compared with the noted states rather than with true, since "Not yet" was disabled before
    // and must be so again.
    for (int i = 0; i < actions.size(); ++i)
        QCOMPARE(actions[i]->isEnabled(), before[i]);
}

void TestForm2::lockAtStartIsRetriedByAnEditor_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<bool>("stillLocked");
    QTest::newRow("students") << "Student_1" << "students::Form1" << false;
    QTest::newRow("courses") << "Subject_1" << "courses::Form3" << false;
    QTest::newRow("course selection") << "Selection1" << "selection::Form4" << false;
    // The lock outlasting the start is tried with one editor only; the other rows release it
    // before the editor opens.
    QTest::newRow("students, still locked") << "Student_1" << "students::Form1" << true;
}

// Another program held the file when the application started: an editor opened once it
// has let go opens the database itself, and one opened while it still holds it says
// what the start said.
void TestForm2::lockAtStartIsRetriedByAnEditor()
{
    QFETCH(QString, command);
    QFETCH(QString, editorClass);
    QFETCH(bool, stillLocked);
    TestDb testDb;
    addOneOfEach(testDb);
    ScopedScriptedDialogs dialogs;
    app::Form2 form(testDb.path());
    form.show();
    // The test's own connection plays the other program. The lock has to be taken before Load, so
    // that the start itself fails on it.
    testDb.exec("BEGIN EXCLUSIVE");
    form.Load();
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(!form.session().shared());
    if (!stillLocked)
        testDb.exec("ROLLBACK");

    form.findChild<QAction *>(command)->trigger();
    auto *editor = qobject_cast<ui::EditorWindow *>(visibleWindow(editorClass));
    QVERIFY(editor);
    // With the lock still held, opening the editor repeats the first message word for word and
    // leaves Find disabled. Otherwise the count stays at one, so the second attempt succeeded
    // without a word.
    if (stillLocked) {
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(dialogs->messages().at(1), dialogs->messages().at(0));
        QVERIFY(!editor->button(ui::Command::Find)->isEnabled());
        testDb.exec("ROLLBACK");
    } else {
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(form.session().isOpen());
        QVERIFY(editor->button(ui::Command::Find)->isEnabled());
    }
    QPointer<QWidget> closing = editor;
    // End must close the editor and free the main window in both cases, also when no database
    // could be opened.
    editor->button(ui::Command::End)->click();
    QTRY_VERIFY(!closing);
    QVERIFY(form.isEnabled());
}

void TestForm2::reportLeavesTheMenuUsable()
{
    TestDb testDb;
    testDb.addCourse("0001", "國文", "2");
    ScopedScriptedDialogs dialogs;
    app::Form2 form(testDb.path());
    form.show();
    form.Load();

    form.findChild<QAction *>("report1")->trigger();
    QWidget *preview = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == "DataReport1")
            preview = window;
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QString("DataReport1"));
    // Unlike an editor, the preview does not lock the main window.
    QVERIFY(form.isEnabled());
    QVERIFY(dialogs->messages().isEmpty());
    // Closed here so that it does not stay on screen during the tests that follow.
    preview->close();
}

void TestForm2::endClosesTheDatabase()
{
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    app::Form2 form(testDb.path());
    form.Load();
    QVERIFY(form.session().shared());
    // A weak pointer does not keep the database alive. Once it has expired, nothing else owns the
    // database either, which an empty session alone would not prove.
    std::weak_ptr<store::Database> opened = form.session().shared();

    // Set up before the action is triggered, or the signal would be missed. It must come exactly
    // once.
    QSignalSpy ended(&form, &app::Form2::ended);
    form.findChild<QAction *>("End")->trigger();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!form.session().shared());
    QVERIFY(opened.expired());
    QVERIFY(dialogs->messages().isEmpty());
}

void TestForm2::closingOtherwiseIsRefused()
{
    app::Form2 form("unused.MDB");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At its own size the window shows the whole frame.
    QVERIFY(form.centralWidget()->rect().contains(form.findChild<QFrame *>("Frame1")->geometry()));
    // close() returns false when the window refuses the close event. After End has been triggered
    // the same call succeeds, so the window has to remember that End was chosen.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    form.findChild<QAction *>("End")->trigger();
    QVERIFY(form.close());
}

void TestForm2::commandLineAnswersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help" << "--database FILE";
    // The version macro is a string literal joined to its neighbours when compiled, so the name,
    // version and line end are matched as one piece.
    QTest::newRow("version") << "--version" << "school-office " SCHOOL_OFFICE_VERSION "\n";
}

void TestForm2::commandLineAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess process;
    // Starts from the full environment, so that the program still finds its libraries, and changes
    // only the display settings.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform that cannot start here: answering must not need a display.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(SCHOOL_OFFICE_EXE, {option});
    // Waits at most ten seconds: a program that stays running instead of answering fails here.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains(expected));
}

// Creates the QApplication that the widgets need and runs the slots. The included moc file is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
