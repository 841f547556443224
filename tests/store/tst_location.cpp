/*
 * Feeds file paths and PostgreSQL connection URIs to store::Location and compares the stored text,
 * the names shown and the secrets split off. parse() is the strict way in and throws
 * store::StoreError with a description; of() accepts the same malformed text and leaves the error
 * to a later check(), so both must end in the same message. Functions ending in _data fill tables
 * whose rows the test of the same name runs one at a time. The names shown depend on PGUSER,
 * PGHOST and PGDATABASE, which init() therefore sets afresh.
 */
#include "location.h"
#include "storeerror.h"

#include <QFileInfo>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

// Locations as a clerk or an administrator types them: what the program shows and
// stores, the password kept apart, and malformed URIs refused with what is wrong.
class LocationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so defaultsFollowLibpq() can
    // change the three variables without putting them back.
    void init()
    {
        // libpq's defaults come from the environment: the test fixes them.
        qputenv("PGUSER", "clerk");
        qunsetenv("PGHOST");
        qunsetenv("PGDATABASE");
    }

    // Values in a row are streamed in the order the columns are added here, so a new column has to
    // be filled in the same place in each row.
    void readsLocations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        // The text as typed minus its password: encoding, port and other parameters stay, so it
        // can be parsed again.
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("password");
        // For a server this is user@host/database, decoded and without the port; for a file, its
        // last path component.
        QTest::addColumn<QString>("shown");
        // What messages and school-db name it by: the URI's own parts, no defaults but the host.
        QTest::addColumn<QString>("address");

        QTest::newRow("file") << "/srv/school/School.MDB" << false << "/srv/school/School.MDB" << "" << "School.MDB"
                              << "/srv/school/School.MDB";
        // The scheme counts only at the start of the text. Here it comes after "data/", so this is
        // a file, and its name is what follows the last '/'.
        QTest::newRow("file named like a URI elsewhere") << "data/postgresql://x" << false << "data/postgresql://x"
                                                         << "" << "x" << "data/postgresql://x";
        QTest::newRow("user, host, port, database")
            << "postgresql://office@db.school.lan:5432/school" << true
            << "postgresql://office@db.school.lan:5432/school" << "" << "office@db.school.lan/school"
            << "office@db.school.lan/school";
        QTest::newRow("password in the user part")
            << "postgresql://office:s3cret@db/school" << true << "postgresql://office@db/school" << "s3cret"
            << "office@db/school" << "office@db/school";
        QTest::newRow("encoded password, other scheme")
            << "postgres://office:p%40ss%3Aw@db/school" << true << "postgres://office@db/school" << "p@ss:w"
            << "office@db/school" << "office@db/school";
        // Once the password is gone nothing is left before the '@', so the '@' goes too. The user
        // clerk comes from PGUSER and appears in the display name only.
        QTest::newRow("password only, no user")
            << "postgresql://:pw@db/school" << true << "postgresql://db/school" << "pw" << "clerk@db/school"
            << "db/school";
        // Parameters have to be split at '&' before they are decoded: x%26y decodes to x&y, which
        // would otherwise break in two. Taking out the middle parameter must leave a single '&'
        // between its neighbours.
        QTest::newRow("password as a parameter")
            << "postgresql://db/school?sslmode=require&password=x%26y&connect_timeout=5" << true
            << "postgresql://db/school?sslmode=require&connect_timeout=5" << "x&y" << "clerk@db/school"
            << "db/school";
        // When the first parameter is removed, the next one must follow '?' and not '&'.
        QTest::newRow("password parameter before the user's")
            << "postgresql://db/school?password=pw&user=head" << true << "postgresql://db/school?user=head" << "pw"
            << "head@db/school" << "head@db/school";
        QTest::newRow("socket folder") << "postgresql:///school?host=/run/postgresql" << true
                                       << "postgresql:///school?host=/run/postgresql" << ""
                                       << "clerk@/run/postgresql/school" << "/run/postgresql/school";
        // A plain '/' would end the host part, so the folder is written with %2F; it is decoded
        // for the names but not in the stored text.
        QTest::newRow("encoded socket folder") << "postgresql://%2Frun%2Fpostgresql/school" << true
                                               << "postgresql://%2Frun%2Fpostgresql/school" << ""
                                               << "clerk@/run/postgresql/school" << "/run/postgresql/school";
        // The address name keeps its '/' with nothing after it when no database is given, whereas
        // the display name fills in clerk twice.
        QTest::newRow("all defaults") << "postgresql://" << true << "postgresql://" << "" << "clerk@localhost/clerk"
                                      << "localhost/";
        QTest::newRow("host only") << "postgresql://db" << true << "postgresql://db" << "" << "clerk@db/clerk"
                                   << "db/";
        QTest::newRow("port, no host") << "postgresql://:5433/school" << true << "postgresql://:5433/school" << ""
                                       << "clerk@localhost/school" << "localhost/school";
        QTest::newRow("parameters name user and database")
            << "postgresql://db?user=head&dbname=district" << true << "postgresql://db?user=head&dbname=district" << ""
            << "head@db/district" << "head@db/district";
        // A host or dbname parameter wins over the same part written before the '?', while the
        // user, which no parameter replaces, stays office.
        QTest::newRow("parameters override the address")
            << "postgresql://office@db/school?host=other&dbname=district" << true
            << "postgresql://office@db/school?host=other&dbname=district" << "" << "office@other/district"
            << "office@other/district";
        // The colons inside the brackets belong to the address; only the one after ']' starts a
        // port. The names drop both brackets and port.
        QTest::newRow("address in brackets") << "postgresql://[::1]:5433/school" << true
                                             << "postgresql://[::1]:5433/school" << "" << "clerk@::1/school"
                                             << "::1/school";
        // Each host loses its own port in the names, and the comma between hosts stays.
        QTest::newRow("several hosts") << "postgresql://a:5432,b:5433/school" << true
                                       << "postgresql://a:5432,b:5433/school" << "" << "clerk@a,b/school"
                                       << "a,b/school";
        QTest::newRow("encoded user and database") << "postgresql://o%C3%A9@db/%E5%AD%B8" << true
                                                   << "postgresql://o%C3%A9@db/%E5%AD%B8" << ""
                                                   << QString::fromUtf8("oé@db/學") << QString::fromUtf8("oé@db/學");
        // libpq accepts this one spelling in place of sslmode=require; refusesWhatLibpqRefuses()
        // covers ssl=false, which it rejects.
        QTest::newRow("ssl=true, as libpq takes it") << "postgresql://db/school?ssl=true" << true
                                                     << "postgresql://db/school?ssl=true" << "" << "clerk@db/school"
                                                     << "db/school";
    }

    void readsLocations()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(QString, safe);
        QFETCH(QString, password);
        QFETCH(QString, shown);
        QFETCH(QString, address);
        const store::Location location = store::Location::parse(text);
        QCOMPARE(location.isServer(), server);
        // of() has to agree with parse() on file or server for well-formed text too.
        QCOMPARE(store::Location::of(text).isServer(), server);
        QCOMPARE(location.safeText(), safe);
        QCOMPARE(location.password(), password);
        QCOMPARE(location.displayName(), shown);
        QCOMPARE(location.addressName(), address);
        // A relative file path is resolved against the current directory, while a server address
        // must come back unchanged.
        QCOMPARE(location.absolute().safeText(), server ? safe : QFileInfo(safe).absoluteFilePath());
    }

    // The client key's password (sslpassword) is a secret as the password is: kept
    // apart, and in none of the forms the program stores and shows.
    void keepsTheSslPasswordApart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("sslPassword");
        QTest::newRow("none") << "postgresql://db/school?sslmode=verify-full" << "postgresql://db/school?sslmode=verify-full"
                              << "" << "";
        // As with the password, the value is decoded only after the split at '&', giving
        // k3y&s3cret.
        QTest::newRow("among other parameters")
            << "postgresql://db/school?sslmode=verify-full&sslpassword=k3y%26s3cret&sslkey=/home/c/key.pk8"
            << "postgresql://db/school?sslmode=verify-full&sslkey=/home/c/key.pk8" << "" << "k3y&s3cret";
        // Both secrets are taken out of one address, and since no parameter remains the '?' goes
        // as well.
        QTest::newRow("beside the password") << "postgresql://office:pw@db/school?sslpassword=k3y"
                                             << "postgresql://office@db/school" << "pw" << "k3y";
        // %70 is 'p', so names must be decoded before they are compared; matching the raw text
        // would leave the secret in safeText().
        QTest::newRow("name encoded") << "postgresql://db/school?ssl%70assword=k3y" << "postgresql://db/school" << ""
                                      << "k3y";
        // A path is never searched for parameters, even when it contains the very text of one.
        QTest::newRow("a file has none") << "/srv/sslpassword=k3y" << "/srv/sslpassword=k3y" << "" << "";
    }

    void keepsTheSslPasswordApart()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QFETCH(QString, password);
        QFETCH(QString, sslPassword);
        const store::Location location = store::Location::parse(text);
        QCOMPARE(location.safeText(), safe);
        QCOMPARE(location.password(), password);
        QCOMPARE(location.sslPassword(), sslPassword);
        // Files are left out because the path in the last row contains k3y and its display name
        // rightly shows it.
        if (location.isServer()) {
            QVERIFY(!location.displayName().contains("k3y"));
            QVERIFY(!location.addressName().contains("k3y"));
        }
    }

    void passesServerOptionsOn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("options");
        QTest::newRow("none") << "postgresql://db/school" << "";
        // %20 is a space and %3D is '='. The '=' has to be encoded, since libpq refuses a second
        // plain one in a parameter.
        QTest::newRow("encoded") << "postgresql://db/school?options=-c%20search_path%3Dschool" << "-c search_path=school";
        QTest::newRow("among others")
            << "postgresql://db/school?sslmode=require&options=-c%20work_mem%3D4MB&password=pw" << "-c work_mem=4MB";
        QTest::newRow("a file has none") << "/srv/options=x" << "";
    }

    // The address's own server options go to the server along with the program's.
    void passesServerOptionsOn()
    {
        QFETCH(QString, text);
        // QTEST fetches the "options" column itself and compares it, so that column needs no
        // QFETCH.
        QTEST(store::Location::parse(text).serverOptions(), "options");
    }

    // What the URI leaves out comes from the environment as libpq takes it, else the system user.
    void defaultsFollowLibpq()
    {
        qputenv("PGHOST", "/var/run/postgresql");
        qputenv("PGDATABASE", "district");
        QCOMPARE(store::Location::parse("postgresql://").displayName(),
                 QString("clerk@/var/run/postgresql/district"));
        // Without PGUSER the user falls back to the account the process runs as, and without
        // PGDATABASE the database takes that name. PGHOST is still set, so the next address also
        // proves that a host in the URI wins over the environment.
        qunsetenv("PGUSER");
        qunsetenv("PGDATABASE");
        const QString me = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        QCOMPARE(store::Location::parse("postgresql://db").displayName(), me + "@db/" + me);
    }

    void refusesMalformedUris_data()
    {
        QTest::addColumn<QString>("text");
        // A fragment the description must contain, not the whole message.
        QTest::addColumn<QString>("problem");
        // Parts of the address the message must not quote.
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("port not a number") << "postgresql://db:54x/school" << "the port after a host is not a number"
                                           << QStringList{"54x"};
        QTest::newRow("port out of range") << "postgresql://db:70000/school" << "is not a number from 1 to 65535"
                                           << QStringList{"70000"};
        QTest::newRow("port parameter") << "postgresql://db/school?port=99999" << "the port parameter is not a number"
                                        << QStringList{"99999"};
        // The plain '/' ends the host part early, so "office:s3c" is read as host office with port
        // s3c. That is why the message speaks of a port and adds the hint on %2F and %3F, and why
        // it may quote neither piece: both can be parts of a user name or password.
        QTest::newRow("unencoded '/' in the password")
            << "postgresql://office:s3c/r3t@db/school"
            << "the port after a host is not a number from 1 to 65535 (a '/' or '?' in a user name or password is "
               "written %2F or %3F)"
            << QStringList{"office", "s3c", "r3t"};
        QTest::newRow("unencoded '?' in the password")
            << "postgresql://office:s3c?r3t@db/school" << "the port after a host" << QStringList{"office", "s3c", "r3t"};
        QTest::newRow("unclosed address") << "postgresql://[::1/school" << "a host written in brackets has no closing ']'"
                                          << QStringList{"::1"};
        QTest::newRow("text after address") << "postgresql://[fe80::9]x/school"
                                            << "a host written in brackets is followed by something other than :port"
                                            << QStringList{"fe80", "]x"};
        // Parameters are counted from 1, so sslmode is the first and the bare s3cret the second.
        // It is named by its place because such a leftover may be the tail of a password with an
        // unencoded '&'.
        QTest::newRow("parameter without value") << "postgresql://db/school?sslmode=require&s3cret"
                                                 << "query parameter 2 is not written name=value"
                                                 << QStringList{"s3cret"};
        QTest::newRow("bad escape in the user name") << "postgresql://off%zzice@db/school"
                                                     << "the user name has a '%'" << QStringList{"off"};
        QTest::newRow("bad escape in the host") << "postgresql://d%zzb/school" << "the host has a '%'"
                                                << QStringList{"d%zzb"};
        // An escape needs two hexadecimal digits; %4 at the end of the text has only one.
        QTest::newRow("bad escape in database") << "postgresql://db/sch%4" << "the database name has a '%'"
                                                << QStringList{"sch"};
        QTest::newRow("bad escape in a parameter's name") << "postgresql://db/school?sslmode=require&app%zz=x"
                                                          << "the name of query parameter 2 has a '%'"
                                                          << QStringList{"app"};
        QTest::newRow("bad escape in a parameter's value") << "postgresql://db/school?application_name=cl%zzerk"
                                                           << "the value of query parameter 1 has a '%'"
                                                           << QStringList{"application_name", "cl%zzerk"};
        QTest::newRow("bad escape in password")
            << "postgresql://office:se%zzcret@db/school" << "the password has a '%'" << QStringList{"office"};
        QTest::newRow("bad escape in password parameter")
            << "postgresql://db/school?password=se%zzcret" << "the password has a '%'" << QStringList();
        QTest::newRow("bad escape in sslpassword")
            << "postgresql://db/school?sslpassword=k3y%zzcret" << "the sslpassword has a '%'" << QStringList{"k3y"};
    }

    void refusesMalformedUris()
    {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QFETCH(QStringList, hidden);
        try {
            store::Location::parse(text);
            // QFAIL records the failure and returns, so it is reached only when parse() threw
            // nothing.
            QFAIL("a malformed URI was taken");
        } catch (const store::StoreError &error) {
            QVERIFY2(error.description().contains(problem), qPrintable(error.description()));
            QVERIFY2(error.description().startsWith("The database address is not a valid connection URI"),
                     qPrintable(error.description()));
            // The secrets in several rows end in "cret", which catches the piece after a bad
            // escape being quoted. The word "secret" in a message would fail this as well.
            QVERIFY(!error.description().contains("cret"));
            // Parts are looked for anywhere in the description, so a new row needs parts that do
            // not occur in the wording of the message itself.
            for (const QString &part : hidden)
                QVERIFY2(!error.description().contains(part), qPrintable(error.description()));
        }
    }

    // What libpq itself refuses in an address is refused in its words, before any
    // connection is tried; the parameter is named by its place, not quoted.
    void refusesWhatLibpqRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown parameter") << "postgresql://db/school?colour=red"
                                           << "The server address is not valid: invalid URI query parameter 1";
        QTest::newRow("unknown parameter after a known one")
            << "postgresql://db/school?sslmode=require&colour=red"
            << "The server address is not valid: invalid URI query parameter 2";
        QTest::newRow("ssl other than true") << "postgresql://db/school?ssl=false"
                                             << "The server address is not valid: invalid URI query parameter 1";
        // The first '=' separates name from value, and the second is the extra one libpq complains
        // of; in passesServerOptionsOn_data() it is written %3D.
        QTest::newRow("unencoded '=' in a value")
            << "postgresql://db/school?options=-c a=b"
            << "The server address is not valid: extra key/value separator \"=\" in URI query parameter 1";
    }

    void refusesWhatLibpqRefuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            store::Location::parse(text);
            QFAIL("an address libpq refuses was taken");
        } catch (const store::StoreError &error) {
            // The whole text is compared here, so a change to the prefix or to libpq's wording
            // fails these rows.
            QCOMPARE(error.description(), message);
        }
    }

    void readsMalformedUrisWithoutThrowing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // The entire user part and all parameters are dropped, even the harmless office and
        // sslmode, while the faulty port stays visible.
        QTest::newRow("bad port, password and parameters")
            << "postgresql://office:s3cret@db:54x/school?sslmode=require" << "postgresql://db:54x/school";
        QTest::newRow("bad escape in the password") << "postgres://office:se%zzcret@db/school" << "postgres://db/school";
        QTest::newRow("no database part") << "postgresql://office:s3cret@db:x" << "postgresql://db:x";
        // What is kept starts after the '@', although a '/' comes before it. Cutting at the first
        // '/' would keep "office:s3c" as if it were the host.
        QTest::newRow("unencoded '/' in the password") << "postgresql://office:s3c/r3t@db/school"
                                                       << "postgresql://db/school";
        // The '@' has to be found before the text is cut at '?'; the other order would leave
        // "office:s3c" and lose the real host.
        QTest::newRow("unencoded '?' in the password") << "postgresql://office:s3c?r3t@db/school?sslmode=require"
                                                       << "postgresql://db/school";
        QTest::newRow("sslpassword beside a bad port") << "postgresql://db:54x/school?sslpassword=k3y"
                                                       << "postgresql://db:54x/school";
    }

    // A malformed address is still a server's, kept and shown without what could be a
    // password, and opening it says what parse() says.
    void readsMalformedUrisWithoutThrowing()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        const store::Location location = store::Location::of(text);
        QVERIFY(location.isServer());
        QCOMPARE(location.safeText(), kept);
        // A malformed address is not taken apart into user, host and database, so both names are
        // simply the kept text.
        QCOMPARE(location.displayName(), kept);
        QCOMPARE(location.addressName(), kept);
        QVERIFY(location.password().isEmpty());
        // Holds the message from parse(); if it is still empty afterwards, parse() accepted the
        // text and the row does not belong in this table.
        QString expected;
        try {
            store::Location::parse(text);
        } catch (const store::StoreError &error) {
            expected = error.description();
        }
        QVERIFY(!expected.isEmpty());
        try {
            // of() has held the error back until now, and check() must raise it with the
            // description parse() gives for the full text, not for the shortened one.
            location.check();
            QFAIL("a malformed address passed its check");
        } catch (const store::StoreError &error) {
            QCOMPARE(error.description(), expected);
        }
        // A well-formed address passes check() quietly; an exception here would fail the test.
        store::Location::parse("postgresql://db/school").check();
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(LocationTest)
#include "tst_location.moc"
