/*
 * Drives the main window through its menu actions, with the History window, backup and restore
 * behind them, and calls the automatic backup directly with fixed dates. Answers to dialogs are
 * queued before an action is triggered, because the dialogs take them while the action runs; the
 * tests then read the database, the recorded messages and requests, and the files written. The
 * tests share one temporary user, which is reset before each. Opening a database can start a
 * backup that outlasts the call, so tests that look at its outcome wait for it first.
 */
#include "appfixture.h"
#include "badfile.h"
#include "autobackup.h"
#include "filemode.h"
#include "form2.h"
#include "firststart.h"
#include "historywindow.h"
#include "database.h"
#include "fakeserver.h"
#include "databaselocation.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "units.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Ends the whole test program when the name is unknown, so callers use the result without checking
// it for null.
QAction *action(QWidget &form, const char *name)
{
    auto *found = form.findChild<QAction *>(name);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// A school with one student, changed twice by another clerk's connection.
void changeTwice(TestDb &db)
{
    // The insert is recorded as well, so the history holds three changes: the insert, the name and
    // then the class, which was empty until the last statement.
    db.addStudent("S001", "王小明");
    const std::shared_ptr<store::Database> clerk = store::Database::OpenDatabase(db.path());
    clerk->Execute("UPDATE student_data SET cname = '王大明' WHERE student_no = 'S001'");
    clerk->Execute("UPDATE student_data SET class = '甲' WHERE student_no = 'S001'");
}

// A school whose student another clerk changed twice, open in the main window with
// the History window shown over it from the menu.
struct HistoryShown {
    // The order of the members matters: they are destroyed in reverse, so the form goes before the
    // scripted dialogs and the database it uses.
    TestDb db;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    std::unique_ptr<app::Form2> form;
    app::HistoryWindow *window = nullptr;
    QTableView *view = nullptr;

    // QVERIFY cannot stop a test from inside a constructor, so each failure here leaves view null.
    // A test must check view before it uses anything else.
    HistoryShown()
    {
        changeTwice(db);
        form = std::make_unique<app::Form2>(db.path());
        if (!app::openAtStart(*form))
            return;
        action(*form, "showHistory")->trigger();
        window = form->findChild<app::HistoryWindow *>();
        // Key presses sent to the window, above all the undo button's access key, depend on it
        // being active, so view is set only once it is.
        if (window && QTest::qWaitForWindowActive(window))
            view = window->findChild<QTableView *>("historyView");
    }
};

// The tests pass plain column numbers: 3 is the editor's window, 5 the action and 6 what changed.
// The texts come in the order shown, top row first.
QStringList column(QTableView *view, int column)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// A database of its own, holding the four tables, on the test server that
// scripts/test starts; its URI, empty without one.
QString serverSchool(const QString &name)
{
    // Callers skip their test on an empty URI, so a machine without the server still passes.
    if (TestDb::serverUri().isEmpty())
        return QString();
    // The process number keeps runs at the same time apart: safekeeping becomes safekeeping_4711
    // in process 4711. The name goes into the SQL without quotes, where PostgreSQL folds capitals,
    // so pass it in lower case.
    const QString unique = QString("%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    // An earlier run with the same process number may have left its database behind; FORCE ends
    // connections still open to it, which would otherwise make the drop fail.
    TestDb::serverExec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(unique));
    TestDb::serverExec("CREATE DATABASE " + unique);
    const QString uri = TestDb::serverDatabase(unique);
    store::Database::Create(uri)->Close();
    return uri;
}

// Opens a connection of its own, so it counts what is stored and not what the form believes. -1
// means that no row came back, which keeps a failed read apart from an empty table.
qint64 students(const QString &location)
{
    store::Statement count = store::Database::OpenDatabase(location)->Read("SELECT count(*) FROM student_data");
    return count.next() ? count.integer(0) : -1;
}

} // namespace

