/*
 * Checks how the main window finds, creates, opens, switches, closes and restores database files,
 * with scripted dialogs answering for the user. A typical test queues answers in
 * ScopedShellDialogs, builds app::Form2 on a path, runs app::openAtStart or triggers a menu
 * action, and then compares the session, title, recent list, messages and files. Answers have to
 * be queued before the call that asks for them. The tests share one TemporaryUser, reset before
 * each run, so they can count on an empty recent list and no data folder.
 */
#include "appfixture.h"
#include "autobackup.h"
#include "badfile.h"
#include "databaselocation.h"
#include "demodata.h"
#include "editorwindow.h"
#include "firststart.h"
#include "form2.h"
#include "form3.h"
#include "recordset.h"
#include "scripteddialogs.h"
#include "startdialog.h"
#include "testdb.h"
#include "units.h"

#include <QAction>
#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <unistd.h>

namespace {

// The ids in the order the start dialog offers them. Tests compare the whole list, so a choice
// added or moved fails them; a damaged file with an automatic backup gets restoreBackup in front
// of these.
const QStringList kStartChoices{"createEmpty", "createDemo", "openOther", "connectServer", "quit"};

// Only builds the path: neither the folder nor the file has to exist, and several tests check that
// they still do not.
QString dataPath()
{
    return QDir(app::dataFolder()).filePath("School.MDB");
}

// Rows of a table, read through a connection of the test's own; -1 when unreadable.
int rowCount(const QString &path, const QString &table)
{
    // Stays -1 when the open, the query or the step to the first row fails, which keeps an
    // unreadable file apart from an empty table, counted as 0.
    int count = -1;
    {
        // The inner block ends the connection handle and the query before removeDatabase runs; Qt
        // warns about a connection removed while it is still in use.
        QSqlDatabase connection = QSqlDatabase::addDatabase("QSQLITE", "count");
        connection.setDatabaseName(path);
        QSqlQuery query(connection);
        // The order of the conditions matters: the query needs an open connection, and value(0)
        // needs next() to have stepped onto the row.
        if (connection.open() && query.exec("SELECT COUNT(*) FROM " + table) && query.next())
            count = query.value(0).toInt();
    }
    // Frees the name for the next call, as addDatabase with a name still registered replaces that
    // connection and warns.
    QSqlDatabase::removeDatabase("count");
    return count;
}

// What the data folder holds besides the automatic backups of the databases opened.
QStringList dataFolderContents()
{
    // Hidden entries count too, so a stray dot file would show. A folder that does not exist gives
    // an empty list, the same as an empty one.
    QStringList entries = QDir(app::dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    entries.removeAll("backups");
    return entries;
}

// An empty string stands for no database open, so tests can compare it directly with an empty
// expected path.
QString openPath(app::Form2 &form)
{
    return form.session().isOpen() ? form.session().database().path() : QString();
}

// Uses the file name without its folder: a path ending in /Second.MDB gives "Second.MDB - "
// followed by the caption.
QString titleFor(const QString &path)
{
    return QFileInfo(path).fileName() + " - " + app::Form2::caption;
}

// A wrong name ends the whole run through qFatal, so callers may use the result without a null
// check.
QAction *action(QWidget &form, const char *name)
{
    auto *found = form.findChild<QAction *>(name);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Opens the course editor from the menu and ends it again, the way a clerk does;
// `whileOpen` sees the editor before its End.
void openAndEndCourseEditor(app::Form2 &form, const std::function<void(courses::Form3 &)> &whileOpen = {})
{
    // trigger() runs the connected slots before it returns, so the editor is looked for straight
    // away.
    action(form, "Subject_1")->trigger();
    // A QPointer turns null when its object is deleted; the wait at the end depends on that.
    QPointer<courses::Form3> editor;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == "Form3")
            editor = qobject_cast<courses::Form3 *>(window);
    // QVERIFY returns from this helper only. The calling test is marked as failed but goes on with
    // its next statement.
    QVERIFY(editor);
    if (whileOpen)
        whileOpen(*editor);
    // Command7 is the button that ends the editor. The window has to be deleted, not just hidden,
    // and that may take a turn of the event loop, hence the retrying check after the click.
    QTest::mouseClick(editor->findChild<QPushButton *>("Command7"), Qt::LeftButton);
    QTRY_VERIFY(!editor);
}

// The recent databases' items as the submenu shows them when it opens.
QList<QAction *> recentItems(app::Form2 &form)
{
    auto *menu = form.findChild<QMenu *>("recentDatabases");
    // Sending the signal by hand brings the items up to date without showing a menu. The list
    // returned is a snapshot, so call this again after the recent databases change.
    emit menu->aboutToShow();
    return menu->actions();
}


// The items that need a database, and those that never do.
const QStringList kNeedADatabase{"Student_1",     "Subject_1",      "Selection1",    "report1",
                                 "closeDatabase", "backUpDatabase", "restoreDatabase", "importStudents",
                                 "importCourses", "importRegistrations", "exportData", "showHistory"};
// Each of these has to be enabled with no database open, and again once the menu lock is lifted.
const QStringList kNeedNone{"End", "openDatabase", "newDatabase", "connectToServer", "keyboardKeys",
                            "aboutSchoolOffice"};
// Compared in full with the status tip of each item in kNeedADatabase, and with the tooltip of
// Student_1.
const QString kNoDatabase = "Open or create a database first.";

// The names of the actions of kNeedADatabase that are enabled, or whose status tip
// is not `tip`.
QStringList offeredOtherwise(QWidget &form, bool enabled, const QString &tip)
{
    // Collecting names instead of stopping at the first mismatch lets a test compare with an empty
    // list and print the actions that differ when it fails.
    QStringList found;
    for (const QString &name : kNeedADatabase) {
        const QAction *item = action(form, qPrintable(name));
        // One mismatch is enough: an item disabled as expected but giving the wrong reason is
        // listed too.
        if (item->isEnabled() != enabled || item->statusTip() != tip)
            found << name;
    }
    return found;
}

} // namespace

// Qt Test runs initTestCase once, and init and cleanup around each test, or around each row where
// a test has a _data function. The rows are fetched by column name, so a renamed column must be
// renamed in both functions.
class TestDatabases : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startDialogTakesEachChoiceByClickOrAccessKey_data();
    void startDialogTakesEachChoiceByClickOrAccessKey();
    void startLocationFollowsItsOrder_data();
    void startLocationFollowsItsOrder();
    void firstStartWithoutAFile_data();
    void firstStartWithoutAFile();
    void badChoicesAreExplainedAndOfferedAgain_data();
    void badChoicesAreExplainedAndOfferedAgain();
    void damagedFileIsReportedThenTheChoicesFollow_data();
    void damagedFileIsReportedThenTheChoicesFollow();
    void settingsRememberedAcrossStarts();
    void switchingDatabasesReleasesTheOldOne();
    void olderDatabaseOpensWithAnUpgradeNotice();
    void databaseOpenedByAnEditorIsShown();
    void failedSwitchKeepsTheOpenDatabase_data();
    void failedSwitchKeepsTheOpenDatabase();
    void newDatabaseFromTheMenu_data();
    void newDatabaseFromTheMenu();
    void damagedFileOffersItsNewestAutomaticBackup_data();
    void damagedFileOffersItsNewestAutomaticBackup();
    void itemsNeedingADatabaseFollowTheSession();
    void menuLockAndNoDatabaseKeepToOneRule_data();
    void menuLockAndNoDatabaseKeepToOneRule();

private:
    // Made once in initTestCase and reset by init. It outlives the forms, which are locals of the
    // test functions.
    std::unique_ptr<TemporaryUser> m_user;
};

