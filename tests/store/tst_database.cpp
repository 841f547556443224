/*
 * Tests the store's connection layer against real databases: opening and refusing files,
 * transactions, bound values, error kinds, carried keys, connection settings, prepared reads and,
 * on a server, dropped sessions and passwords. A test typically fills a TestDb, acts on it through
 * a connection opened from the fixture's path, and reads the stored result back through the
 * fixture, so a change that stayed inside the connection under test would show. Expected refusals
 * go through failure(), which turns a StoreError into text; tests that need its kind or native
 * code catch it themselves. Tests of file locks and permissions skip on a server, the server tests
 * skip on a file, and where the engines word a thing differently TestDb::byEngine picks the
 * expected text.
 */
#include "badfile.h"
#include "database.h"
#include "dialect.h"
#include "engine.h"
#include "placeholders.h"
#include "query.h"
#include "recordset.h"
#include "schema.h"
#include "statement.h"
#include "testdb.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using store::Database;
using store::StoreError;

namespace {

// A marker of its own rather than an empty text, so that a StoreError with an empty description is
// still told from a run without error.
const QString kNoError = QStringLiteral("<no error>");

// Runs `action` and returns the StoreError's description, or kNoError.
template <typename Action>
QString failure(Action action)
{
    // Catches StoreError and nothing else: an exception of another type passes through and fails
    // the test instead of being compared as a message.
    try {
        action();
    } catch (const StoreError &e) {
        return e.description();
    }
    return kNoError;
}

// A connection of the test's own, standing for a second process on the same file;
// opened through the store like every connection, without the check of the tables.
class OtherConnection {
public:
    // With create set, the path may name a file that does not exist yet, which is how the tests
    // build databases lacking tables. The check has to be off for the same reason: it refuses a
    // file whose tables are missing, as startupCheckSaysWhatIsWrong shows.
    explicit OtherConnection(const QString &path)
    {
        Database::OpenOptions options;
        options.create = true;
        options.checkTables = false;
        m_db = Database::Open(path, options);
    }
    // Answers a refusal with false instead of throwing, so the same statement can be expected to
    // fail and later to pass, as exclusiveOpenKeepsOthersOut does. The message is dropped; use
    // failure() where the text matters.
    bool exec(const QString &statement)
    {
        return failure([&] { m_db->Execute(statement); }) == kNoError;
    }

private:
    std::shared_ptr<Database> m_db;
};

} // namespace

// Has no fields: each test makes its own fixture or temporary folder, so none depends on data
// another left behind.
class TestDatabase : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its table by name: the slot called like the test plus _data runs
    // first, and the test then runs once for each row. Renaming one without the other leaves
    // QFETCH with nothing to fetch.
    void openRefusesBadFiles_data();
    void openRefusesBadFiles();
    void readOnlyFileReadsButRefusesWrites_data();
    void readOnlyFileReadsButRefusesWrites();
    void lockedFileIsRefused_data();
    void lockedFileIsRefused();
    void exclusiveOpenKeepsOthersOut();
    void transactionsCommitOrDiscard_data();
    void transactionsCommitOrDiscard();
    void transactionMisuseIsAnError();
    void guardRollsBackUnlessCommitted();
    void executeBindsValues();
    void executeReportsEngineError();
    void engineErrorsCarryTheirKind_data();
    void engineErrorsCarryTheirKind();
    void schemaCarriesKeys_data();
    void schemaCarriesKeys();
    void closeEndsConnection();

    void everyConnectionHasTheSameSettings_data();
    void everyConnectionHasTheSameSettings();
    void startupCheckSaysWhatIsWrong_data();
    void startupCheckSaysWhatIsWrong();
    void forwardReadGivesTextNullsAndNumbers();
    void statementsAreReused();
    void readOfFewRowsLeavesTheConnectionFree_data();
    void readOfFewRowsLeavesTheConnectionFree();

    void placeholdersAreNumberedOutsideQuotes_data();
    void placeholdersAreNumberedOutsideQuotes();
    void serverConnectionsHaveTheSameSettings_data();
    void serverConnectionsHaveTheSameSettings();
    void droppedConnectionIsToldThenReopened_data();
    void droppedConnectionIsToldThenReopened();
    void passwordTheServerAsksFor();
};

// The "partial" file holds student_data and nothing else, so the check of the tables gets past
// that one and names course as the first it misses.
void TestDatabase::openRefusesBadFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << "missing" << "School.MDB";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("tables missing") << "partial" << "no such table: course";
}

void TestDatabase::openRefusesBadFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("School.MDB"));
    if (kind == QLatin1String("text")) {
        QVERIFY(makeBadFile(kind, path));
    } else if (kind == QLatin1String("partial")) {
        // Local to this branch, so this connection is released before the store opens the same
        // file below.
        OtherConnection other(path);
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE student_data (student_no TEXT, id INTEGER PRIMARY KEY)")));
    }
    const QString message = failure([&] { Database::OpenDatabase(path); });
    QVERIFY2(message.contains(expected), qPrintable(message));
    // SQLite by default creates a file that is not there, so the error message alone does not
    // prove that nothing was left on disk.
    if (kind == QLatin1String("missing"))
        QVERIFY2(!QFile::exists(path), "opening must never create the file");
}