class TestSafekeeping : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void historyWindowListsAndUndoes();
    void undoIsRefusedWhenTheRowChangedSince();
    void aFileWithoutHistorySaysSoOnce();
    void theStatusLineShowsWhileItHasSomethingToSay();
    void backUpAndRestoreFromTheMenu();
    void backUpAndRestoreOnAServerFromTheMenu();
    void backUpSuggestsTheDatabaseAndTheDate_data();
    void backUpSuggestsTheDatabaseAndTheDate();
    void eachFileDialogRemembersItsFolder();
    void automaticBackupOnceADayKeepsTheLastDays();
    void automaticBackupFailureIsAWarningOnly();
    void automaticBackupsAreTheUsersAlone_data();
    void automaticBackupsAreTheUsersAlone();
    void openingADatabaseBacksItUp();
    void aDatabaseMadeThisRunIsNotBackedUp_data();
    void aDatabaseMadeThisRunIsNotBackedUp();
    void earlierBackupsMoveUpToTheBackupsFolder();

private:
    std::unique_ptr<TemporaryUser> m_user;
};

void TestSafekeeping::initTestCase()
{
    m_user = std::make_unique<TemporaryUser>();
    gui::installFontSubstitutes();
}

// Tests here change settings, such as backup/keepDays, and write backups into the user's folders,
// so each one starts from a reset user.
void TestSafekeeping::init()
{
    m_user->reset();
}

// Runs after a failed test too, when its windows may still be there. The backup is waited for
// first, so it does not run on into the next test. Form2 windows belong to the tests' own
// variables or pointers, and deleting one here would destroy it twice.
void TestSafekeeping::cleanup()
{
    app::waitForAutomaticBackup();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!qobject_cast<app::Form2 *>(window))
            delete window;
}

void TestSafekeeping::historyWindowListsAndUndoes()
{
    HistoryShown shown;
    QVERIFY(shown.view);
    QVERIFY(shown.window->isModal());
    QCOMPARE(shown.view->accessibleName(), QString("Changes, newest first"));
    // Newest first: the class, the name, then the student's insert.
    QCOMPARE(column(shown.view, 5), (QStringList{"update", "update", "insert"}));
    QCOMPARE(column(shown.view, 3).first(), QString("Student_data"));
    QCOMPARE(column(shown.view, 6).first(), QString("Class: (empty) → 甲"));

    // Filtered by table and key, typed and chosen as a clerk does.
    auto *table = shown.window->findChild<QComboBox *>("historyTable");
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the next line emits it by hand.
    table->setCurrentIndex(table->findData("course"));
    emit table->activated(table->currentIndex());
    QCOMPARE(shown.view->model()->rowCount(), 0);
    // No activated follows this time; the typing and Return in the key box have to bring the list
    // up to date. Three rows then show that the course filter is gone and S001 matches all its
    // changes.
    table->setCurrentIndex(0);
    auto *key = shown.window->findChild<QLineEdit *>("historyKey");
    QTest::keyClicks(key, "S001");
    QTest::keyClick(key, Qt::Key_Return);
    QCOMPARE(shown.view->model()->rowCount(), 3);

    // The newest change, chosen first, undone through its access key.
    shown.dialogs->yesNoAnswers << true;
    // The key is derived from the button's own caption, so a new access key needs no change here:
    // "&Undo" would give Alt+U.
    const QString caption = shown.window->findChild<QPushButton *>("undoChange")->text();
    QTest::keySequence(shown.window, QKeySequence::mnemonic(caption));
    // An access key clicks its button after the button's short pressed look.
    QTRY_VERIFY(shown.db.scalar("SELECT class FROM student_data").isNull());
    // Undo takes back the one change selected: the class is empty again, while the earlier rename
    // stays.
    QCOMPARE(shown.db.scalar("SELECT cname FROM student_data").toString(), QString("王大明"));
    QVERIFY2(shown.dialogs->messages().last().endsWith("was undone."), qPrintable(shown.dialogs->messages().join('|')));
    // The undo is in the list, newest.
    QCOMPARE(column(shown.view, 5), (QStringList{"update", "update", "update", "insert"}));
    // An undo is recorded as a change of its own, with old and new values swapped, so the list
    // grows from three rows to four and the undone change stays in it.
    QCOMPARE(column(shown.view, 6).first(), QString("Class: 甲 → (empty)"));
    QTest::mouseClick(shown.window->findChild<QPushButton *>("closeHistory"), Qt::LeftButton);
}