void TestDatabases::initTestCase()
{
    // Has to be made here, as init dereferences it before the first test.
    m_user = std::make_unique<TemporaryUser>();
    gui::installFontSubstitutes();
}

void TestDatabases::init()
{
    // Without the reset, the recent list of one row would choose the start database of the next,
    // and checks that the data folder does not exist would fail.
    m_user->reset();
}

// Runs after a failed check as well, when an editor may have been left open by a test that
// returned early.
void TestDatabases::cleanup()
{
    // topLevelWidgets returns a list by value, so deleting windows does not disturb the loop.
    // app::Form2 is passed over because the tests make it as a local variable, which must not be
    // deleted.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!qobject_cast<app::Form2 *>(window))
            delete window;
}

void TestDatabases::startDialogTakesEachChoiceByClickOrAccessKey_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("byKey");
    // Five choices taken in two ways give ten rows; the Esc row below makes eleven.
    for (const QString &id : kStartChoices) {
        QTest::addRow("%s clicked", qPrintable(id)) << id << false;
        QTest::addRow("%s by its access key", qPrintable(id)) << id << true;
    }
    // An empty id means that nothing is chosen, and byKey is not looked at then.
    QTest::newRow("closed with Esc") << "" << true;
}

void TestDatabases::startDialogTakesEachChoiceByClickOrAccessKey()
{
    QFETCH(QString, id);
    QFETCH(bool, byKey);
    // The marked letters have to differ, here E, D, O, C and Q: an access key shared by two
    // buttons only moves the focus between them and clicks neither.
    const QList<app::StartOption> options{{"createEmpty", "Create a new &empty database", "For records."},
                                          {"createDemo", "Create a database with &demo data", "To try."},
                                          {"openOther", "&Open another database file…", "One you have."},
                                          {"connectServer", "&Connect to a server…", "A shared one."},
                                          {"quit", "&Quit", "Close the program."}};
    app::StartDialog dialog("<p>There is no database at<br><b>x</b></p>", options);
    dialog.show();
    // Focus and access keys work only in the active window, so wait for that before asking for
    // focusWidget or sending keys.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The loop below compares by index, so the buttons have to be found in the order of the
    // options.
    const auto buttons = dialog.findChildren<QCommandLinkButton *>();
    QCOMPARE(buttons.size(), options.size());
    QCOMPARE(QApplication::focusWidget(), buttons.first());
    for (int i = 0; i < options.size(); ++i) {
        QCOMPARE(buttons.at(i)->objectName(), options.at(i).id);
        // The accessible name is the caption without its access key mark: "&Quit" has to be read
        // out as "Quit".
        QCOMPARE(buttons.at(i)->accessibleName(), QString(options.at(i).caption).remove('&'));
        QCOMPARE(buttons.at(i)->description(), options.at(i).description);
    }

    if (id.isEmpty()) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        auto *button = dialog.findChild<QCommandLinkButton *>(id);
        // Taken from the button's own text, "&Quit" giving Alt+Q, so a changed caption needs no
        // change here.
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (byKey)
            QTest::keySequence(&dialog, key);
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // An access key clicks its button after the button's short pressed look.
    QTRY_VERIFY(!dialog.isVisible());
    // Esc rejects the dialog and leaves chosen() empty; a button accepts it and chosen() gives
    // that button's id.
    QCOMPARE(dialog.result(), int(id.isEmpty() ? QDialog::Rejected : QDialog::Accepted));
    QCOMPARE(dialog.chosen(), id);
}