// Two separate reasons for a refused write: the connection asked for read-only access, or it asked
// for full access and the file's permissions deny it.
void TestDatabase::readOnlyFileReadsButRefusesWrites_data()
{
    QTest::addColumn<bool>("writeProtect");
    QTest::newRow("opened read-only") << false;
    QTest::newRow("write-protected file") << true;
}

void TestDatabase::readOnlyFileReadsButRefusesWrites()
{
    QFETCH(bool, writeProtect);
    if (writeProtect && TestDb::onServer())
        QSKIP("a file's permissions: the server has no file of ours");
    TestDb fixture;
    fixture.addStudent("A0800001", "Wang");
    if (writeProtect) {
        QFile::setPermissions(fixture.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Permission bits do not bind root, so the test tries an actual open for writing. Without
        // this probe the writes below would succeed for such a user and the test would fail for no
        // fault of the store.
        QFile probe(fixture.path());
        if (probe.open(QIODevice::ReadWrite))
            QSKIP("this user writes to write-protected files (root)");
    }
    // The third argument asks for read-only access and is the reverse of writeProtect: the
    // protected file is opened as if for writing, so that its permissions alone cause the refusal.
    auto db = Database::OpenDatabase(fixture.path(), false, !writeProtect);
    auto rs = db->OpenRecordset(store::statements::students());
    QCOMPARE(rs->Fields("student_no").toString(), QString("A0800001"));

    const QString direct = failure([&] {
        db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)", {"0001", "Math", "3"});
    });
    QVERIFY2(direct.contains(TestDb::byEngine("attempt to write a readonly database",
                                              "cannot execute INSERT in a read-only transaction")),
             qPrintable(direct));
    // The guard lives inside the lambda, so its transaction has ended by the time failure()
    // returns; the inTransaction() check at the end relies on that. Edit, Update or the start of
    // the transaction may be the step that is refused, hence the looser text expected below.
    const QString edited = failure([&] {
        store::Transaction transaction(*db);
        rs->Edit();
        rs->SetField("cname", "Lee");
        rs->Update();
        transaction.commit();
    });
    QVERIFY2(edited.contains(TestDb::byEngine("readonly", "read-only")), qPrintable(edited));
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data").toString(), QString("Wang"));
    QVERIFY(!db->inTransaction());
}

// BEGIN IMMEDIATE reserves writing but still lets others read, so the open with its check of the
// tables passes and BeginTrans is refused. BEGIN EXCLUSIVE shuts readers out as well, so the open
// itself already fails.
void TestDatabase::lockedFileIsRefused_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("openFails");
    QTest::newRow("writer at work: the save is refused") << "BEGIN IMMEDIATE" << false;
    QTest::newRow("writer committing: the open is refused") << "BEGIN EXCLUSIVE" << true;
}

void TestDatabase::lockedFileIsRefused()
{
    QFETCH(QString, lock);
    QFETCH(bool, openFails);
    if (TestDb::onServer())
        QSKIP("the lock of a whole file: the server locks the rows written (engineErrorsCarryTheirKind)");
    TestDb fixture;
    OtherConnection other(fixture.path());
    QVERIFY(other.exec(lock));
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<Database> db;
    // Two steps in one lambda: db is assigned only once the open has succeeded, so whether it is
    // null afterwards tells which of the two was refused.
    const QString message = failure([&] {
        db = Database::OpenDatabase(fixture.path());
        db->BeginTrans();
    });
    QVERIFY2(message.contains("database is locked"), qPrintable(message));
    // A connection waits 2 s for a lock, so even a few waits in a row stay far below this limit;
    // what it rules out is waiting without end.
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(db == nullptr, openFails);
    QVERIFY(other.exec("ROLLBACK"));
    if (!db)
        db = Database::OpenDatabase(fixture.path());
    // A refused BeginTrans must not count as begun, or the next one would be rejected as a second
    // begin, as transactionMisuseIsAnError shows.
    QVERIFY(!db->inTransaction());
    db->BeginTrans();   // free again once the other writer is gone
    db->Rollback();
}

void TestDatabase::exclusiveOpenKeepsOthersOut()
{
    if (TestDb::onServer())
        QSKIP("a file's lock: the server serves every connection");
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path(), true);
    // The write is committed before the other connection tries to read, so what keeps that one out
    // is the exclusive opening and not a transaction still under way.
    store::Transaction transaction(*db);
    db->Execute("INSERT INTO course (sub_no, credit) VALUES (?, ?)", {"0001", "3"});
    transaction.commit();
    // This opening must itself succeed, since the constructor does not catch a StoreError; with
    // the check of the tables off, the refusal is expected at the first read.
    OtherConnection other(fixture.path());
    QVERIFY(!other.exec("SELECT count(*) FROM course"));
    db->Close();
    QVERIFY(other.exec("SELECT count(*) FROM course"));
}

void TestDatabase::transactionsCommitOrDiscard_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("commit persists") << true;
    QTest::newRow("rollback discards") << false;
}