void TestSafekeeping::undoIsRefusedWhenTheRowChangedSince()
{
    HistoryShown shown;
    QVERIFY(shown.view);
    shown.view->selectRow(2);   // the student's insert, changed twice since
    // The question is answered Yes, so what stops the undo is the later changes to the row and not
    // the clerk.
    shown.dialogs->yesNoAnswers << true;
    QTest::mouseClick(shown.window->findChild<QPushButton *>("undoChange"), Qt::LeftButton);
    QVERIFY2(shown.dialogs->messages().last().contains("student_data S001 was changed since, by "),
             qPrintable(shown.dialogs->messages().join('|')));
    QCOMPARE(shown.db.scalar("SELECT count(*) FROM student_data").toInt(), 1);
    // A refused undo leaves no trace: the student is still there and the history still holds three
    // changes.
    QCOMPARE(shown.db.scalar("SELECT count(*) FROM change_log").toInt(), 3);
    QCOMPARE(shown.view->model()->rowCount(), 3);

    // Answering No does nothing either.
    shown.view->selectRow(0);
    shown.dialogs->yesNoAnswers << false;
    QTest::mouseClick(shown.window->findChild<QPushButton *>("undoChange"), Qt::LeftButton);
    QCOMPARE(shown.db.scalar("SELECT class FROM student_data").toString(), QString("甲"));
}

void TestSafekeeping::aFileWithoutHistorySaysSoOnce()
{
    TestDb db;
    // Must happen before the form opens the file, since the notice is expected as soon as it is
    // open.
    db.exec("DROP TABLE change_log");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(db.path());
    QVERIFY(app::openAtStart(form));
    auto *label = form.statusBar()->findChild<QLabel *>("historyOff");
    QVERIFY(label);
    // The form is never shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the label itself was hidden.
    QVERIFY(!label->isHidden());
    QVERIFY(label->text().startsWith("History is off"));
    // Opening the file puts the notice on the status line without a message box. The box comes
    // when the user asks for the history, and then just once, with no window opened.
    QVERIFY(dialogs->messages().isEmpty());

    action(form, "showHistory")->trigger();
    QVERIFY(!form.findChild<app::HistoryWindow *>());
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(dialogs->messages().first().startsWith("History is off"));

    // A database with a history, opened next, clears the line.
    TestDb other;
    // These dialogs take over from the ones above, so the answer for the file to open has to be
    // queued on them.
    ScopedShellDialogs more;
    more->openAnswers << other.path();
    action(form, "openDatabase")->trigger();
    QVERIFY(label->isHidden());
}

// The designed window has no status line: it shows while a notice or a message is
// on it, one notice never hides another, and it goes when there is nothing to say.
void TestSafekeeping::theStatusLineShowsWhileItHasSomethingToSay()
{
    TestDb older;
    // Two things are taken from the file so that two notices are due at once: the missing row
    // versions and the missing history.
    older.dropRowVersions({"student_data", "course", "select_father", "select_son"});
    older.exec("DROP TABLE change_log");
    TestDb current;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(older.path());
    QVERIFY(app::openAtStart(form));
    form.show();
    QStatusBar *line = form.statusBar();
    QVERIFY(line->isVisible());
    QVERIFY(line->findChild<QLabel *>("historyOff")->isVisible());
    QVERIFY(line->findChild<QLabel *>("upgradeNotice")->isVisible());

    shell->openAnswers << current.path();
    action(form, "openDatabase")->trigger();
    // Opening a database can leave a message on the line, which would keep it visible; with that
    // cleared, the notices alone decide.
    line->clearMessage();
    QVERIFY(!line->isVisible());
    line->showMessage("Backed up");
    QVERIFY(line->isVisible());
}