void TestDatabases::startLocationFollowsItsOrder_data()
{
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<bool>("besideExecutable");
    QTest::addColumn<bool>("openedBefore");
    QTest::addColumn<QString>("expected");
    // From row to row the first place still present drops out, so each row shows which one comes
    // next. In the second row both the file beside the executable and the last opened are there,
    // and the former wins.
    QTest::newRow("command line first") << true << true << true << "command line";
    QTest::newRow("beside the executable before the last opened") << false << true << true << "beside";
    QTest::newRow("last opened before the data folder") << false << false << true << "last opened";
    QTest::newRow("data folder when nothing else") << false << false << false << "data folder";
}

void TestDatabases::startLocationFollowsItsOrder()
{
    QFETCH(bool, commandLine);
    QFETCH(bool, besideExecutable);
    QFETCH(bool, openedBefore);
    QFETCH(QString, expected);
    QTemporaryDir executableFolder;
    const QString beside = executableFolder.filePath("School.MDB");
    // An empty file is enough to be chosen: the search does not depend on what the file holds.
    if (besideExecutable)
        writeFile(beside, "");
    // The test writes no file here and still expects this path back, so the last opened database
    // counts without its file being present.
    const QString last = m_user->path("elsewhere/Last.MDB");
    if (openedBefore)
        app::recentDatabases::add(last);

    // An empty first argument means that no database was given on the command line.
    const QString path = app::startDatabasePath(commandLine ? "given.MDB" : "", executableFolder.path());
    // Turns the word in the row into a path. The command line's "given.MDB" is expected back just
    // as given, not made absolute.
    const QHash<QString, QString> paths{
        {"command line", "given.MDB"}, {"beside", beside}, {"last opened", last}, {"data folder", dataPath()}};
    QCOMPARE(path, paths.value(expected));
    // Finding the location creates nothing.
    QVERIFY(!QFileInfo::exists(app::dataFolder()));
}

void TestDatabases::firstStartWithoutAFile_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("chooseGoodFile");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("students");
    // The last column is the number of rows expected in student_data. Rows that open nothing carry
    // -1, which is not compared.
    QTest::newRow("new empty database") << QStringList{"createEmpty"} << false << "data folder" << 0;
    QTest::newRow("new demo database") << QStringList{"createDemo"} << false << "data folder"
                                       << demo::DemoOptions().students;
    QTest::newRow("another file") << QStringList{"openOther"} << true << "good file" << 1;
    // A cancelled file dialog leads back to the start dialog, so this row needs a second answer.
    QTest::newRow("another file cancelled, then quit") << QStringList{"openOther", "quit"} << false << "" << -1;
    QTest::newRow("quit") << QStringList{"quit"} << false << "" << -1;
    // With no answer queued, the scripted start dialog counts as closed, which ends the start as
    // quit does.
    QTest::newRow("start dialog closed") << QStringList{} << false << "" << -1;
}

void TestDatabases::firstStartWithoutAFile()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, chooseGoodFile);
    QFETCH(QString, opened);
    QFETCH(int, students);
    TestDb good;
    // The single student tells this file from a new empty database, where 0 rows are expected.
    good.addStudent("A0800001", "王小明", "101");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    shell->startAnswers.append(answers);
    // An empty path is the scripted form of a cancelled file dialog.
    shell->openAnswers << (chooseGoodFile ? good.path() : QString());

    app::Form2 form(dataPath());
    const bool started = app::openAtStart(form);

    QCOMPARE(started, !opened.isEmpty());
    QVERIFY(!shell->startCalls.isEmpty());
    const ScriptedShellDialogs::StartCall &offered = shell->startCalls.first();
    QCOMPARE(offered.ids, kStartChoices);
    QVERIFY2(offered.text.contains(QDir::toNativeSeparators(dataPath())), qPrintable(offered.text));
    // Each caption needs an access key, that is an & followed by a word character.
    for (const QString &caption : offered.captions)
        QVERIFY2(caption.contains(QRegularExpression("&\\w")), qPrintable(caption));
    // One start dialog per answer, plus one if the answers ran out with nothing opened and no
    // quit: "openOther", "quit" gives 2 and the empty list gives 0 + 1. isEmpty is asked first
    // because last() needs an element.
    QCOMPARE(shell->startCalls.size(), answers.size() + (started ? 0 : answers.isEmpty() || answers.last() != "quit"));
    QVERIFY(dialogs->messages().isEmpty());

    const QString path = opened == "data folder" ? dataPath() : opened == "good file" ? good.path() : QString();
    QCOMPARE(openPath(form), path);
    // A start that opens nothing still keeps the path it was asked for as the session's location,
    // though openPath is empty.
    QCOMPARE(form.session().location(), started ? path : dataPath());
    if (!started) {
        QCOMPARE(form.windowTitle(), QString(app::Form2::caption));
        QVERIFY(app::recentDatabases::list().isEmpty());
    } else {
        QCOMPARE(form.windowTitle(), titleFor(path));
        QCOMPARE(app::recentDatabases::list(), QStringList{path});
        QCOMPARE(rowCount(path, "student_data"), students);
    }
    // Nothing is made where the user did not ask for it.
    QCOMPARE(!dataFolderContents().isEmpty(), opened == "data folder");
    // The file dialog begins in the data folder, where the missing database was expected.
    if (chooseGoodFile)
        QCOMPARE(shell->fileFolders, QStringList{app::dataFolder()});
}

void TestDatabases::badChoicesAreExplainedAndOfferedAgain_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("expected");
    // The second value names the kind of bad file, the third a piece of the message that has to
    // appear.
    QTest::newRow("chosen file is a folder") << "openOther" << "folder" << "is a folder, not a database file";
    QTest::newRow("chosen file is not a database") << "openOther" << "text" << "file is not a database";
    QTest::newRow("chosen file lacks the tables") << "openOther" << "no tables" << "no such table";
    QTest::newRow("chosen file does not exist") << "openOther" << "missing" << "Could not find the database file";
    QTest::newRow("chosen file cannot be read") << "openOther" << "unreadable" << "cannot be read";
    QTest::newRow("data folder cannot be created, empty") << "createEmpty" << "blocked folder"
                                                          << "cannot be created";
    QTest::newRow("data folder cannot be created, demo") << "createDemo" << "blocked folder"
                                                         << "cannot be created";
}

