/*
 * Checks the password loop of withPassword against a pretend server and scripted dialogs. The
 * server notes each password it is given and refuses with the kind PasswordNeeded, while the
 * dialogs hand back prepared answers and note each prompt. The tests then compare both records:
 * which passwords were tried, in which order, and what the user was shown. A failure of another
 * kind has to reach the caller without a prompt.
 */
#include "scripteddialogs.h"
#include "serverlogin.h"
#include "storeerror.h"
#include "uitests.h"

#include <QTest>

namespace {

using Kind = store::StoreError::Kind;

// The two refusals differ in wording, so the expected prompts show which attempt each of them
// answers.
const char kNoPassword[] = "fe_sendauth: no password supplied";
const char kWrong[] = "FATAL:  password authentication failed for user \"office\"";
const char kAsk[] = "Password for office@db/school:";

// A server that lets in "s3cret" only, or anyone when it wants no password.
struct Server {
    bool wantsPassword = true;
    QStringList tried;
    void logIn(const QString &password)
    {
        // Noted before the check, so that refused attempts are in the list too.
        tried << password;
        // Both refusals carry the same kind; the text alone tells an empty password from a wrong
        // one.
        if (wantsPassword && password != "s3cret")
            throw store::StoreError(password.isEmpty() ? kNoPassword : kWrong, "28P01", Kind::PasswordNeeded);
    }
};

class ServerLoginTest : public QObject {
    Q_OBJECT

private slots:
    // Each answer typed is tried; a refusal asks again with the server's words; Cancel
    // gives up at once. "<cancel>" stands for the prompt's Cancel.
    void asksUntilLetInOrCancelled_data()
    {
        QTest::addColumn<bool>("wantsPassword");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("tried");
        QTest::addColumn<QStringList>("prompts");
        const QString first = QString(kNoPassword) + "\n\n" + kAsk;
        const QString again = QString(kWrong) + "\n\n" + kAsk;
        // The first attempt is made with an empty password before anything is asked. Here it is
        // let in, so tried holds one empty string and there is no prompt.
        QTest::newRow("libpq's own sources serve") << false << QStringList() << true << QStringList{""}
                                                   << QStringList();
        QTest::newRow("asked once") << true << QStringList{"s3cret"} << true << QStringList{"", "s3cret"}
                                    << QStringList{first};
        // The empty attempt is refused and brings the first prompt; "guess" brings the one for a
        // wrong password; an empty answer is tried like any other and brings the first text again;
        // "s3cret" is let in.
        QTest::newRow("wrong, then right") << true << QStringList{"guess", "", "s3cret"} << true
                                           << QStringList{"", "guess", "", "s3cret"}
                                           << QStringList{first, again, first};
        QTest::newRow("cancelled") << true << QStringList{"<cancel>"} << false << QStringList{""}
                                   << QStringList{first};
        QTest::newRow("wrong, then cancelled") << true << QStringList{"guess", "<cancel>"} << false
                                               << QStringList{"", "guess"} << QStringList{first, again};
    }
    void asksUntilLetInOrCancelled()
    {
        QFETCH(bool, wantsPassword);
        QFETCH(QStringList, answers);
        QFETCH(bool, opened);
        QFETCH(QStringList, tried);
        QFETCH(QStringList, prompts);
        ScopedScriptedDialogs dialogs;
        // Cancel is nullopt, which differs from an empty string: that is an answer and gets tried.
        for (const QString &answer : answers)
            dialogs->passwordAnswers.enqueue(answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer));
        Server server;
        server.wantsPassword = wantsPassword;

        // The result is true once the server lets the caller in and false after Cancel.
        QCOMPARE(ui::withPassword("office@db/school", [&](const QString &password) { server.logIn(password); }),
                 opened);

        QCOMPARE(server.tried, tried);
        QStringList shown;
        for (const ScriptedDialogs::Call &call : dialogs->calls) {
            QCOMPARE(call.kind, QString("password"));
            QCOMPARE(call.title, QString("Password"));
            // What was typed must not show up in a later prompt.
            QVERIFY(!call.text.contains("s3cret") && !call.text.contains("guess"));
            shown << call.text;
        }
        QCOMPARE(shown, prompts);
    }

    // A server that cannot be reached is no reason to ask for a password.
    void otherFailuresPassOn()
    {
        ScopedScriptedDialogs dialogs;
        try {
            ui::withPassword("office@db/school", [](const QString &) {
                throw store::StoreError("connection to server failed: Connection refused", "08001",
                                        Kind::ConnectionLost);
            });
            // Reached when withPassword returns normally, which would hide the lost connection
            // from its caller.
            QFAIL("the failure was swallowed");
        } catch (const store::StoreError &error) {
            QCOMPARE(error.kind(), Kind::ConnectionLost);
        }
        QVERIFY(dialogs->calls.isEmpty());
    }
};

} // namespace

std::unique_ptr<QObject> makeServerLoginTest()
{
    return std::make_unique<ServerLoginTest>();
}

#include "tst_serverlogin.moc"