void TestSafekeeping::backUpAndRestoreFromTheMenu()
{
    TestDb db;
    db.addStudent("S001", "王小明");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(db.path());
    QVERIFY(app::openAtStart(form));
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.MDB");
    shell->newAnswers << copy;
    action(form, "backUpDatabase")->trigger();
    QVERIFY2(dialogs->messages().last().contains("was backed up to"), qPrintable(dialogs->messages().join('|')));
    // Makes the open database differ from its copy, so that the student count shows what each
    // restore did: 0 after No, 1 after Yes.
    form.session().database().Execute("DELETE FROM student_data");

    // A file that is no backup is refused before the open database is closed.
    const QString garbage = dir.filePath("garbage.MDB");
    // No answer to a question is queued, because the file has to be refused before the user is
    // asked anything.
    QVERIFY(makeBadFile("text", garbage));
    shell->openAnswers << garbage;
    action(form, "restoreDatabase")->trigger();
    QVERIFY2(dialogs->messages().last().contains("is not a usable backup"), qPrintable(dialogs->messages().last()));
    QVERIFY(form.session().isOpen());

    // No to the question changes nothing; Yes restores and opens the database again.
    shell->openAnswers << copy << copy;
    dialogs->yesNoAnswers << false << true;
    action(form, "restoreDatabase")->trigger();
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 0);
    action(form, "restoreDatabase")->trigger();
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 1);
    QVERIFY2(dialogs->messages().last().contains("was restored from"), qPrintable(dialogs->messages().last()));
    QVERIFY(form.session().isOpen());
    QCOMPARE(form.session().database().path(), db.path());
    // What the database held just before the restore stays beside it under this name, so a
    // mistaken restore can be taken back.
    QVERIFY(QFileInfo::exists(db.path() + ".before-restore"));
}

// The same on a server's database: its archive is written, a database file's backup
// is refused before anything is closed, and what the database held is kept beside
// the backup.
void TestSafekeeping::backUpAndRestoreOnAServerFromTheMenu()
{
    const QString uri = serverSchool("safekeeping");
    if (uri.isEmpty())
        QSKIP("needs the test server scripts/test starts (SCHOOL_TEST_POSTGRES)");
    store::Database::OpenDatabase(uri)->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S001', '王小明')");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(uri);
    QVERIFY(app::openAtStart(form));
    QTemporaryDir dir;
    const QString copy = dir.filePath("school.dump");
    shell->newAnswers << copy;
    action(form, "backUpDatabase")->trigger();
    QVERIFY2(dialogs->messages().last().contains("was backed up to " + copy), qPrintable(dialogs->messages().join('|')));
    // The server's address, which may carry a user's name, must not appear in the message.
    QVERIFY(!dialogs->messages().last().contains("postgresql:"));
    form.session().database().Execute("DELETE FROM student_data");

    // A valid database file, unlike the garbage in the file test: it is refused for being the
    // wrong kind of backup for a server.
    const QString fileBackup = dir.filePath("School.MDB");
    store::Database::Create(fileBackup)->Close();
    shell->openAnswers << fileBackup;
    action(form, "restoreDatabase")->trigger();
    QVERIFY2(dialogs->messages().last().contains("is a backup of a database file"),
             qPrintable(dialogs->messages().last()));
    QVERIFY(form.session().isOpen());

    shell->openAnswers << copy << copy;
    dialogs->yesNoAnswers << false << true;
    action(form, "restoreDatabase")->trigger();
    QCOMPARE(students(uri), 0);
    // The URI's path is the database's name with a slash before it, so /safekeeping_4711 gives
    // safekeeping_4711.before-restore, in the backup's folder because a server's database has none
    // of its own.
    const QString kept = dir.filePath(QUrl(uri).path().mid(1) + ".before-restore");
    // Read from the question itself: the user learns where the present data will be kept before
    // choosing Yes or No.
    QVERIFY2(dialogs->calls.last().text.contains("is kept as " + kept), qPrintable(dialogs->calls.last().text));
    action(form, "restoreDatabase")->trigger();
    QCOMPARE(students(uri), 1);
    QVERIFY2(dialogs->messages().last().contains("was restored from " + copy + ".\nWhat it held before is kept as " + kept),
             qPrintable(dialogs->messages().last()));
    QVERIFY(form.session().isOpen());
    QCOMPARE(form.session().database().path(), uri);
    QVERIFY(QFileInfo::exists(kept));
}