void TestDatabases::badChoicesAreExplainedAndOfferedAgain()
{
    QFETCH(QString, choice);
    QFETCH(QString, bad);
    QFETCH(QString, expected);
    if (bad == "unreadable" && geteuid() == 0)
        QSKIP("every file is readable for root");
    QTemporaryDir dir;
    const QString chosen = dir.filePath("Chosen.MDB");
    // The result is not checked, because the "missing" and "blocked folder" rows pass through here
    // too; the latter is set up further down.
    makeBadFile(bad, chosen);
    // Read before the window sees the file, so the comparison at the end shows whether a refused
    // file was altered.
    const QByteArray before = fileBytes(chosen);
    // A regular file where the data folder's parent should be: no folder can be made.
    QString start = dataPath();
    if (bad == "blocked folder") {
        writeFile(dir.filePath("blocker"), "a file, not a folder");
        start = dir.filePath("blocker/data/School.MDB");
    }
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    // The bad choice brings the start dialog back, so quit is needed as a second answer. That
    // makes two start calls but only one message.
    shell->startAnswers << choice << "quit";
    // Used by the openOther rows; the create rows leave it in the queue.
    shell->openAnswers << chosen;

    app::Form2 form(start);
    QVERIFY(!app::openAtStart(form));

    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().contains(expected), qPrintable(dialogs->messages().first()));
    QCOMPARE(shell->startCalls.size(), 2);
    QCOMPARE(shell->startCalls.last().ids, kStartChoices);
    QVERIFY(!form.session().shared());
    // Holds for both kinds of row: a refused file does not make the program create the default
    // one, and a blocked folder leaves no place for it.
    QVERIFY(!QFileInfo::exists(start));
    QVERIFY(!QFileInfo::exists(app::dataFolder()));
    QCOMPARE(fileBytes(chosen), before);
    QVERIFY(app::recentDatabases::list().isEmpty());
}

void TestDatabases::damagedFileIsReportedThenTheChoicesFollow_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("answers");
    // This column and the next hold words, not paths: "fresh", "damaged", "good file" or nothing.
    // The test turns them into paths in its own folder.
    QTest::addColumn<QString>("newFile");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("students");
    const QString notADatabase = "file is not a database";
    QTest::newRow("not a database, open another") << "text" << notADatabase << QStringList{"openOther"} << ""
                                                  << "good file" << 1;
    QTest::newRow("without the tables, open another") << "no tables" << "no such table"
                                                      << QStringList{"openOther"} << "" << "good file" << 1;
    QTest::newRow("a folder, open another") << "folder" << "is a folder, not a database file"
                                            << QStringList{"openOther"} << "" << "good file" << 1;
    QTest::newRow("new empty database elsewhere") << "text" << notADatabase << QStringList{"createEmpty"}
                                                  << "fresh" << "fresh" << 0;
    QTest::newRow("new demo database elsewhere") << "text" << notADatabase << QStringList{"createDemo"}
                                                 << "fresh" << "fresh" << demo::DemoOptions().students;
    // The user names the very file that failed as the place for the new database. That is refused
    // with a second message, and quit then ends the start.
    QTest::newRow("new database over the damaged one is refused")
        << "text" << notADatabase << QStringList{"createEmpty", "quit"} << "damaged" << "" << -1;
    QTest::newRow("new database cancelled, then quit") << "text" << notADatabase
                                                       << QStringList{"createEmpty", "quit"} << "" << "" << -1;
    QTest::newRow("quit") << "text" << notADatabase << QStringList{"quit"} << "" << "" << -1;
}

void TestDatabases::damagedFileIsReportedThenTheChoicesFollow()
{
    QFETCH(QString, damage);
    QFETCH(QString, description);
    QFETCH(QStringList, answers);
    QFETCH(QString, newFile);
    QFETCH(QString, opened);
    QFETCH(int, students);
    QTemporaryDir dir;
    const QString damaged = dir.filePath("School.MDB");
    // Checked at once, since a file that was not really damaged would make the rest of the test
    // pointless.
    QVERIFY(makeBadFile(damage, damaged));
    const QByteArray before = fileBytes(damaged);
    const QString fresh = dir.filePath("Fresh.MDB");
    TestDb good;
    good.addStudent("A0800001", "王小明", "101");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    shell->startAnswers.append(answers);
    shell->openAnswers << good.path();
    // "fresh" and "damaged" become paths; an empty word gives an empty path, a cancelled dialog.
    shell->newAnswers << (newFile == "fresh" ? fresh : newFile == "damaged" ? damaged : QString());

    app::Form2 form(damaged);
    const bool started = app::openAtStart(form);

    // The main window's own message with the engine's description comes first.
    QVERIFY(!dialogs->messages().isEmpty());
    QVERIFY2(dialogs->messages().first().contains(description), qPrintable(dialogs->messages().first()));
    // One message for the file that did not open, and a second only where that same file is picked
    // for the new database.
    QCOMPARE(dialogs->messages().size(), newFile == "damaged" ? 2 : 1);
    if (newFile == "damaged")
        QVERIFY2(dialogs->messages().last().contains("already exists"), qPrintable(dialogs->messages().last()));
    const ScriptedShellDialogs::StartCall &offered = shell->startCalls.first();
    QCOMPARE(offered.ids, kStartChoices);
    QVERIFY(offered.text.contains("could not be opened"));
    QVERIFY(offered.text.contains(QDir::toNativeSeparators(damaged)));
    // New databases go where the user says, never over the file that failed.
    QVERIFY(offered.captions.at(0).endsWith("…") && offered.captions.at(1).endsWith("…"));

    QCOMPARE(started, !opened.isEmpty());
    const QString path = opened == "good file" ? good.path() : opened == "fresh" ? fresh : QString();
    QCOMPARE(openPath(form), path);
    if (started) {
        QCOMPARE(rowCount(path, "student_data"), students);
        QCOMPARE(form.windowTitle(), titleFor(path));
        // The damaged path is not in the list: a database is remembered when it opens, not when it
        // is tried.
        QCOMPARE(app::recentDatabases::list(), QStringList{path});
    }
    QCOMPARE(fileBytes(damaged), before);
    // Bytes alone do not tell a folder from a file, so the kind is compared too: the folder has to
    // be a folder still, and a damaged file still a file.
    QCOMPARE(QFileInfo(damaged).isDir(), damage == "folder");
    // The damaged file lies outside the data folder, so a new database put in the default place by
    // mistake would show up here.
    QCOMPARE(dataFolderContents(), QStringList());
}

