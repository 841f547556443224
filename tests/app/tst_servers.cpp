// The main window on a database server: chosen at start, on the command line or from
// the Database menu, its password asked for and never kept, its name in the title.
#include "appfixture.h"
#include "databaselocation.h"
#include "fakeserver.h"
#include "firststart.h"
#include "form2.h"
#include "location.h"
#include "scripteddialogs.h"
#include "serverdialog.h"
#include "testdb.h"
#include "units.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <optional>

namespace {

const QString kServer = "postgresql://office@db.school.lan:5432/school";
const QString kShown = "office@db.school.lan/school";

QString titleOf(const QString &shown)
{
    return shown + " - " + app::Form2::caption;
}

QAction *action(QWidget &form, const char *name)
{
    auto *found = form.findChild<QAction *>(name);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Every file under the user's folders (settings, data) holds no trace of the password.
void verifyNotKept(const TemporaryUser &user, const QString &password)
{
    QDirIterator files(user.path(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QVERIFY2(!fileBytes(file).contains(password.toUtf8()), qPrintable(file));
    }
}

// The password prompts' answers; "<cancel>" cancels.
void queuePasswords(ScriptedDialogs &dialogs, const QStringList &answers)
{
    for (const QString &answer : answers)
        dialogs.passwordAnswers << (answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer));
}

void verifyNotShown(const ScriptedDialogs &dialogs, const app::Form2 &form, const QString &password)
{
    for (const ScriptedDialogs::Call &call : dialogs.calls)
        QVERIFY2(!call.text.contains(password), qPrintable(call.text));
    QVERIFY(!form.windowTitle().contains(password));
    QVERIFY(!form.session().location().contains(password));
}

} // namespace

class TestServers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_user = std::make_unique<TemporaryUser>();
        gui::installFontSubstitutes();
    }
    void init() { m_user->reset(); }
    void cleanup()
    {
        for (const QString &location : {kServer, QString("postgresql://office@db.school.lan/school")})
            store::sessionPasswords::forget(location);
    }

    // --database with a URI: the password asked for as often as the server refuses,
    // or taken from the URI for this run only; never stored, never shown.
    void serverGivenAtStart_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("answers");   // password prompts' answers; "<cancel>" cancels
        QTest::addColumn<int>("prompts");
        QTest::addColumn<bool>("opened");
        QTest::newRow("asked for, typed") << kServer << QStringList{"s3cret"} << 1 << true;
        QTest::newRow("asked for, wrong, then typed") << kServer << QStringList{"guess", "s3cret"} << 2 << true;
        QTest::newRow("in the URI") << "postgresql://office:s3cret@db.school.lan:5432/school" << QStringList() << 0
                                    << true;
        QTest::newRow("in the URI, wrong") << "postgresql://office:guess@db.school.lan:5432/school"
                                           << QStringList{"s3cret"} << 1 << true;
        QTest::newRow("as a parameter") << kServer + "?password=s3cret" << QStringList() << 0 << true;
        QTest::newRow("prompt cancelled") << kServer << QStringList{"<cancel>"} << 1 << false;
    }
    void serverGivenAtStart()
    {
        QFETCH(QString, commandLine);
        QFETCH(QStringList, answers);
        QFETCH(int, prompts);
        QFETCH(bool, opened);
        TestDb db;
        db.addStudent("A0800001", "王小明", "101");
        FakeServer server(db.path());
        server.requirePassword("s3cret");
        ScopedScriptedDialogs dialogs;
        queuePasswords(*dialogs, answers);
        ScopedShellDialogs shell;
        shell->startAnswers << "quit";

        QTemporaryDir executableFolder;
        app::Form2 form(app::startDatabasePath(commandLine, executableFolder.path()));
        QCOMPARE(form.session().location(), kServer);
        QCOMPARE(app::openAtStart(form), opened);

        int asked = 0;
        for (const ScriptedDialogs::Call &call : dialogs->calls) {
            if (call.kind != "password")
                continue;
            ++asked;
            QVERIFY2(call.text.contains("Password for " + kShown), qPrintable(call.text));
        }
        QCOMPARE(asked, prompts);
        if (prompts == 2)
            QVERIFY(dialogs->calls.at(1).text.startsWith("FATAL:  password authentication failed"));
        verifyNotShown(*dialogs, form, "s3cret");
        verifyNotShown(*dialogs, form, "guess");
        verifyNotKept(*m_user, "s3cret");
        verifyNotKept(*m_user, "guess");
        if (!opened) {
            // Cancelled: the choices follow, a server among them, and nothing was made.
            QCOMPARE(shell->startCalls.size(), 1);
            QVERIFY(shell->startCalls.first().ids.contains("connectServer"));
            QVERIFY2(shell->startCalls.first().text.contains(kServer), qPrintable(shell->startCalls.first().text));
            QVERIFY(app::recentDatabases::list().isEmpty());
            QVERIFY(!QFileInfo::exists(app::dataFolder()));
            return;
        }
        QVERIFY(shell->startCalls.isEmpty());
        QCOMPARE(form.session().database().path(), kServer);
        QCOMPARE(form.windowTitle(), titleOf(kShown));
        QCOMPARE(form.windowFilePath(), QString());
        QCOMPARE(app::recentDatabases::list(), QStringList{kServer});
        // The report's and the editors' own connections log in without asking again.
        const int before = int(dialogs->calls.size());
        QCOMPARE(store::Database::OpenDatabase(form.session().location())->path(), kServer);
        QCOMPARE(dialogs->calls.size(), before);
        // Nothing beside any file was looked for or made.
        QVERIFY(!QFileInfo::exists(app::dataFolder()));
    }

    // The client key's password in the URI at start opens the server, and every later
    // connection of the run, and is shown and kept nowhere.
    void sslPasswordGivenAtStart()
    {
        TestDb db;
        FakeServer server(db.path());
        server.requireSslPassword("k3y");
        ScopedScriptedDialogs dialogs;
        ScopedShellDialogs shell;
        QTemporaryDir executableFolder;
        app::Form2 form(app::startDatabasePath(kServer + "?sslpassword=k3y", executableFolder.path()));
        QCOMPARE(form.session().location(), kServer);
        QVERIFY(app::openAtStart(form));
        QCOMPARE(form.session().database().path(), kServer);
        QCOMPARE(app::recentDatabases::list(), QStringList{kServer});
        QCOMPARE(store::Database::OpenDatabase(kServer)->path(), kServer);
        QVERIFY(dialogs->calls.isEmpty());
        verifyNotShown(*dialogs, form, "k3y");
        verifyNotKept(*m_user, "k3y");
    }

    // A malformed URI at start: what is wrong with it, then the choices; its password
    // shows nowhere and nothing is made.
    void malformedUriAtStart()
    {
        ScopedScriptedDialogs dialogs;
        ScopedShellDialogs shell;
        shell->startAnswers << "quit";
        QTemporaryDir executableFolder;
        app::Form2 form(app::startDatabasePath("postgresql://office:s3cret@db:54x/school?sslmode=require",
                                          executableFolder.path()));
        QVERIFY(!app::openAtStart(form));
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY2(dialogs->messages().first().contains("the port after a host is not a number"),
                 qPrintable(dialogs->messages().first()));
        QCOMPARE(shell->startCalls.size(), 1);
        QVERIFY2(shell->startCalls.first().text.contains("postgresql://db:54x/school"),
                 qPrintable(shell->startCalls.first().text));
        QVERIFY(!shell->startCalls.first().text.contains("s3cret"));
        verifyNotShown(*dialogs, form, "s3cret");
        verifyNotKept(*m_user, "s3cret");
        QVERIFY(!QFileInfo::exists(app::dataFolder()));
    }

    // The same URI with a password stands once in the recent list, without it.
    void recentListKeepsServersWithoutPasswords()
    {
        app::recentDatabases::add("postgresql://office:s3cret@db.school.lan:5432/school?sslmode=require");
        app::recentDatabases::add("/tmp/School.MDB");
        app::recentDatabases::add("postgresql://office:other@db.school.lan:5432/school?sslmode=require");
        QCOMPARE(app::recentDatabases::list(),
                 (QStringList{"postgresql://office@db.school.lan:5432/school?sslmode=require", "/tmp/School.MDB"}));
        verifyNotKept(*m_user, "s3cret");
        verifyNotKept(*m_user, "other");
    }

    // Database > Connect to server…: the open file stays open until the server has let
    // the user in; Cancel anywhere keeps it.
    void connectFromTheMenu_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("switched");
        QTest::newRow("connected") << kServer << QStringList{"s3cret"} << true;
        QTest::newRow("server dialog cancelled") << QString() << QStringList() << false;
        QTest::newRow("password prompt cancelled") << kServer << QStringList{"<cancel>"} << false;
    }
    void connectFromTheMenu()
    {
        QFETCH(QString, uri);
        QFETCH(QStringList, answers);
        QFETCH(bool, switched);
        TestDb file;
        TestDb shared;
        shared.addCourse("0001", "國文", "2");
        FakeServer server(shared.path());
        server.requirePassword("s3cret");
        ScopedScriptedDialogs dialogs;
        queuePasswords(*dialogs, answers);
        ScopedShellDialogs shell;
        app::Form2 form(file.path());
        QVERIFY(app::openAtStart(form));
        const QString fileTitle = form.windowTitle();

        QAction *connect = action(form, "connectToServer");
        QCOMPARE(connect->text(), QString("Connect to &server…"));
        shell->serverAnswers << uri;
        connect->trigger();

        QVERIFY(dialogs->messages().isEmpty());
        QCOMPARE(form.session().database().path(), switched ? kServer : QFileInfo(file.path()).absoluteFilePath());
        QCOMPARE(form.windowTitle(), switched ? titleOf(kShown) : fileTitle);
        QCOMPARE(app::recentDatabases::list().first(), switched ? kServer : QFileInfo(file.path()).absoluteFilePath());
        verifyNotKept(*m_user, "s3cret");
        if (!switched)
            return;

        // Closed by the user, the server asks for its password again.
        action(form, "closeDatabase")->trigger();
        QCOMPARE(form.windowTitle(), QString(app::Form2::caption));
        dialogs->passwordAnswers << std::nullopt;
        emit form.findChild<QMenu *>("recentDatabases")->aboutToShow();
        action(form, "recentDatabase_0")->trigger();
        QCOMPARE(dialogs->calls.last().kind, QString("password"));
        QVERIFY(!form.session().shared());
    }

    // A server that cannot be reached or refuses: the message with the driver's words,
    // and the open database stays.
    void unreachableServerKeepsTheOpenDatabase()
    {
        TestDb file;
        TestDb shared;
        FakeServer server(shared.path());
        server.goAway();
        ScopedScriptedDialogs dialogs;
        ScopedShellDialogs shell;
        app::Form2 form(file.path());
        QVERIFY(app::openAtStart(form));
        shell->serverAnswers << kServer;
        action(form, "connectToServer")->trigger();
        QCOMPARE(dialogs->messages(), QStringList{"Cannot connect to " + kShown +
                                                  ".\nconnection to server failed: Connection refused"});
        QCOMPARE(form.session().database().path(), QFileInfo(file.path()).absoluteFilePath());
        QCOMPARE(server.connections(), 0);
    }

    // The connect dialog: a URI goes back as typed, trimmed; a malformed one or a
    // file path is explained under the box and the dialog stays, nothing connected.
    void serverDialogChecksTheUri_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("good") << "  postgresql:///school?host=/run/postgresql " << QString();
        QTest::newRow("bad port") << "postgresql://db:5x/school" << "the port after a host is not a number";
        QTest::newRow("not a URI") << "/srv/School.MDB" << "starts with postgresql://";
    }
    void serverDialogChecksTheUri()
    {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        TestDb db;
        FakeServer server(db.path());
        ScopedScriptedDialogs dialogs;
        app::ServerDialog dialog("");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>("serverUri");
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->accessibleName(), QString("Connection URI"));
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        auto *shown = dialog.findChild<QLabel *>("serverUriProblem");
        if (problem.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.uri(), typed.trimmed());
            QVERIFY(!dialog.isVisible());
        } else {
            QVERIFY(dialog.isVisible());
            QVERIFY(shown->isVisible());
            QVERIFY2(shown->text().contains(problem), qPrintable(shown->text()));
            QTest::keyClick(box, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(server.connections(), 0);
        }
    }

    // Test, and Connect before the dialog closes, log in to the server: a failure is
    // said under the box in the engine's words with the address kept as typed; the
    // password asked for is shown and kept nowhere, and serves the opening that follows.
    void serverDialogTriesTheConnection_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fake");        // the stand-in server answers every URI
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("note");     // under the box; empty: nothing shown
        const QString unreachable = "postgresql://office@127.0.0.1:1/school";
        QTest::newRow("connect, refused") << kServer << true << true << QStringList() << "connect" << false
                                          << "connection to server failed: Connection refused";
        QTest::newRow("test, refused") << kServer << true << true << QStringList() << "test" << false
                                       << "connection to server failed: Connection refused";
        QTest::newRow("connect, unreachable") << unreachable << false << false << QStringList() << "connect" << false
                                              << "Connection refused";
        QTest::newRow("test, password typed") << kServer << true << false << QStringList{"guess", "s3cret"} << "test"
                                              << false << "Connected to " + kShown + ".";
        QTest::newRow("connect, password typed") << kServer << true << false << QStringList{"s3cret"} << "connect"
                                                 << true << QString();
        QTest::newRow("connect, password cancelled") << kServer << true << false << QStringList{"guess", "<cancel>"}
                                                     << "connect" << false << QString();
    }
    void serverDialogTriesTheConnection()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fake);
        QFETCH(bool, down);
        QFETCH(QStringList, answers);
        QFETCH(QString, button);
        QFETCH(bool, accepted);
        QFETCH(QString, note);
        TestDb db;
        std::optional<FakeServer> server;
        if (fake) {
            server.emplace(db.path());
            server->requirePassword("s3cret");
            if (down)
                server->goAway();
        }
        ScopedScriptedDialogs dialogs;
        queuePasswords(*dialogs, answers);
        app::ServerDialog dialog("");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>("serverUri");
        QTest::keyClicks(box, typed);
        if (button == "test")
            QTest::mouseClick(dialog.findChild<QPushButton *>("testConnection"), Qt::LeftButton);
        else
            QTest::keyClick(box, Qt::Key_Return);

        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(box->text(), typed);
        auto *shown = dialog.findChild<QLabel *>("serverUriProblem");
        QCOMPARE(shown->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QVERIFY2(shown->text().contains(note), qPrintable(shown->text()));
        for (const QString &password : {QString("s3cret"), QString("guess")}) {
            QVERIFY(!shown->text().contains(password));
            for (const ScriptedDialogs::Call &call : dialogs->calls)
                QVERIFY2(!call.text.contains(password), qPrintable(call.text));
            verifyNotKept(*m_user, password);
        }
        if (answers.endsWith("s3cret")) {
            // The opening that follows logs in without asking again.
            const int before = int(dialogs->calls.size());
            QCOMPARE(store::Database::OpenDatabase(kServer)->path(), kServer);
            QCOMPARE(dialogs->calls.size(), before);
        }
        if (dialog.isVisible()) {
            QTest::keyClick(box, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
    }

private:
    std::unique_ptr<TemporaryUser> m_user;
};

QTEST_MAIN(TestServers)
#include "tst_servers.moc"