// One transaction takes in a direct statement, an edited row and an added row, so that writes
// through a record set and through Execute are shown to stand or fall together.
void TestDatabase::transactionsCommitOrDiscard()
{
    QFETCH(bool, commit);
    TestDb fixture;
    fixture.addStudent("A0800001", "Wang");
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    db->BeginTrans();
    QVERIFY(db->inTransaction());
    db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)", {"0001", "Math", "3"});
    rs->Edit();
    // Here the field is given by position, counted from 0: 1 is cname, as the read of cname at the
    // end confirms.
    rs->SetField(1, "Lee");
    rs->Update();
    rs->AddNew();
    rs->SetField("student_no", "A0800002");
    rs->SetField("cname", "Chen");
    rs->Update();
    commit ? db->CommitTrans() : db->Rollback();
    QVERIFY(!db->inTransaction());

    // Committed, the renamed student and the added one make 2 and the course 1; rolled back, the
    // fixture's one student remains under the old name, with no course.
    const int expectedStudents = commit ? 2 : 1;
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), expectedStudents);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM course").toInt(), commit ? 1 : 0);
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data WHERE student_no = 'A0800001'").toString(),
             QString(commit ? "Lee" : "Wang"));
}

// Ending a transaction that was not begun is an error, and so is a second begin: they do not nest.
// The refused begin leaves the first transaction open, which is why the final Rollback, not
// wrapped in failure(), must go through.
void TestDatabase::transactionMisuseIsAnError()
{
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path());
    QVERIFY(failure([&] { db->CommitTrans(); }) != kNoError);
    QVERIFY(failure([&] { db->Rollback(); }) != kNoError);
    db->BeginTrans();
    QVERIFY(failure([&] { db->BeginTrans(); }) != kNoError);
    QVERIFY(db->inTransaction());
    db->Rollback();
}

void TestDatabase::guardRollsBackUnlessCommitted()
{
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path());
    // The second insert throws before commit() is reached, so the guard is destroyed uncommitted
    // while the error passes through. The first insert had succeeded on its own, and the count of
    // 0 below shows that it was undone too.
    const QString message = failure([&] {
        store::Transaction transaction(*db);
        db->Execute("INSERT INTO course (sub_no, credit) VALUES (?, ?)", {"0001", "3"});
        db->Execute("INSERT INTO course (sub_no, credit) VALUES (?, ?)", {"0001", "3"});   // duplicate
        transaction.commit();
    });
    QVERIFY2(message.contains(TestDb::byEngine("UNIQUE constraint failed", "duplicate key value")), qPrintable(message));
    QVERIFY(!db->inTransaction());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM course").toInt(), 0);

    {
        // The same connection must be able to begin and commit again after the guard has rolled
        // back.
        store::Transaction transaction(*db);
        db->Execute("INSERT INTO course (sub_no, credit) VALUES (?, ?)", {"0002", "2"});
        transaction.commit();
    }
    QCOMPARE(fixture.scalar("SELECT count(*) FROM course").toInt(), 1);
}

// The odd key holds a quote and a semicolon, which would end the text early if the value were
// pasted into the statement; bound, it deletes just its own row. It is 4 characters long because
// the width check on sub_no demands that.
void TestDatabase::executeBindsValues()
{
    TestDb fixture;
    fixture.addCourse("0001", "Math", "3");
    fixture.addCourse("0'1;", "Odd", "1");
    auto db = Database::OpenDatabase(fixture.path());
    db->Execute("DELETE FROM course WHERE sub_no = ?", {"0'1;"});
    QCOMPARE(fixture.read("SELECT sub_no FROM course"), QList<QVariantList>({{"0001"}}));
}

void TestDatabase::executeReportsEngineError()
{
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path());
    try {
        // Five characters where the check allows exactly four. The check's name is itself the
        // readable sentence, so it arrives in the engine's message.
        db->Execute("INSERT INTO course (sub_no, credit) VALUES (?, ?)", {"00001", "3"});
        QFAIL("a check violation must fail");
    } catch (const StoreError &e) {
        QVERIFY2(e.description().contains("sub_no must be exactly 4 characters"), qPrintable(e.description()));
        QVERIFY(!e.nativeCode().isEmpty());
    }
}

// A number already used has a kind of its own, Duplicate, while a broken width check and a missing
// key are both Constraint. The locked column says whether another connection is to hold a write
// open first.
void TestDatabase::engineErrorsCarryTheirKind_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    QTest::newRow("number already used")
        << "INSERT INTO course (sub_no, credit) VALUES ('0001', '3')" << false << int(StoreError::Kind::Duplicate)
        << TestDb::byEngine("UNIQUE constraint failed: course.sub_no",
                            "duplicate key value violates unique constraint \"course_sub_no_key\"");
    QTest::newRow("width check")
        << "INSERT INTO course (sub_no, credit) VALUES ('01', '3')" << false << int(StoreError::Kind::Constraint)
        << TestDb::byEngine("CHECK constraint failed: sub_no must be exactly 4 characters",
                            "new row for relation \"course\" violates check constraint"
                            " \"sub_no must be exactly 4 characters\"");
    QTest::newRow("required key")
        << "INSERT INTO course (credit) VALUES ('3')" << false << int(StoreError::Kind::Constraint)
        << TestDb::byEngine("NOT NULL constraint failed: course.sub_no",
                            "null value in column \"sub_no\" of relation \"course\" violates not-null constraint");
    // The file is locked whole by a writer; the server locks the row being written.
    QTest::newRow("another writer") << "UPDATE course SET credit = '2' WHERE sub_no = '0001'" << true
                                    << int(StoreError::Kind::Locked)
                                    << TestDb::byEngine("database is locked", "canceling statement due to lock timeout");
}