void TestDatabases::settingsRememberedAcrossStarts()
{
    // Stays empty, so the search passes over the executable's folder and goes on to the last
    // opened database or the data folder.
    QTemporaryDir executableFolder;
    TestDb other;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;

    // First start: nothing anywhere; the user makes a new database.
    shell->startAnswers << "createEmpty";
    {
        app::Form2 form(app::startDatabasePath("", executableFolder.path()));
        QVERIFY(app::openAtStart(form));
        // End has to let go of the database while the window object still exists; the end of the
        // block then destroys the window, as leaving the program would.
        action(form, "End")->trigger();
        QVERIFY(!form.session().shared());
    }
    // Written to the user's settings file, where the next process reads it.
    QVERIFY(fileBytes(QSettings().fileName()).contains(dataPath().toUtf8()));

    // Second start: straight into it, then another database chosen from the menu.
    {
        app::Form2 form(app::startDatabasePath("", executableFolder.path()));
        QVERIFY(app::openAtStart(form));
        QCOMPARE(openPath(form), dataPath());
        // The file dialog is asked for only by the menu action below. No further start answer is
        // queued, because this start must not ask.
        shell->openAnswers << other.path();
        action(form, "openDatabase")->trigger();
        QCOMPARE(openPath(form), other.path());
        action(form, "End")->trigger();
    }

    // Third start: the one opened last, and both in the recent list.
    app::Form2 form(app::startDatabasePath("", executableFolder.path()));
    QVERIFY(app::openAtStart(form));
    QCOMPARE(openPath(form), other.path());
    // Newest first. The third start opens the other database again, which keeps it at the head
    // without entering it twice.
    QCOMPARE(app::recentDatabases::list(), (QStringList{other.path(), dataPath()}));
    // Only the first start showed the dialog; the later two went straight into a database.
    QCOMPARE(shell->startCalls.size(), 1);
    QVERIFY(dialogs->messages().isEmpty());
}

// Another program held the file when the application started, and has let go since:
// the editor that opens the database itself makes it the main window's, in the title
// and at the head of the recent databases, as any database opened.
void TestDatabases::databaseOpenedByAnEditorIsShown()
{
    TestDb locked;
    locked.addCourse("0001", "國文", "2");
    // An entry already in the list shows that the database opened later is put in front of it, not
    // merely added.
    app::recentDatabases::add(dataPath());
    ScopedScriptedDialogs dialogs;
    app::Form2 form(locked.path());
    form.show();
    // The test's own connection holds the file, so Load fails with one message and the title stays
    // the bare caption. The rollback has to come before the editor is opened, or that would fail
    // too.
    locked.exec("BEGIN EXCLUSIVE");
    form.Load();
    locked.exec("ROLLBACK");
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(form.windowTitle(), QString(app::Form2::caption));

    openAndEndCourseEditor(form);

    // Still the one message from Load, so the editor opened the database without a complaint.
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(openPath(form), locked.path());
    QCOMPARE(form.windowTitle(), titleFor(locked.path()));
    QCOMPARE(form.windowFilePath(), locked.path());
    QCOMPARE(app::recentDatabases::list(), (QStringList{locked.path(), dataPath()}));
    // An editor opened over the database already open changes nothing.
    app::recentDatabases::add(dataPath());
    // The data folder's path was put at the head just before. Had this editor counted as opening a
    // database, the other path would have moved in front again.
    openAndEndCourseEditor(form);
    QCOMPARE(app::recentDatabases::list(), (QStringList{dataPath(), locked.path()}));
}

