/*
 * Checks that ui::trap runs a handler, turns whatever it throws into one message and returns
 * false, or returns true and shows nothing when the handler ends normally. Scripted dialogs record
 * the messages, so the tests read back text, icon and title from them. One test also watches the
 * signal that announces a lost connection, and another uses a real database file to show that the
 * rollback comes before the message.
 */
#include "database.h"
#include "errortrap.h"
#include "refusals.h"
#include "scripteddialogs.h"
#include "storeerror.h"
#include "testdb.h"
#include "uitests.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

// Makes the callable known to Qt's meta-type system, so that it can be a column of test data read
// back by QFETCH.
Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Notes, for each message, whether a transaction was still open on the database.
class TransactionWatchingDialogs : public ScriptedDialogs {
public:
    // Only a reference is kept, so the database must outlive these dialogs.
    explicit TransactionWatchingDialogs(store::Database &db) : m_db(db) {}
    void message(const QString &text, Icon icon, const QString &title) override
    {
        // Noted before the call is passed on, one entry for each message, so entry n belongs to
        // message n.
        openWhenShown << m_db.inTransaction();
        ScriptedDialogs::message(text, icon, title);
    }
    QList<bool> openWhenShown;

private:
    store::Database &m_db;
};

class ErrorTrapTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsShownAndStopsTheHandler_data()
    {
        QTest::addColumn<std::function<void()>>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("store error") << std::function<void()>([] {
            throw store::StoreError("UNIQUE constraint failed: course.sub_no", "2067");
        }) << "UNIQUE constraint failed: course.sub_no";
        QTest::newRow("standard exception")
            << std::function<void()>([] { throw std::out_of_range("Subscript out of range"); })
            << "Subscript out of range";
        // An int is not a std::exception and carries no text to read, so a fixed text is expected.
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << "Unknown error";
        // The user is first told what happens next; the error's own text follows on a second line.
        QTest::newRow("connection lost") << std::function<void()>([] {
            throw store::StoreError("server closed the connection unexpectedly", "08006",
                                    store::StoreError::Kind::ConnectionLost);
        }) << "The connection to the database was lost; the next command connects again.\n"
              "server closed the connection unexpectedly";
        // The failure passes through ui::writing on its way to the trap and picks up the record
        // and the kind of write, so the message can name the course C101.
        QTest::newRow("connection lost in a write, which named its record") << std::function<void()>([] {
            ui::writing({"course", {"C101"}, {}}, ui::Write::Save, [] {
                throw store::StoreError("server closed the connection unexpectedly", "08006",
                                        store::StoreError::Kind::ConnectionLost);
            });
        }) << "The course C101 was not saved: the connection to the database was lost. The next command "
              "connects again.\nserver closed the connection unexpectedly";
        // An empty description still counts as a failure: one message with empty text is expected,
        // not silence.
        QTest::newRow("empty description")
            << std::function<void()>([] { throw store::StoreError(QString()); }) << "";
    }
    void failureIsShownAndStopsTheHandler()
    {
        QFETCH(std::function<void()>, failure);
        QFETCH(QString, shown);
        ScopedScriptedDialogs dialogs;
        bool before = false;
        bool after = false;

        // The two flags bracket the failure: one proves that the handler started, the other that
        // nothing after the throw ran.
        const bool ok = ui::trap([&] {
            before = true;
            failure();
            after = true;
        });

        QVERIFY(!ok);
        QVERIFY(before);
        QVERIFY(!after);
        // first() needs a list that is not empty. QCOMPARE leaves the test on a mismatch, so the
        // count has to be checked before it.
        QCOMPARE(dialogs->calls.size(), 1);
        const ScriptedDialogs::Call &call = dialogs->calls.first();
        QCOMPARE(call.kind, QString("message"));
        QCOMPARE(call.text, shown);
        QCOMPARE(call.icon, ui::Dialogs::Icon::None);
        QCOMPARE(call.title, QString());
    }

    // Only a lost connection is told to the windows, which read their rows again.
    void lostConnectionIsAnnounced()
    {
        ScopedScriptedDialogs dialogs;
        // The signal comes from one shared instance, so the spy must listen before the first trap.
        // Its count runs on: 0 after the locked database, 1 after the lost connection.
        QSignalSpy lost(&ui::ConnectionLoss::instance(), &ui::ConnectionLoss::happened);
        ui::trap([] { throw store::StoreError("database is locked", "5", store::StoreError::Kind::Locked); });
        QCOMPARE(lost.count(), 0);
        ui::trap([] {
            throw store::StoreError("server closed the connection unexpectedly", "08006",
                                    store::StoreError::Kind::ConnectionLost);
        });
        QCOMPARE(lost.count(), 1);
    }

    void successShowsNothing()
    {
        ScopedScriptedDialogs dialogs;
        bool ran = false;
        QVERIFY(ui::trap([&] { ran = true; }));
        QVERIFY(ran);
        QVERIFY(dialogs->calls.isEmpty());
    }

    // A write that fails halfway is rolled back before the user reads why.
    void failedWriteIsRolledBackBeforeTheMessage()
    {
        TestDb file;
        std::shared_ptr<store::Database> db = store::Database::OpenDatabase(file.path());
        auto watching = std::make_unique<TransactionWatchingDialogs>(*db);
        // Ownership moves to ui::Dialogs on the next line, so a plain pointer is kept for reading
        // the notes.
        TransactionWatchingDialogs *dialogs = watching.get();
        std::unique_ptr<ui::Dialogs> previous = ui::Dialogs::install(std::move(watching));
        const QString insert = "INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)";

        const bool ok = ui::trap([&] {
            // The transaction lives inside the handler. The refused insert unwinds it before any
            // catch outside the handler can run, and commit is never reached.
            store::Transaction transaction(*db);
            db->Execute(insert, {"C101", "Algebra", "3"});
            db->Execute(insert, {"C101", "Geometry", "2"});   // the same number: refused
            transaction.commit();
        });

        QVERIFY(!ok);
        QCOMPARE(dialogs->messages().size(), 1);
        QVERIFY(dialogs->messages().first().contains("UNIQUE", Qt::CaseInsensitive));
        QCOMPARE(dialogs->openWhenShown, QList<bool>{false});
        // install hands back the dialogs it replaces. The result is dropped here, which destroys
        // the watching dialogs, so every read through the plain pointer has to come before.
        ui::Dialogs::install(std::move(previous));
        db->Close();
        // The first insert succeeded by itself, so 0 instead of 1 shows that it was undone along
        // with the refused one.
        QCOMPARE(file.scalar("SELECT COUNT(*) FROM course").toInt(), 0);
    }
};

} // namespace

std::unique_ptr<QObject> makeErrorTrapTest()
{
    return std::make_unique<ErrorTrapTest>();
}

#include "tst_errortrap.moc"