// The description is the engine's own text, without the words the driver adds.
void TestDatabase::engineErrorsCarryTheirKind()
{
    QFETCH(QString, statement);
    QFETCH(bool, locked);
    QFETCH(int, kind);
    QFETCH(QString, description);
    TestDb fixture;
    fixture.addCourse("0001", "Math", "3");
    // Declared outside the if, because its open transaction must hold the lock until the statement
    // under test has run.
    OtherConnection other(fixture.path());
    if (locked) {
        QVERIFY(other.exec(TestDb::byEngine("BEGIN IMMEDIATE", "BEGIN")));
        // On a server the plain BEGIN locks nothing; this update of the same course is what makes
        // the statement under test wait until its lock timeout.
        QVERIFY(other.exec("UPDATE course SET credit = '4' WHERE sub_no = '0001'"));
    }
    auto db = Database::OpenDatabase(fixture.path());
    try {
        db->Execute(statement);
        QFAIL("the statement must fail");
    } catch (const StoreError &e) {
        // Compared whole and not with contains(), so that any words added around the engine's text
        // make the test fail.
        QCOMPARE(e.description(), description);
        QCOMPARE(int(e.kind()), kind);
    }
}

// The expected rows follow from the fixture of the test: header 200101010001 of student A0800001
// with courses 0001 and 0002, and header 200101010002 of A0800002 with course 0001. Renumbering
// course 0001 to 0009 therefore changes one selection under each header. A student's new number is
// carried to the registrations, but deleting the student leaves both headers in place.
void TestDatabase::schemaCarriesKeys_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QList<QVariantList>>("expected");
    QTest::newRow("deleting a header removes its selections")
        << "DELETE FROM select_father WHERE register_no = '200101010001'"
        << "SELECT register_no, sub_no FROM select_son ORDER BY register_no, sub_no"
        << QList<QVariantList>{{"200101010002", "0001"}};
    QTest::newRow("renumbering a header carries its selections")
        << "UPDATE select_father SET register_no = '200101019999' WHERE register_no = '200101010001'"
        << "SELECT register_no, sub_no FROM select_son ORDER BY register_no, sub_no"
        << QList<QVariantList>{{"200101010002", "0001"}, {"200101019999", "0001"}, {"200101019999", "0002"}};
    QTest::newRow("renumbering a student carries the registrations")
        << "UPDATE student_data SET student_no = 'A0809999' WHERE student_no = 'A0800001'"
        << "SELECT register_no, student_no FROM select_father ORDER BY register_no"
        << QList<QVariantList>{{"200101010001", "A0809999"}, {"200101010002", "A0800002"}};
    QTest::newRow("renumbering a course carries the selections")
        << "UPDATE course SET sub_no = '0009' WHERE sub_no = '0001'"
        << "SELECT register_no, sub_no FROM select_son ORDER BY register_no, sub_no"
        << QList<QVariantList>{{"200101010001", "0002"}, {"200101010001", "0009"}, {"200101010002", "0009"}};
    QTest::newRow("deleting a student keeps the registrations")
        << "DELETE FROM student_data WHERE student_no = 'A0800001'"
        << "SELECT count(*) FROM select_father" << QList<QVariantList>{{2}};
}

void TestDatabase::schemaCarriesKeys()
{
    QFETCH(QString, statement);
    QFETCH(QString, check);
    QFETCH(QList<QVariantList>, expected);
    TestDb fixture;
    fixture.addStudent("A0800001", "Wang");
    fixture.addStudent("A0800002", "Chen");
    fixture.addCourse("0001", "Math", "3");
    fixture.addCourse("0002", "Art", "2");
    fixture.addRegistration("200101010001", "A0800001", "2001/01/01", {"0001", "0002"});
    fixture.addRegistration("200101010002", "A0800002", "2001/01/01", {"0001"});
    auto db = Database::OpenDatabase(fixture.path());
    db->Execute(statement);
    const QList<QVariantList> rows = fixture.read(check);
    // The sizes must agree before the loops, which index expected by the rows read. The cells are
    // compared as text, so a count read from the engine equals the literal 2 whatever integer type
    // each has.
    QCOMPARE(rows.size(), expected.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            QCOMPARE(rows[r][c].toString(), expected[r][c].toString());
}

// Two openings of one path get different connection names, so closing the first leaves the second
// alone. Using a closed Database is an error; it does not reconnect by itself, unlike one whose
// server session was dropped (droppedConnectionIsToldThenReopened).
void TestDatabase::closeEndsConnection()
{
    TestDb fixture;
    auto first = Database::OpenDatabase(fixture.path());
    auto second = Database::OpenDatabase(fixture.path());
    QVERIFY(first->connectionName() != second->connectionName());
    first->Close();
    QVERIFY(!first->isOpen());
    QVERIFY(second->isOpen());
    QVERIFY(failure([&] { first->Execute("DELETE FROM course"); }) != kNoError);
}


namespace {

qint64 pragma(Database &db, const QString &name)
{
    store::Statement read = db.Read("PRAGMA " + name);
    return read.next() ? read.integer(0) : -1;
}

} // namespace

void TestDatabase::everyConnectionHasTheSameSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("opened") << "open";
    QTest::newRow("opened read-only") << "read-only";
    QTest::newRow("opened exclusive") << "exclusive";
    QTest::newRow("created") << "create";
    QTest::newRow("opened unchecked") << "unchecked";
}