void TestDatabases::switchingDatabasesReleasesTheOldOne()
{
    TestDb first;
    first.addCourse("0001", "國文", "2");
    QTemporaryDir otherFolder;
    // A name of the test's own, as the title check expects "Second.MDB". The file holds course
    // 0002 where the first database has 0001, so the rows tell which one an editor reads.
    const QString second = otherFolder.filePath("Second.MDB");
    {
        TestDb made;
        made.addCourse("0002", "英文", "3");
        // The copy stays after the block, when the database it was made from is gone.
        QVERIFY(QFile::copy(made.path(), second));
    }
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(first.path());
    QVERIFY(app::openAtStart(form));
    QCOMPARE(form.windowTitle(), titleFor(first.path()));

    form.show();
    // Weak pointers watch without keeping anything alive; a shared one held here would itself stop
    // the rows or the database from being released.
    std::weak_ptr<store::Recordset> left;
    openAndEndCourseEditor(form, [&left](courses::Form3 &editor) { left = editor.records(); });
    // shared() gives a temporary shared pointer, gone at the end of this statement, so the test
    // holds no share of the database.
    std::weak_ptr<store::Database> firstDb = form.session().shared();
    // The editor's rows go with it.
    QVERIFY(left.expired());

    shell->openAnswers << second;
    action(form, "openDatabase")->trigger();
    // The file dialog begins in the folder of the database that is open at the time.
    QCOMPARE(shell->fileFolders, QStringList{QFileInfo(first.path()).absolutePath()});
    QVERIFY(left.expired());
    // Expired means that no window, editor or recordset holds a share of the old database any
    // longer. Code that kept one would fail here.
    QVERIFY(firstDb.expired());
    QCOMPARE(openPath(form), second);
    QCOMPARE(form.session().location(), second);
    QCOMPARE(form.windowTitle(), QString("Second.MDB - ") + app::Form2::caption);
    QCOMPARE(form.windowFilePath(), second);
    QCOMPARE(app::recentDatabases::list(), (QStringList{second, first.path()}));

    // The editors now work on the other database.
    int courses = 0;
    QString course;
    // The values are copied out while the editor is open, because its records are released when it
    // ends.
    openAndEndCourseEditor(form, [&](courses::Form3 &editor) {
        courses = editor.records()->RecordCount();
        // Puts the cursor on the first row before Fields reads from it.
        editor.records()->MoveFirst();
        course = editor.records()->Fields("sub_no").toString();
    });
    QCOMPARE(courses, 1);
    QCOMPARE(course, QString("0002"));

    // Back through the recent list: numbered items, newest first.
    const QList<QAction *> items = recentItems(form);
    // The digit after & is the item's access key, and the path is shown with the platform's own
    // separators.
    QCOMPARE(items.at(0)->text(), "&1 " + QDir::toNativeSeparators(second));
    QCOMPARE(items.at(1)->text(), "&2 " + QDir::toNativeSeparators(first.path()));
    // Index 1 is the older entry, the first database. Opening it swaps the two entries instead of
    // adding a third.
    items.at(1)->trigger();
    QCOMPARE(openPath(form), first.path());
    QCOMPARE(app::recentDatabases::list(), (QStringList{first.path(), second}));

    // Close leaves no database and nothing to reopen it.
    std::weak_ptr<store::Database> closed = form.session().shared();
    action(form, "closeDatabase")->trigger();
    QVERIFY(closed.expired());
    QVERIFY(!form.session().shared());
    // Closing empties the location, whereas a start that fails keeps it.
    QVERIFY(form.session().location().isEmpty());
    QCOMPARE(form.windowTitle(), QString(app::Form2::caption));
    QVERIFY(dialogs->messages().isEmpty());

    action(form, "clearRecentDatabases")->trigger();
    QVERIFY(app::recentDatabases::list().isEmpty());
    // An emptied list still leaves an item in the submenu, and that one cannot be chosen.
    QVERIFY(!recentItems(form).first()->isEnabled());
}

// A database made before the row versions opens and its editors load as before; a
// line below the window says, as long as it is open, what it lacks and how to add it.
void TestDatabases::olderDatabaseOpensWithAnUpgradeNotice()
{
    TestDb older;
    older.addCourse("0001", "國文", "2");
    // Taking the row versions off these four tables turns a current test database into one of the
    // older kind.
    older.dropRowVersions({"student_data", "course", "select_father", "select_son"});
    TestDb current;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(older.path());
    QVERIFY(app::openAtStart(form));
    // Gives an empty string when the line is missing or hidden. isVisibleTo is asked because the
    // form has not been shown yet at the first call, and isVisible would be false for anything
    // inside it.
    const auto notice = [&form] {
        const QLabel *line = form.findChild<QLabel *>("upgradeNotice");
        return line && line->isVisibleTo(&form) ? line->text() : QString();
    };
    QVERIFY2(notice().contains("\"school-db upgrade " + older.path() + "\" adds them"), qPrintable(notice()));
    QVERIFY(dialogs->messages().isEmpty());

    form.show();
    int courses = 0;
    openAndEndCourseEditor(form, [&courses](courses::Form3 &editor) { courses = editor.records()->RecordCount(); });
    QCOMPARE(courses, 1);
    // Working in an editor does not take the notice away.
    QVERIFY(!notice().isEmpty());

    shell->openAnswers << current.path();
    action(form, "openDatabase")->trigger();
    QCOMPARE(openPath(form), current.path());
    // The notice belongs to the open database, so changing to a current one removes it.
    QCOMPARE(notice(), QString());
}

void TestDatabases::failedSwitchKeepsTheOpenDatabase_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a folder") << "folder" << "is a folder, not a database file";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("without the tables") << "no tables" << "no such table";
    QTest::newRow("recent file gone since") << "gone" << "Could not find the database file";
}

void TestDatabases::failedSwitchKeepsTheOpenDatabase()
{
    QFETCH(QString, bad);
    QFETCH(QString, expected);
    TestDb open;
    QTemporaryDir dir;
    const QString chosen = dir.filePath("Chosen.MDB");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    // This file has to exist first and vanish later, so the test makes it by a plain copy. It
    // enters the recent list before the start, which then puts the open database ahead of it.
    if (bad == "gone") {
        QVERIFY(QFile::copy(open.path(), chosen));
        app::recentDatabases::add(chosen);
    }
    app::Form2 form(open.path());
    QVERIFY(app::openAtStart(form));
    // The later comparison is by object, not by path, so closing the database and opening the same
    // file again would not pass.
    const std::shared_ptr<store::Database> before = form.session().shared();
    if (bad == "gone") {
        QVERIFY(QFile::remove(chosen));
        // Index 1 because the database opened at the start stands at index 0.
        recentItems(form).at(1)->trigger();
    } else {
        QVERIFY(makeBadFile(bad, chosen));
        shell->openAnswers << chosen;
        action(form, "openDatabase")->trigger();
    }

    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().contains(expected), qPrintable(dialogs->messages().first()));
    QCOMPARE(form.session().shared(), before);
    QVERIFY(form.session().isOpen());
    // The location has to stay as well, not just the open database: a failed switch must not leave
    // the path it tried.
    QCOMPARE(form.session().location(), open.path());
    QCOMPARE(form.windowTitle(), titleFor(open.path()));
    // A file that is gone leaves the recent list; the others never entered it.
    QCOMPARE(app::recentDatabases::list(), QStringList{open.path()});
}

