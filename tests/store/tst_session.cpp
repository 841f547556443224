#include "recordset.h"
#include "session.h"
#include "storeerror.h"
#include "testdb.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using store::Session;

// The session owns the database the windows work on and tells them when it changes:
// a listener sees every open, switch and close, in an order that lets it drop its
// rows before the database under them goes.
class SessionTest : public QObject {
    Q_OBJECT

private slots:
    void opensAndSwitchesAnnouncingEach()
    {
        TestDb first;
        TestDb second;
        second.addCourse("0002", "英文", "3");
        Session session(first.path());
        QStringList heard;
        connect(&session, &Session::closing, this, [&] { heard << "closing " + session.location(); });
        connect(&session, &Session::opened, this, [&] { heard << "opened " + session.location(); });
        connect(&session, &Session::closed, this, [&] { heard << "closed"; });
        QVERIFY(!session.isOpen());

        session.open(session.location());
        QVERIFY(session.isOpen());
        const std::weak_ptr<store::Database> firstDb = session.shared();
        session.open(second.path());
        // The first is gone whole once the second is in its place.
        QVERIFY(firstDb.expired());
        QCOMPARE(session.location(), second.path());
        QCOMPARE(session.database().OpenRecordset(store::statements::courses())->RecordCount(), 1);

        session.close();
        QVERIFY(!session.isOpen());
        QVERIFY(session.location().isEmpty());
        QCOMPARE(heard, (QStringList{"opened " + first.path(), "closing " + first.path(), "opened " + second.path(),
                                     "closing " + second.path(), "closed"}));
    }

    // A record set taken when told of the closing is over a database still open.
    void closingComesWhileTheDatabaseIsStillOpen()
    {
        TestDb db;
        Session session;
        session.open(db.path());
        bool openWhenTold = false;
        connect(&session, &Session::closing, this, [&] { openWhenTold = session.isOpen(); });
        session.close();
        QVERIFY(openWhenTold);
    }

    void failedOpenLeavesTheSessionAsItWas()
    {
        TestDb db;
        Session session;
        session.open(db.path());
        const std::shared_ptr<store::Database> before = session.shared();
        QSignalSpy closing(&session, &Session::closing);
        QSignalSpy opened(&session, &Session::opened);
        QTemporaryDir empty;
        QVERIFY_THROWS_EXCEPTION(store::StoreError, session.open(empty.filePath(QStringLiteral("missing.MDB"))));
        QCOMPARE(session.shared(), before);
        QVERIFY(session.isOpen());
        QCOMPARE(session.location(), db.path());
        QCOMPARE(closing.count(), 0);
        QCOMPARE(opened.count(), 0);
    }

    void noDatabaseIsToldAsSuch()
    {
        Session session(QStringLiteral("/nowhere/School.MDB"));
        try {
            session.database();
            QFAIL("no failure");
        } catch (const store::StoreError &error) {
            QCOMPARE(error.description(), QStringLiteral("No database is open"));
        }
        // Closing with none open still says so: the windows show no database.
        QSignalSpy closing(&session, &Session::closing);
        QSignalSpy closed(&session, &Session::closed);
        session.close();
        QCOMPARE(closing.count(), 0);
        QCOMPARE(closed.count(), 1);
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"