void TestSafekeeping::backUpSuggestsTheDatabaseAndTheDate_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << false << "School";
    QTest::newRow("server") << true << "school";
}

// Back up… says what it does and offers <database>-<date>.backup beside the file, or
// in the home folder for a server's database.
void TestSafekeeping::backUpSuggestsTheDatabaseAndTheDate()
{
    // No file name is queued, so the dialog is left as if cancelled. The request it recorded is
    // what gets checked, and the empty message list at the end shows that cancelling is silent.
    QFETCH(bool, server);
    QFETCH(QString, name);
    TestDb db;
    // Filled for the server row alone. It is declared before the form so that it outlives the
    // form's connection.
    std::optional<FakeServer> fake;
    if (server)
        fake.emplace(db.path());
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(server ? QString("postgresql://office@db.school.lan/school") : db.path());
    QVERIFY(app::openAtStart(form));
    action(form, "backUpDatabase")->trigger();
    QCOMPARE(shell->fileRequests.size(), 1);
    const ui::FileRequest &request = shell->fileRequests.first();
    QCOMPARE(request.title, QString("Back Up Database"));
    QVERIFY(request.save);
    // On 16 December 2026 the file row would expect School-2026-12-16.backup. The date is read
    // again here, so a run across midnight can differ.
    QCOMPARE(request.suggestedName, name + "-" + QDate::currentDate().toString("yyyy-MM-dd") + ".backup");
    QCOMPARE(request.folder, server ? QDir::homePath() : QFileInfo(db.path()).absolutePath());
    QVERIFY(dialogs->messages().isEmpty());
}

// Each file dialog starts where a file was last chosen in a dialog of its kind, also
// in a later run; open and new database share theirs.
void TestSafekeeping::eachFileDialogRemembersItsFolder()
{
    TestDb db;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    const QString home = QFileInfo(db.path()).absolutePath();
    QTemporaryDir backups;
    QTemporaryDir restores;
    {
        // The block ends the first form's life, so the form made after it has to find the folders
        // in what was stored, as a later run of the program would.
        app::Form2 form(db.path());
        QVERIFY(app::openAtStart(form));
        shell->newAnswers << QDir(backups.path()).filePath("copy.backup");
        action(form, "backUpDatabase")->trigger();
        QVERIFY(QFileInfo::exists(QDir(backups.path()).filePath("copy.backup")));
        QFile::copy(QDir(backups.path()).filePath("copy.backup"), QDir(restores.path()).filePath("old.backup"));
        shell->openAnswers << QDir(restores.path()).filePath("old.backup");
        // Restoring is declined, yet the folder of the chosen file is still remembered, as the
        // second form shows.
        dialogs->yesNoAnswers << false;
        action(form, "restoreDatabase")->trigger();
        action(form, "openDatabase")->trigger();
    }
    // Backup, restore and open, in that order, each used for the first time: with nothing
    // remembered they start in the database's own folder. Open gets no answer, since restore took
    // the one queued, so it has nothing to remember.
    QCOMPARE(shell->fileFolders, (QStringList{home, home, home}));
    QCOMPARE(shell->fileRequests.at(1).title, QString("Restore Database from Backup"));
    QVERIFY(!shell->fileRequests.at(1).save);

    app::Form2 form(db.path());
    QVERIFY(app::openAtStart(form));
    action(form, "backUpDatabase")->trigger();
    action(form, "restoreDatabase")->trigger();
    action(form, "openDatabase")->trigger();
    action(form, "newDatabase")->trigger();
    // Skips the first form's three requests. Backup and restore now start where their files were
    // chosen; open and new still start in the database's folder, as no file was chosen in either.
    QCOMPARE(shell->fileFolders.mid(3), (QStringList{backups.path(), restores.path(), home, home}));
}