void TestDatabases::newDatabaseFromTheMenu_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a new name") << "New.MDB" << "";
    // A missing folder on the way to the new file has to be created with it.
    QTest::newRow("in a new folder") << "new folder/New.MDB" << "";
    // "open" is a word for the test, replaced by the path of the database already open, and not a
    // file name.
    QTest::newRow("the open database's own file") << "open" << "already exists";
    // "blocker" is a regular file, so no folder can be made below it.
    QTest::newRow("a folder that cannot be created") << "blocker/sub/New.MDB" << "cannot be created";
    QTest::newRow("cancelled") << "" << "";
}

void TestDatabases::newDatabaseFromTheMenu()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TestDb open;
    open.addStudent("A0800001", "王小明", "101");
    QTemporaryDir dir;
    writeFile(dir.filePath("blocker"), "a file, not a folder");
    const QString target = name == "open" ? open.path() : name.isEmpty() ? QString() : dir.filePath(name);
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(open.path());
    QVERIFY(app::openAtStart(form));
    const std::shared_ptr<store::Database> before = form.session().shared();
    shell->newAnswers << target;

    action(form, "newDatabase")->trigger();

    // An empty expected text does not by itself mean a new file: the cancelled row has one too, so
    // the target is looked at as well.
    const bool created = !target.isEmpty() && expected.isEmpty();
    if (expected.isEmpty()) {
        QVERIFY(dialogs->messages().isEmpty());
    } else {
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains(expected), qPrintable(dialogs->messages().first()));
    }
    QCOMPARE(openPath(form), created ? target : open.path());
    // The test's own share keeps the old object alive, so a new database cannot turn up at the
    // same address. The pointers are equal just when nothing was switched.
    QCOMPARE(form.session().shared() == before, !created);
    if (created) {
        QCOMPARE(rowCount(target, "student_data"), 0);
        QCOMPARE(app::recentDatabases::list().first(), target);
        QCOMPARE(form.windowTitle(), titleFor(target));
    }
    // The open database's file is never written over.
    QCOMPARE(open.scalar("SELECT COUNT(*) FROM student_data").toInt(), 1);
    // The refused path must not leave a part of its folders behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("blocker/sub")));
}

void TestDatabases::damagedFileOffersItsNewestAutomaticBackup_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("earlierCopy");
    QTest::addColumn<bool>("backupDamaged");
    QTest::newRow("not a database") << "text" << false << false;
    QTest::newRow("without the tables") << "no tables" << false << false;
    // The name for the kept file is already taken in this row, so the restore has to find another.
    QTest::newRow("an earlier restore's copy beside it") << "text" << true << false;
    QTest::newRow("the backup damaged too") << "text" << false << true;
}

// The start dialog names the newest automatic backup of the file that could not be
// opened; restoring it keeps that file beside it, never over another, and says where.
void TestDatabases::damagedFileOffersItsNewestAutomaticBackup()
{
    QFETCH(QString, damage);
    QFETCH(bool, earlierCopy);
    QFETCH(bool, backupDamaged);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    {
        TestDb made;
        // The first version has one student and the second two, so a count of 2 after the restore
        // shows that the newer backup was used.
        made.addStudent("A0800001", "王小明", "101");
        QVERIFY(QFile::copy(made.path(), path));
    }
    const QString folder = app::automaticBackupFolder();
    // The date is passed in, so two backups a week apart can be made at once, from the two
    // versions of the file.
    QVERIFY(app::runAutomaticBackup(path, folder, QDate(2026, 12, 10), 30).failure.isEmpty());
    {
        TestDb later;
        later.addStudent("A0800001", "王小明", "101");
        later.addStudent("A0800002", "李大同", "102");
        // QFile::copy does not overwrite, so the old file has to go first.
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(later.path(), path));
    }
    const app::AutoBackupResult newest = app::runAutomaticBackup(path, folder, QDate(2026, 12, 17), 30);
    QVERIFY(newest.failure.isEmpty());
    // Only the newest backup is spoiled. The one of the 10th stays usable, yet the start is
    // expected to fail rather than fall back to it unasked.
    if (backupDamaged)
        writeFile(newest.written, QByteArray(4096, 'x'));
    {
        QFile written(newest.written);
        QVERIFY(written.open(QIODevice::ReadWrite));
        // The caption gives the backup's time to the minute, so it is fixed here at 14:05. This
        // comes after the damage, since writing to the file would change its time again, and it
        // needs the file open.
        QVERIFY(written.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::remove(path));
    QVERIFY(makeBadFile(damage, path));
    const QByteArray damagedBytes = fileBytes(path);
    // The name beside the database under which a restore keeps the file that failed.
    const QString earlier = path + ".before-restore";
    if (earlierCopy)
        writeFile(earlier, "an earlier restore's copy");

    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    // The damaged backup brings the start dialog back, and quit ends it then; in the other rows
    // the first answer is enough.
    shell->startAnswers << "restoreBackup" << "quit";
    app::Form2 form(path);
    const bool started = app::openAtStart(form);

    const ScriptedShellDialogs::StartCall &offered = shell->startCalls.first();
    // The restore comes first, ahead of the usual choices, and is offered even when the backup
    // turns out to be damaged.
    QCOMPARE(offered.ids, QStringList{"restoreBackup"} + kStartChoices);
    QCOMPARE(offered.captions.first(), QString("&Restore the automatic backup of 2026-12-17 14:05"));
    QCOMPARE(started, !backupDamaged);
    // The first message tells that the file did not open, the second how the restore went, whether
    // it worked or not.
    QCOMPARE(dialogs->messages().size(), 2);
    const QString said = dialogs->messages().last();
    if (backupDamaged) {
        QVERIFY2(said.contains("not a usable backup"), qPrintable(said));
        // A backup that is refused must change nothing: the failed file keeps its place and its
        // bytes, and no copy appears beside it.
        QCOMPARE(fileBytes(path), damagedBytes);
        QVERIFY(!QFileInfo::exists(earlier));
        return;
    }
    QCOMPARE(openPath(form), path);
    QCOMPARE(rowCount(path, "student_data"), 2);
    // With School.MDB.before-restore taken, the failed file goes to School.MDB.before-restore.1
    // and the earlier copy keeps its own bytes.
    const QString kept = earlierCopy ? earlier + ".1" : earlier;
    QCOMPARE(fileBytes(kept), damagedBytes);
    if (earlierCopy)
        QCOMPARE(fileBytes(earlier), QByteArray("an earlier restore's copy"));
    // The message has to name both files, the one kept and the backup used, so that the user can
    // find either.
    QVERIFY2(said.contains("kept as " + QDir::toNativeSeparators(kept)), qPrintable(said));
    QVERIFY2(said.contains(QDir::toNativeSeparators(newest.written)), qPrintable(said));
}

