#include "location.h"
#include "storeerror.h"

#include <QTest>
#include <pwd.h>
#include <unistd.h>

// Locations as a clerk or an administrator types them: what the program shows and
// stores, the password kept apart, and malformed URIs refused with what is wrong.
class LocationTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // libpq's defaults come from the environment: the test fixes them.
        qputenv("PGUSER", "clerk");
        qunsetenv("PGHOST");
        qunsetenv("PGDATABASE");
    }

    void readsLocations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("shown");

        QTest::newRow("file") << "/srv/school/School.MDB" << false << "/srv/school/School.MDB" << "" << "School.MDB";
        QTest::newRow("file named like a URI elsewhere") << "data/postgresql://x" << false << "data/postgresql://x"
                                                         << "" << "x";
        QTest::newRow("user, host, port, database")
            << "postgresql://office@db.school.lan:5432/school" << true
            << "postgresql://office@db.school.lan:5432/school" << "" << "office@db.school.lan/school";
        QTest::newRow("password in the user part")
            << "postgresql://office:s3cret@db/school" << true << "postgresql://office@db/school" << "s3cret"
            << "office@db/school";
        QTest::newRow("encoded password, other scheme")
            << "postgres://office:p%40ss%3Aw@db/school" << true << "postgres://office@db/school" << "p@ss:w"
            << "office@db/school";
        QTest::newRow("password only, no user")
            << "postgresql://:pw@db/school" << true << "postgresql://db/school" << "pw" << "clerk@db/school";
        QTest::newRow("password as a parameter")
            << "postgresql://db/school?sslmode=require&password=x%26y&connect_timeout=5" << true
            << "postgresql://db/school?sslmode=require&connect_timeout=5" << "x&y" << "clerk@db/school";
        QTest::newRow("socket folder") << "postgresql:///school?host=/run/postgresql" << true
                                       << "postgresql:///school?host=/run/postgresql" << ""
                                       << "clerk@/run/postgresql/school";
        QTest::newRow("all defaults") << "postgresql://" << true << "postgresql://" << "" << "clerk@localhost/clerk";
        QTest::newRow("parameters name user and database")
            << "postgresql://db?user=head&dbname=district" << true << "postgresql://db?user=head&dbname=district" << ""
            << "head@db/district";
        QTest::newRow("address in brackets") << "postgresql://[::1]:5433/school" << true
                                             << "postgresql://[::1]:5433/school" << "" << "clerk@::1/school";
        QTest::newRow("several hosts") << "postgresql://a:5432,b:5433/school" << true
                                       << "postgresql://a:5432,b:5433/school" << "" << "clerk@a,b/school";
        QTest::newRow("encoded user and database") << "postgresql://o%C3%A9@db/%E5%AD%B8" << true
                                                   << "postgresql://o%C3%A9@db/%E5%AD%B8" << ""
                                                   << QString::fromUtf8("oé@db/學");
    }

    void readsLocations()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(QString, safe);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        const store::Location location = store::Location::parse(text);
        QCOMPARE(location.isServer(), server);
        QCOMPARE(store::Location::of(text).isServer(), server);
        QCOMPARE(location.safeText(), safe);
        QCOMPARE(location.password(), password);
        QCOMPARE(location.displayName(), shown);
    }

    // What the URI leaves out comes from the environment as libpq takes it, else the system user.
    void defaultsFollowLibpq()
    {
        qputenv("PGHOST", "/var/run/postgresql");
        qputenv("PGDATABASE", "district");
        QCOMPARE(store::Location::parse("postgresql://").displayName(),
                 QString("clerk@/var/run/postgresql/district"));
        qunsetenv("PGUSER");
        qunsetenv("PGDATABASE");
        const QString me = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        QCOMPARE(store::Location::parse("postgresql://db").displayName(), me + "@db/" + me);
    }

    void refusesMalformedUris_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::newRow("port not a number") << "postgresql://db:54x/school" << "the port '54x'";
        QTest::newRow("port out of range") << "postgresql://db:70000/school" << "the port '70000'";
        QTest::newRow("port parameter") << "postgresql://db/school?port=0" << "the port '0'";
        QTest::newRow("unclosed address") << "postgresql://[::1/school" << "the host '[::1' has no closing ']'";
        QTest::newRow("text after address") << "postgresql://[::1]x/school" << "'x' follows the host '::1'";
        QTest::newRow("parameter without value") << "postgresql://db/school?sslmode" << "the parameter 'sslmode'";
        QTest::newRow("bad escape in database") << "postgresql://db/sch%4" << "the database name 'sch%4'";
        QTest::newRow("bad escape in password")
            << "postgresql://office:se%zzcret@db/school" << "the password has a '%'";
        QTest::newRow("bad escape in password parameter")
            << "postgresql://db/school?password=se%zzcret" << "the password has a '%'";
    }

    void refusesMalformedUris()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        try {
            store::Location::parse(text);
            QFAIL("a malformed URI was taken");
        } catch (const store::StoreError &error) {
            QVERIFY2(error.description().contains(problem), qPrintable(error.description()));
            QVERIFY2(error.description().startsWith("The database address is not a valid connection URI"),
                     qPrintable(error.description()));
            QVERIFY(!error.description().contains("cret"));
        }
    }
};

QTEST_GUILESS_MAIN(LocationTest)
#include "tst_location.moc"