// Whoever opens it, a connection waits 2 s for a lock, enforces foreign keys,
// syncs fully at commit, sizes its page cache for the file and, unless it only
// reads, writes the change history.
void TestDatabase::everyConnectionHasTheSameSettings()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    if (how != QLatin1String("create")) {
        // Released at the end of this block, before the file is opened again; an exclusive opening
        // could otherwise meet this connection's hold on the file.
        auto made = Database::Create(path);
        // A file of some 3 MB, so the cache is sized above its least.
        made->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
                      " INSERT INTO student_data (student_no, cname, local_address)"
                      " SELECT printf('A%07d', i), 'name', printf('%0150d', i) FROM n");
    }
    std::shared_ptr<Database> db;
    Database::OpenOptions options;
    options.readOnly = how == QLatin1String("read-only");
    options.exclusive = how == QLatin1String("exclusive");
    options.checkTables = how != QLatin1String("unchecked");
    // Create takes no options. In that row the fields set above are at their ordinary values, so
    // the checks below treat it as a connection that writes.
    db = how == QLatin1String("create") ? Database::Create(path) : Database::Open(path, options);
    QCOMPARE(pragma(*db, "busy_timeout"), 2000);
    QCOMPARE(pragma(*db, "foreign_keys"), 1);
    QCOMPARE(pragma(*db, "synchronous"), 2);   // FULL
    const qint64 fileBytes = QFileInfo(path).size();
    // SQLite gives cache_size as a negative number when it means KiB instead of pages: -3072
    // becomes 3145728 bytes. A size set in pages would come out negative here and fail the check.
    const qint64 cacheBytes = -pragma(*db, "cache_size") * 1024;
    // The cache must cover the file up to 64 MiB and be at least 2 MiB. One KiB of slack allows
    // for rounding down to whole KiB: a file of 3000500 bytes gives 2930 KiB, or 3000320 bytes,
    // which is 180 short.
    QVERIFY2(cacheBytes >= std::min<qint64>(fileBytes, 64 << 20) - 1024 && cacheBytes >= 2 << 20,
             qPrintable(QString("%1 for %2").arg(cacheBytes).arg(fileBytes)));
    QCOMPARE(pragma(*db, "query_only"), 0);
    // Temporary triggers belong to one connection and are not stored in the file, so finding them
    // here means that this very connection set them up, not the one that created the file.
    store::Statement historyTriggers = db->Read("SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger'");
    QVERIFY(historyTriggers.next());
    QCOMPARE(historyTriggers.integer(0) > 0, !options.readOnly);
    if (options.readOnly)
        QVERIFY(failure([&] { db->Execute("DELETE FROM course"); }).contains("readonly"));
}

void TestDatabase::startupCheckSaysWhatIsWrong_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("kind");
    const int notADatabase = int(StoreError::Kind::NotADatabase);
    QTest::newRow("a folder") << "folder" << "is a folder, not a database file" << notADatabase;
    QTest::newRow("a text file") << "text" << "file is not a database" << notADatabase;
    QTest::newRow("an empty file") << "empty" << "no such table: student_data" << notADatabase;
    QTest::newRow("a table missing") << "select_son" << "no such table: select_son" << notADatabase;
    QTest::newRow("the hidden id missing") << "course without id" << "the table course has no column id"
                                           << notADatabase;
    QTest::newRow("a column missing") << "student_data without guardian_tel"
                                      << "the table student_data has no column guardian_tel" << notADatabase;
    // With no file at the path there is nothing to judge, so the kind is Other and not
    // NotADatabase. The expected text stops at the opening quote because the path that follows
    // differs at each run.
    QTest::newRow("no file") << "missing" << "Could not find the database file '" << int(StoreError::Kind::Other);
}

// A file that cannot serve is refused at open, saying what is wrong with it.
void TestDatabase::startupCheckSaysWhatIsWrong()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    if (file == "folder" || file == "text" || file == "empty") {
        QVERIFY(makeBadFile(file, path));
    } else if (file != "missing") {
        // "table": the table left out; "table without column": the column left out;
        // beside a change history, whose triggers must not hide what is missing.
        OtherConnection other(path);
        QVERIFY(other.exec(store::historyStatements(store::sqliteDialect()).first()));
        // "course without id" splits at the blanks into table "course" and column "id". A bare
        // "select_son" has no third word, so column is empty and the loop leaves the whole table
        // out.
        const QString table = file.section(' ', 0, 0);
        const QString column = file.section(' ', 2, 2);
        for (const store::TableDef *shape : store::allTables()) {
            if (shape->name == table && column.isEmpty())
                continue;
            QStringList columns = shape->storedColumnNames();
            if (shape->name == table)
                columns.removeAll(column);
            // SQLite accepts columns declared by name alone, so these tables have neither types
            // nor keys. The one thing wrong with the file is then the missing name that the check
            // must report.
            QVERIFY(other.exec(QString("CREATE TABLE %1 (%2)").arg(shape->name, columns.join(", "))));
        }
    }
    try {
        Database::OpenDatabase(path);
        QFAIL("the file must be refused");
    } catch (const StoreError &e) {
        QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
        QCOMPARE(int(e.kind()), kind);
    }
}