// With no database open, what needs one is disabled and says why; the designed menus
// and what opens a database stay offered, and a database opened gives them back.
void TestDatabases::itemsNeedingADatabaseFollowTheSession()
{
    TestDb open;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(open.path());
    form.show();
    QVERIFY(app::openAtStart(form));
    // An empty list means that each item is enabled with no status tip. Checked first, so that the
    // disabling below is known to be a change.
    QCOMPARE(offeredOtherwise(form, true, QString()), QStringList());

    action(form, "closeDatabase")->trigger();
    QCOMPARE(offeredOtherwise(form, false, kNoDatabase), QStringList());
    QCOMPARE(action(form, "Student_1")->toolTip(), kNoDatabase);
    for (const QString &name : kNeedNone)
        QVERIFY2(action(form, qPrintable(name))->isEnabled(), qPrintable(name));
    QStringList menus;
    // The menus themselves stay enabled, so a user can still open them and read why an item is
    // disabled.
    for (QAction *menu : form.menuBar()->actions()) {
        QVERIFY2(menu->isEnabled(), qPrintable(menu->text()));
        menus << menu->text();
    }
    // Only the first three titles are compared; menus after them may change without failing this.
    QCOMPARE(menus.mid(0, 3), (QStringList{"Student data", "Course Operation", "System Operation"}));
    // No editor over nothing, and nothing to say about it.
    action(form, "Student_1")->trigger();
    // trigger() does nothing on a disabled action. The main window is locked while an editor is
    // open over it, so a form still enabled shows that none was opened.
    QVERIFY(form.isEnabled());
    QVERIFY(!form.findChild<ui::EditorWindow *>());
    QVERIFY(dialogs->messages().isEmpty());

    shell->openAnswers << open.path();
    action(form, "openDatabase")->trigger();
    QCOMPARE(offeredOtherwise(form, true, QString()), QStringList());
}

void TestDatabases::menuLockAndNoDatabaseKeepToOneRule_data()
{
    QTest::addColumn<bool>("openBefore");
    QTest::addColumn<bool>("openAfter");
    // The two flags in their four combinations: the state before the lock, and the state reached
    // while it holds.
    QTest::newRow("opened while an editor is open") << false << true;
    QTest::newRow("closed while an editor is open") << true << false;
    QTest::newRow("none open throughout") << false << false;
    QTest::newRow("open throughout") << true << true;
}

// The menu bar's lock and the gate for no database each keep an item disabled; lifting
// the lock gives back what the database then allows, and nothing shows through the
// lock while it holds.
void TestDatabases::menuLockAndNoDatabaseKeepToOneRule()
{
    QFETCH(bool, openBefore);
    QFETCH(bool, openAfter);
    TestDb open;
    ScopedScriptedDialogs dialogs;
    app::Form2 form(open.path());
    // Building the form opens nothing yet; Load opens the path it was given. The other branch
    // closes explicitly, so both begin from a known state.
    if (openBefore)
        form.Load();
    else
        form.session().close();

    // Disabling the form stands in for an editor open over it, so the test needs no editor.
    form.setEnabled(false);
    if (openAfter)
        form.session().open(open.path());
    else
        form.session().close();
    // Under the lock each item is disabled either way, and only the tip tells the cases apart:
    // empty when a database is open, the reason when none is.
    QCOMPARE(offeredOtherwise(form, false, openAfter ? QString() : kNoDatabase), QStringList());

    form.setEnabled(true);
    // Only the state now counts, not the one before the lock: opened meanwhile, the items are
    // enabled; closed meanwhile, they stay disabled and say why.
    QCOMPARE(offeredOtherwise(form, openAfter, openAfter ? QString() : kNoDatabase), QStringList());
    for (const QString &name : kNeedNone)
        QVERIFY2(action(form, qPrintable(name))->isEnabled(), qPrintable(name));
}

// Makes the QApplication that the widgets need and runs the tests. The moc output is included
// after it because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(TestDatabases)
#include "tst_databases.moc"