void TestSafekeeping::automaticBackupOnceADayKeepsTheLastDays()
{
    TestDb db;
    db.addStudent("S001", "王小明");
    QTemporaryDir folder;
    // A fixed day, passed in as an argument, keeps the file names and the count of days
    // independent of the real date.
    const QDate today(2026, 12, 16);
    // Backups of this database from earlier days, and one of another database.
    const QString stem = [&] {
        // Lets the program name a backup for 2026-11-26, twenty days before, and cuts off the date
        // and ending. The test thus gets the part that marks this database without knowing how it
        // is made.
        const app::AutoBackupResult first = app::runAutomaticBackup(db.path(), folder.path(), today.addDays(-20), 30);
        return QFileInfo(first.written).fileName().chopped(QString("2026-11-26.MDB").size());
    }();
    // Adds copies for 15, 14 and 13 December, so that together with 26 November four earlier
    // backups exist before today's run.
    for (int daysAgo : {1, 2, 3})
        QVERIFY(QFile::copy(folder.filePath(stem + today.addDays(-20).toString("yyyy-MM-dd") + ".MDB"),
                            folder.filePath(stem + today.addDays(-daysAgo).toString("yyyy-MM-dd") + ".MDB")));
    writeFile(folder.filePath("Other-01234567-2026-01-01.MDB"), "another database's");

    const app::AutoBackupResult result = app::runAutomaticBackup(db.path(), folder.path(), today, 3);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    QCOMPARE(result.written, folder.filePath(stem + "2026-12-16.MDB"));
    const QStringList kept = QDir(folder.path()).entryList(QDir::Files);
    // With three to keep, 16, 15 and 14 December stay while 13 December and 26 November go. The
    // other database's file is older than those but does not count. entryList sorts by name, which
    // puts the dates in order.
    QCOMPARE(kept, (QStringList{"Other-01234567-2026-01-01.MDB", stem + "2026-12-14.MDB", stem + "2026-12-15.MDB",
                                stem + "2026-12-16.MDB"}));
    // Once a day: a second start the same day writes nothing.
    db.addStudent("S002", "李大同");
    // The database has changed since the first backup, and still nothing is written. Both fields
    // empty means that today's backup was already there, which is no failure.
    const app::AutoBackupResult again = app::runAutomaticBackup(db.path(), folder.path(), today, 3);
    QCOMPARE(again.written, QString());
    QVERIFY(again.failure.isEmpty());
}

void TestSafekeeping::automaticBackupFailureIsAWarningOnly()
{
    TestDb db;
    QTemporaryDir folder;
    // A file where the backups' folder should be.
    const QString blocked = folder.filePath("backups");
    // A folder cannot be made where a file of that name stands, so the backup has to fail. The
    // failure comes back as text that names the path, with written left empty.
    writeFile(blocked, "not a folder");
    const app::AutoBackupResult result = app::runAutomaticBackup(db.path(), blocked, QDate(2026, 12, 16), 14);
    QVERIFY(result.written.isEmpty());
    QVERIFY2(result.failure.contains(blocked), qPrintable(result.failure));
}

void TestSafekeeping::automaticBackupsAreTheUsersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
}

// The backups hold the office's personal data: their folder, made by the first
// backup, and each backup are readable by the user only, whatever the umask.
void TestSafekeeping::automaticBackupsAreTheUsersAlone()
{
    QFETCH(int, mask);
    TestDb db;
    QTemporaryDir home;
    const QString folder = home.filePath("school-office/backups");
    const ScopedUmask masked(static_cast<mode_t>(mask));
    const app::AutoBackupResult result = app::runAutomaticBackup(db.path(), folder, QDate(2026, 12, 16), 14);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    // Under umask 022 a folder and a file made with the usual modes would get 0755 and 0644, so
    // that row shows that the modes are set on purpose; 077 would give 0700 and 0600 by itself.
    QCOMPARE(permissionBits(folder), 0700);
    QCOMPARE(permissionBits(result.written), 0600);
}