// The plain read the report and exports use: bound values in, UTF-8 text, nulls
// and numbers out, forward only.
void TestDatabase::forwardReadGivesTextNullsAndNumbers()
{
    // The third argument is the class: given for the first student, an empty text for the second
    // and left out for the third, which is read back as null.
    TestDb fixture;
    fixture.addStudent("A0800001", "王小明", "101");
    fixture.addStudent("A0800002", "李", "");
    fixture.addStudent("A0800003", "陳");
    auto db = Database::OpenDatabase(fixture.path(), false, true);
    store::Statement read = db->Read("SELECT student_no, cname, class, length(cname), id FROM student_data"
                                     " WHERE student_no >= ? ORDER BY student_no",
                                     {"A0800001"});
    QCOMPARE(read.columnCount(), 5);
    QCOMPARE(read.columnName(1), QString("cname"));
    QVERIFY(read.next());
    QCOMPARE(read.utf8(1), QByteArrayView("王小明"));
    QCOMPARE(read.text(2), QString("101"));
    // The length counts characters: 3 for this name, although its UTF-8 text takes 9 bytes.
    QCOMPARE(read.integer(3), 3);
    QCOMPARE(read.value(3).typeId(), QMetaType::LongLong);
    QVERIFY(read.next());
    QVERIFY(!read.utf8(2).isNull() && read.utf8(2).isEmpty());   // an empty text is not a null
    QVERIFY(!read.isNull(2));
    QVERIFY(read.next());
    QVERIFY(read.utf8(2).isNull() && read.isNull(2) && read.text(2).isNull() && read.value(2).isNull());
    QVERIFY(!read.next());
    QVERIFY(!read.next());   // stays at the end

    // Run again with another value, on the same prepared statement.
    read.bind(0, "A0800003");
    // Binding a new value is enough to start a new run, even after the last one came to its end.
    // Of the three students only A0800003 satisfies the condition now.
    QVERIFY(read.next());
    QCOMPARE(read.text(0), QString("A0800003"));
    read.reset();

    db->Close();
    // A Statement may outlive the Close of its connection; stepping it then has to end in a
    // StoreError.
    QVERIFY(failure([&] { read.next(); }).contains("not open"));
}

// A statement handed back is prepared once and taken again; two reads of one text
// at once each get their own.
void TestDatabase::statementsAreReused()
{
    TestDb fixture;
    fixture.addCourse("0001", "Math", "3");
    fixture.addCourse("0002", "Art", "2");
    auto db = Database::OpenDatabase(fixture.path());
    const QString text = "SELECT sub_no FROM course ORDER BY sub_no";
    {
        store::Statement outer = db->Read(text);
        store::Statement inner = db->Read(text);
        // The inner read advances twice while the outer stays on its first row. If both shared one
        // prepared statement, the inner steps would move the outer one along.
        QVERIFY(outer.next() && inner.next() && inner.next());
        QCOMPARE(outer.text(0), QString("0001"));
        QCOMPARE(inner.text(0), QString("0002"));
        QVERIFY(outer.next());
        QCOMPARE(outer.text(0), QString("0002"));
    }
    store::Statement again = db->Read(text);
    QVERIFY(again.next());
    QCOMPARE(again.text(0), QString("0001"));   // a statement handed back starts afresh
    store::Statement write = db->Prepare("UPDATE course SET credit = ? WHERE sub_no >= ?");
    // Parameters count from 0 and execute() returns the number of rows changed: both courses are
    // 0001 or above, so 2.
    QCOMPARE(write.bind(0, "4").bind(1, "0001").execute(), 2);
    // Only the second parameter is bound again; the credit "4" stays from the run before, and
    // course 0002 alone matches.
    QCOMPARE(write.bind(1, "0002").execute(), 1);
    QCOMPARE(fixture.read("SELECT credit FROM course ORDER BY sub_no"), QList<QVariantList>({{"4"}, {"4"}}));
}

// 0 states no limit, so the rows are streamed. 8 equals the value bound to LIMIT in the test,
// which keeps the promise of expectAtMost true whatever the table holds.
void TestDatabase::readOfFewRowsLeavesTheConnectionFree_data()
{
    QTest::addColumn<int>("atMost");
    QTest::newRow("streamed") << 0;
    QTest::newRow("in one piece") << 8;
}