void TestSafekeeping::openingADatabaseBacksItUp()
{
    TestDb db;
    db.addStudent("S001", "王小明");
    // Stored before the form opens, because opening is what starts the backup.
    QSettings().setValue("backup/keepDays", 5);
    QCOMPARE(app::automaticBackupDays(), 5);
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(db.path());
    QVERIFY(app::openAtStart(form));
    app::waitForAutomaticBackup();
    // The message can reach the status line through the event loop after the backup has ended, so
    // this keeps handling events until it shows.
    QTRY_VERIFY(form.statusBar()->currentMessage().startsWith("Backed up to "));
    const QDir folder(app::automaticBackupFolder());
    // Makes sure the backups went below the temporary user's folder and not into the real one.
    QVERIFY(folder.absolutePath().startsWith(m_user->path("")));
    const QStringList written = folder.entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY(written.first().startsWith("School-"));
    QVERIFY(written.first().endsWith(QDate::currentDate().toString("yyyy-MM-dd") + ".MDB"));
    QCOMPARE(store::Database::OpenDatabase(folder.filePath(written.first()))->Read("SELECT count(*) FROM student_data").next(), true);
    QVERIFY(dialogs->messages().isEmpty());
}

void TestSafekeeping::aDatabaseMadeThisRunIsNotBackedUp_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("empty") << "createEmpty";
    QTest::newRow("demo") << "createDemo";
}

// The first start makes the database: there is nothing of the user's to keep yet, so
// no backup is written and the status line says none was.
void TestSafekeeping::aDatabaseMadeThisRunIsNotBackedUp()
{
    QFETCH(QString, choice);
    QTemporaryDir dir;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    // The path names a file that does not exist yet, so openAtStart asks what to do and takes this
    // answer.
    shell->startAnswers << choice;
    app::Form2 form(dir.filePath("School.MDB"));
    QVERIFY(app::openAtStart(form));
    app::waitForAutomaticBackup();
    // Delivers a message that might still be queued; without this the check below could pass just
    // because it looked too early.
    QCoreApplication::processEvents();
    QVERIFY2(!form.statusBar()->currentMessage().startsWith("Backed up"), qPrintable(form.statusBar()->currentMessage()));
    QVERIFY(QDir(app::automaticBackupFolder()).entryList(QDir::Files).isEmpty());
}

// The backups' folder names the program once, and backups kept in the folder used
// before move there, modes and all, so the newest is found with the next ones.
void TestSafekeeping::earlierBackupsMoveUpToTheBackupsFolder()
{
    const QDir folder(app::automaticBackupFolder());
    QCOMPARE(folder.dirName(), QString("backups"));
    QVERIFY(!folder.absolutePath().contains("school-office/school-office"));
    QVERIFY(QFileInfo(folder.absolutePath()).absolutePath().endsWith("/school-office"));

    // The folder used before lies directly in the data folder. It gets one backup of another
    // database, so today's backup of this one cannot replace it.
    const QDir earlier(QDir(app::dataFolder()).filePath("backups"));
    QVERIFY(earlier.mkpath("."));
    const QString name = "School-01234567-2026-01-01.MDB";
    writeFile(earlier.filePath(name), "an earlier backup");
    // Sets the mode to 0600 explicitly, so the check after the move compares with a known value
    // whatever the umask was.
    QVERIFY(QFile::setPermissions(earlier.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    TestDb db;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(db.path());
    QVERIFY(app::openAtStart(form));
    // The move comes with opening the database, so the folders are examined after the background
    // work has finished.
    app::waitForAutomaticBackup();
    QCOMPARE(fileBytes(folder.filePath(name)), QByteArray("an earlier backup"));
    QCOMPARE(permissionBits(folder.filePath(name)), 0600);
    QCOMPARE(permissionBits(folder.absolutePath()), 0700);
    QVERIFY(!earlier.exists());
    // The backup that was moved and the one just written for the open database.
    QCOMPARE(folder.entryList(QDir::Files).size(), 2);
}

QTEST_MAIN(TestSafekeeping)
#include "tst_safekeeping.moc"