// A read told how few rows it yields may take them in one piece: every row still
// comes out once, in order, with its nulls and numbers, while other statements run
// on the same connection between its rows, and a run ended early starts afresh.
void TestDatabase::readOfFewRowsLeavesTheConnectionFree()
{
    QFETCH(int, atMost);
    TestDb fixture;
    fixture.addStudent("A0800001", "王小明", "101");
    fixture.addStudent("A0800002", "李");
    fixture.addStudent("A0800003", "陳", "103");
    fixture.addCourse("0001", "Math", "3");
    // Goes beneath Database to the engine's own connection, where expectAtMost can be set on a
    // statement directly.
    const std::unique_ptr<store::engine::Connection> connection =
        store::engine::connect(store::Location::parse(fixture.path()), store::ConnectionSettings(), "few rows");
    const std::unique_ptr<store::engine::Statement> read = connection->prepare(
        "SELECT student_no, class, length(cname) FROM student_data WHERE student_no >= ? ORDER BY student_no LIMIT ?");
    const std::unique_ptr<store::engine::Statement> update =
        connection->prepare("UPDATE course SET credit = ? WHERE sub_no = ?");
    // Told before the first next(), since how the rows are fetched has to be settled before the
    // run starts.
    read->expectAtMost(atMost);
    read->bindText(0, "A0800001");
    read->bindInteger(1, 8);
    QStringList seen;
    while (read->next()) {
        seen << QString::fromUtf8(read->text(0).toByteArray());
        if (seen.size() == 2) {
            QVERIFY(read->isNull(1) && read->text(1).isNull());
            QCOMPARE(read->type(1), store::engine::Statement::Type::Null);
        } else {
            QVERIFY(!read->isNull(1));
        }
        // The first name has 3 characters, 1 + 2; the other two have 1 each.
        QCOMPARE(read->integer(2), 1 + (seen.size() == 1 ? 2 : 0));
        // Another statement in the middle of the run, on the same connection.
        update->bindInteger(0, seen.size());
        update->bindText(1, "0001");
        // An update yields no rows, so next() runs it and returns false at once; changes() then
        // tells how many rows it touched.
        QVERIFY(!update->next());
        QCOMPARE(update->changes(), 1);
        // The fixture reads here while the run is unfinished, so an open read must not shut other
        // readers out.
        QCOMPARE(fixture.scalar("SELECT count(*) FROM course WHERE sub_no = ?", {"0001"}).toInt(), 1);
    }
    QCOMPARE(seen, QStringList({"A0800001", "A0800002", "A0800003"}));
    QVERIFY(!read->next());
    // The credit was set to the number of rows seen so far, so the last of the three updates left
    // 3.
    QCOMPARE(fixture.scalar("SELECT credit FROM course").toString(), QString("3"));

    read->bindText(0, "A0800002");
    QVERIFY(read->next());
    QCOMPARE(read->text(0), QByteArrayView("A0800002"));
    read->reset();   // ended after one row
    // The bound values survive reset(): the run starts again at A0800002, then gives A0800003 and
    // ends.
    QVERIFY(read->next());
    QCOMPARE(read->text(0), QByteArrayView("A0800002"));
    QVERIFY(read->next() && !read->next());
}

void TestDatabase::placeholdersAreNumberedOutsideQuotes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("numbered");
    QTest::addColumn<int>("count");
    QTest::newRow("plain") << "a = ? AND b IN (?,?)" << "a = $1 AND b IN ($2,$3)" << 3;
    QTest::newRow("quoted text") << "a = '?' OR b = 'it''s ?' OR c = ?" << "a = '?' OR b = 'it''s ?' OR c = $1" << 1;
    QTest::newRow("quoted name") << "SELECT \"why?\" FROM t WHERE x = ?" << "SELECT \"why?\" FROM t WHERE x = $1" << 1;
    QTest::newRow("comments") << "-- ?\n? /* ? */ ?" << "-- ?\n$1 /* ? */ $2" << 2;
    // Between $f$ and $f$ stands a single quote with no partner. It must not be taken for the
    // start of a quoted text, or the last ? would be skipped; as it is, that one becomes $2.
    QTest::newRow("dollar-quoted body") << "AS $$ ? $$ ? $f$ '? $f$ ?" << "AS $$ ? $$ $1 $f$ '? $f$ $2" << 2;
    QTest::newRow("none") << "SELECT 1" << "SELECT 1" << 0;
}

// The server numbers its parameters: each `?` outside a quoted text or name, a
// comment and a function body becomes the next $n.
void TestDatabase::placeholdersAreNumberedOutsideQuotes()
{
    QFETCH(QString, sql);
    // Starts at -1 so that a count left unwritten is not mistaken for the 0 expected of a text
    // without placeholders.
    int count = -1;
    QFETCH(QString, numbered);
    QCOMPARE(store::numberPlaceholders(sql, &count), numbered);
    QTEST(count, "count");
}

void TestDatabase::serverConnectionsHaveTheSameSettings_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("opened") << false;
    QTest::newRow("opened read-only") << true;
}

// Every server connection waits 2 s for a lock, speaks UTF-8, and a read-only one
// refuses writes with the server's message.
void TestDatabase::serverConnectionsHaveTheSameSettings()
{
    if (!TestDb::onServer())
        QSKIP("a server's connection: store_database_pg runs it on the test server");
    QFETCH(bool, readOnly);
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path(), false, readOnly);
    // The name is joined in because SHOW takes no bound parameters. A setting that yields no row
    // comes back as a null text and fails the comparison.
    const auto setting = [&](const QString &name) {
        store::Statement read = db->Read("SHOW " + name);
        return read.next() ? read.text(0) : QString();
    };
    QCOMPARE(setting("lock_timeout"), QString("2s"));
    QCOMPARE(setting("client_encoding"), QString("UTF8"));
    QCOMPARE(setting("default_transaction_read_only"), QString(readOnly ? "on" : "off"));
    QCOMPARE(db->dialect().name, QString("PostgreSQL"));
}

void TestDatabase::droppedConnectionIsToldThenReopened_data()
{
    QTest::addColumn<bool>("saving");
    QTest::newRow("browsing") << false;
    QTest::newRow("saving") << true;
}

// The server ends the session (a restart, an administrator): the command under way
// fails with the driver's message as ConnectionLost, nothing of a save is stored,
// and the next command finds the store connected again.
void TestDatabase::droppedConnectionIsToldThenReopened()
{
    if (!TestDb::onServer())
        QSKIP("a server's connection: store_database_pg runs it on the test server");
    QFETCH(bool, saving);
    TestDb fixture;
    // Enough rows that those held after MoveLast do not include the first ones, so MoveFirst has
    // to ask the server and meets the dropped session.
    for (int i = 1; i <= 300; ++i)
        fixture.addStudent(QString("A08%1").arg(i, 5, 10, QChar('0')), "name");
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    // The number of the server process behind this connection, needed to end exactly this session
    // later. The read is reset so that it is not still under way when the connection is used
    // again.
    store::Statement backend = db->Read("SELECT pg_backend_pid()");
    QVERIFY(backend.next());
    const qint64 pid = backend.integer(0);
    backend.reset();

    StoreError::Kind kind = StoreError::Kind::Other;
    QString description;
    try {
        if (saving) {
            store::Transaction transaction(*db);
            db->Execute("INSERT INTO course (sub_no, credit) VALUES ('0001', '1')");
            // Sent outside db, between two writes of one transaction: the first insert has
            // succeeded but is uncommitted, the second finds the session gone, and commit() is not
            // reached.
            TestDb::serverExec(QString("SELECT pg_terminate_backend(%1)").arg(pid));
            db->Execute("INSERT INTO course (sub_no, credit) VALUES ('0002', '1')");
            transaction.commit();
        } else {
            rs->MoveLast();   // the statements of both ends prepared, the last rows held
            TestDb::serverExec(QString("SELECT pg_terminate_backend(%1)").arg(pid));
            rs->MoveFirst();
        }
        QFAIL("the command must fail");
    } catch (const StoreError &e) {
        kind = e.kind();
        description = e.description();
    }
    QCOMPARE(int(kind), int(StoreError::Kind::ConnectionLost));
    // Which text appears depends on whether the driver still reads the server's parting message or
    // just finds the connection closed; both mean the same loss.
    QVERIFY2(description.contains("terminating connection due to administrator command")
                 || description.contains("server closed the connection"),
             qPrintable(description));
    // No ROLLBACK can reach a session that is gone, yet the store must count the transaction as
    // ended, or the next save could not begin. The server itself discards the uncommitted course.
    QVERIFY(!db->inTransaction());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM course").toInt(), 0);

    // The next commands go through on a new connection; the record set reads on,
    // first with a statement it had prepared before.
    rs->MoveLast();
    QCOMPARE(rs->Fields("student_no").toString(), QString("A0800300"));
    rs->MoveFirst();
    QCOMPARE(rs->Fields("student_no").toString(), QString("A0800001"));
    // The total of 1 afterwards shows that reconnecting did not repeat the lost inserts of 0001
    // and 0002.
    QCOMPARE(db->Execute("INSERT INTO course (sub_no, credit) VALUES ('0003', '1')"), 1);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM course").toInt(), 1);
}

// A role whose password none of libpq's sources gives: PasswordNeeded, so a window
// can ask for it; a wrong one is the server's refusal; the right one opens.
void TestDatabase::passwordTheServerAsksFor()
{
    if (!TestDb::onServer())
        QSKIP("a server's role: store_database_pg runs it on the test server");
    // Roles belong to the whole server and not to this fixture's database, so the block below
    // accepts one that is already there; unique_violation covers two runs creating it at the same
    // moment.
    TestDb fixture;
    // The test server asks this role alone for its password.
    TestDb::serverExec("DO $$ BEGIN CREATE ROLE clerk_pw LOGIN PASSWORD 'right';"
                       " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
    // mid(1) drops the leading slash of the URI's path, so "/school" gives the database name
    // "school".
    const QString uri = TestDb::serverDatabase(QUrl(fixture.path()).path().mid(1), "clerk_pw");
    // libpq would otherwise find a password by itself and no refusal would come. PGPASSFILE is
    // pointed at a path that does not exist instead of being unset, because libpq then falls back
    // to the password file in the user's home. These changes last for the rest of the process, so
    // a test added after this one would run under them.
    qunsetenv("PGPASSWORD");
    qunsetenv("PGSERVICE");
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
    const auto openWith = [&](const QString &password) {
        Database::OpenOptions options;
        // Logging in is what is tested here, and the block above grants the role no rights on the
        // tables, so their check is left out.
        options.checkTables = false;
        options.password = password;
        return Database::Open(uri, options);
    };
    const auto kindOf = [&](const QString &password) {
        try {
            openWith(password);
        } catch (const StoreError &e) {
            return e.kind();
        }
        // Matches no kind, so an opening that unexpectedly succeeds fails the comparison instead
        // of passing for one of the refusals.
        return StoreError::Kind(-1);
    };
    QCOMPARE(int(kindOf(QString())), int(StoreError::Kind::PasswordNeeded));
    QCOMPARE(int(kindOf("wrong")), int(StoreError::Kind::Other));
    // The host in the URI is the folder of the server's socket, percent-encoded: "%2Ftmp" is
    // decoded to "/tmp" before it goes into the expected path.
    QCOMPARE(failure([&] { openWith("wrong"); }),
             QString("connection to server on socket \"%1/.s.PGSQL.5432\" failed: FATAL: password authentication"
                     " failed for user \"clerk_pw\"")
                 .arg(QUrlQuery(QUrl(uri)).queryItemValue("host", QUrl::FullyDecoded)));
    QVERIFY(openWith("right")->isOpen());
}

// The guiless main starts a QCoreApplication, so the tests need no display. The .moc file has to
// be included here because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
