#include "database.h"
#include "history.h"
#include "officedb.h"
#include "session.h"
#include "schema.h"
#include "statement.h"
#include "storeerror.h"
#include "storefailure.h"
#include "testdb.h"
#include "upgrade.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QtTest>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

using store::Change;
using store::Database;
using store::StoreError;

namespace {

// A change row as the tests compare it: table, key, action, old and new values.
QString shown(const Change &change)
{
    return QStringList{change.table, change.key, change.action, change.oldValues, change.newValues}.join(" | ");
}

// A connection like the application's (foreign keys on, so deletes cascade).
std::shared_ptr<Database> clerk(const TestDb &db)
{
    return Database::OpenDatabase(db.path());
}

// Runs the statements; several are one save, in one transaction.
void save(Database &db, const QStringList &statements)
{
    store::Transaction transaction(db);
    for (const QString &statement : statements)
        db.Execute(statement);
    transaction.commit();
}

// A school with two students, two courses and one registration of both courses,
// written by a clerk, so its history is the same on both engines; the tests look
// at what comes after it.
void fillSmallSchool(const TestDb &db)
{
    save(*clerk(db), {"INSERT INTO student_data (student_no, cname, class) VALUES ('S001', '王小明', '甲')",
                      "INSERT INTO student_data (student_no, cname) VALUES ('S002', '李大同')",
                      "INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', '國文', '3')",
                      "INSERT INTO course (sub_no, sub_name, credit) VALUES ('C002', '英文', '2')",
                      "INSERT INTO select_father (register_no, student_no, register_date)"
                      " VALUES ('R001', 'S001', '2026/09/01')",
                      "INSERT INTO select_son (register_no, sub_no) VALUES ('R001', 'C001')",
                      "INSERT INTO select_son (register_no, sub_no) VALUES ('R001', 'C002')"});
}

// A database made before the history was kept: on a server without the trigger
// that writes it, too.
void dropHistory(TestDb &db)
{
    db.exec("DROP TABLE change_log");
    if (!TestDb::onServer())
        return;
    for (const QString &table : store::requiredTables()) {
        db.exec(QString("DROP TRIGGER %1_log ON %1").arg(table));
        db.exec(QString("DROP FUNCTION %1_log()").arg(table));
    }
}

qint64 lastChangeId(Database &db)
{
    store::Statement read = db.Read("SELECT coalesce(max(id), 0) FROM change_log");
    return read.next() ? read.integer(0) : 0;
}

qint64 latestGroup(Database &db)
{
    return store::readChanges(db, {{}, {}, {}, 1}).value(0).group;
}

QList<Change> changesAfter(Database &db, qint64 id)
{
    QList<Change> changes;
    for (const Change &change : store::readChanges(db, {}))
        if (change.id > id)
            changes.prepend(change);
    return changes;
}

// Every row of the four tables.
// Every stored row but its version, which each write bumps, an undo's too.
QList<QVariantList> allRows(const TestDb &db)
{
    QList<QVariantList> rows;
    for (const QString &table : store::requiredTables()) {
        for (QVariantList row : db.read(QString("SELECT '%1', * FROM %1 ORDER BY id").arg(table))) {
            row.removeLast();
            rows << row;
        }
    }
    return rows;
}



// A program that is not this one (the sqlite3 shell, a browser) writing the file
// through SQLite's own library, with the foreign keys on as the shell may have them.
class OtherProgram {
public:
    explicit OtherProgram(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        exec("PRAGMA foreign_keys=ON");
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // The engine's message, or an empty text when the statement ran.
    QString exec(const QString &statement)
    {
        if (sqlite3_exec(m_db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return QString();
        return QString::fromUtf8(sqlite3_errmsg(m_db));
    }

private:
    sqlite3 *m_db = nullptr;
};

QString osUser()
{
    const passwd *account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

// Who the history names for the clerk on `db`: the operating-system account on a
// file, the role logged in on a server.
QString who(Database &db)
{
    if (!TestDb::onServer())
        return osUser();
    store::Statement role = db.Read("SELECT session_user");
    return role.next() ? role.text(0) : QString();
}

// Another clerk at another PC: on a server, a login of their own holding only the
// rights the office's set-up grants a clerk.
std::shared_ptr<Database> otherClerk(TestDb &db)
{
    return Database::OpenDatabase(db.clerkLogin("clerk_li"));
}

// The attacks of a clerk's login on the history run on the server alone: on a file
// every program may write everything.
#define SERVER_ONLY()                                                                                             \
    if (!TestDb::onServer())                                                                                      \
        QSKIP("a server's rights: store_history_pg runs it on the test server");

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void eachWriteIsRecordedAsOneChange_data();
    void eachWriteIsRecordedAsOneChange();
    void aRolledBackSaveLeavesNoHistory();
    void changesAreFilteredAndNewestFirst();
    void anOlderFileWithoutHistoryStillWorks();
    void anOlderServerDatabaseMovesIntoTheSchema();
    void anotherProgramWritesUnlogged_data();
    void anotherProgramWritesUnlogged();
    void connectionsWithoutHistoryWriteUnlogged_data();
    void connectionsWithoutHistoryWriteUnlogged();

    void undoPutsRowsBack_data();
    void undoPutsRowsBack();
    void undoIsRefusedAfterAnotherChange();
    void undoIsRefusedAfterAnotherClerksChange();
    void anotherLoginsChangeIsUndoneByAHeadOnly();
    void undoneUpdateIsAChangeToAnEditor();
    void undoRefusesAForgedChange_data();
    void undoRefusesAForgedChange();
    void aClerkCannotWriteTheHistory_data();
    void aClerkCannotWriteTheHistory();
    void aClerkCannotSwitchTheHistoryOff_data();
    void aClerkCannotSwitchTheHistoryOff();
    void aClerkCannotDivertTheHistory();
    void aClerkCannotJoinAnotherChange();
    void aDatabaseOpenToEveryRoleIsRefused_data();
    void aDatabaseOpenToEveryRoleIsRefused();
    void aClerksFunctionIsNotRunAsTheOwner();
};

void TestHistory::eachWriteIsRecordedAsOneChange_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("student added") << QStringList{"INSERT INTO student_data (student_no, cname) VALUES ('S003', '陳一')"}
        << QStringList{"student_data | S003 | insert |  | {\"student_no\":\"S003\",\"cname\":\"陳一\","
                       "\"birthplace\":null,\"birthday\":null,\"sex\":null,\"id_no\":null,\"subject\":null,"
                       "\"year\":null,\"period\":null,\"class\":null,\"local_address\":null,\"now_address\":null,"
                       "\"telephone\":null,\"portable_tel\":null,\"graduate_year\":null,\"graduate_school\":null,"
                       "\"graduated\":null,\"guardian\":null,\"occupation\":null,\"relation\":null,"
                       "\"guardian_address\":null,\"guardian_tel\":null}"};
    QTest::newRow("student modified: the changed columns only")
        << QStringList{"UPDATE student_data SET cname = '王大明', class = NULL, year = year WHERE student_no = 'S001'"}
        << QStringList{"student_data | S001 | update | {\"cname\":\"王小明\",\"class\":\"甲\"} | "
                       "{\"cname\":\"王大明\",\"class\":null}"};
    QTest::newRow("nothing changed, nothing recorded")
        << QStringList{"UPDATE student_data SET cname = cname"} << QStringList{};
    // The row version every write bumps is no change of its own.
    QTest::newRow("student modified with its version bumped")
        << QStringList{"UPDATE student_data SET cname = '王大明', row_version = row_version + 1 WHERE student_no = 'S001'"}
        << QStringList{"student_data | S001 | update | {\"cname\":\"王小明\"} | {\"cname\":\"王大明\"}"};
    QTest::newRow("only the version bumped, nothing recorded")
        << QStringList{"UPDATE student_data SET row_version = row_version + 1"} << QStringList{};
    QTest::newRow("student renumbered with the registration it carries")
        << QStringList{"UPDATE student_data SET student_no = 'S101' WHERE student_no = 'S001'"}
        << QStringList{"select_father | R001 | update | {\"student_no\":\"S001\"} | {\"student_no\":\"S101\"}",
                       "student_data | S101 | update | {\"student_no\":\"S001\"} | {\"student_no\":\"S101\"}"};
    QTest::newRow("course deleted")
        << QStringList{"DELETE FROM course WHERE sub_no = 'C002'"}
        << QStringList{"course | C002 | delete | {\"sub_no\":\"C002\",\"sub_name\":\"英文\",\"credit\":\"2\"} | "};
    QTest::newRow("registration deleted with its courses")
        << QStringList{"DELETE FROM select_father WHERE register_no = 'R001'"}
        << QStringList{"select_son | R001 | delete | {\"register_no\":\"R001\",\"sub_no\":\"C001\"} | ",
                       "select_son | R001 | delete | {\"register_no\":\"R001\",\"sub_no\":\"C002\"} | ",
                       "select_father | R001 | delete | {\"register_no\":\"R001\",\"student_no\":\"S001\","
                       "\"register_date\":\"2026/09/01\"} | "};
    QTest::newRow("registration added in one save")
        << QStringList{"INSERT INTO select_father (register_no, student_no, register_date) VALUES ('R002', 'S002', 'd')",
                       "INSERT INTO select_son (register_no, sub_no) VALUES ('R002', 'C001')",
                       "INSERT INTO select_son (register_no, sub_no) VALUES ('R002', 'C002')"}
        << QStringList{"select_father | R002 | insert |  | {\"register_no\":\"R002\",\"student_no\":\"S002\","
                       "\"register_date\":\"d\"}",
                       "select_son | R002 | insert |  | {\"register_no\":\"R002\",\"sub_no\":\"C001\"}",
                       "select_son | R002 | insert |  | {\"register_no\":\"R002\",\"sub_no\":\"C002\"}"};
    // What an import writes: many rows in one statement.
    QTest::newRow("courses imported in one statement")
        << QStringList{"INSERT INTO course (sub_no, sub_name, credit) VALUES ('C003', '數學', '4'), ('C004', '歷史', '1')"}
        << QStringList{"course | C003 | insert |  | {\"sub_no\":\"C003\",\"sub_name\":\"數學\",\"credit\":\"4\"}",
                       "course | C004 | insert |  | {\"sub_no\":\"C004\",\"sub_name\":\"歷史\",\"credit\":\"1\"}"};
}

void TestHistory::eachWriteIsRecordedAsOneChange()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, expected);
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    const qint64 before = lastChangeId(*connection);
    save(*connection, statements);

    const QList<Change> changes = changesAfter(*connection, before);
    QStringList found;
    for (const Change &change : changes)
        found << shown(change);
    // Rows written by triggers and cascades come in the engine's order.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
    for (const Change &change : changes) {
        QCOMPARE(change.group, changes.first().id);
        QCOMPARE(change.who, who(*connection));
        QVERIFY(QDateTime::fromString(change.when, Qt::ISODateWithMs).isValid());
    }
}

void TestHistory::aRolledBackSaveLeavesNoHistory()
{
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    const qint64 before = lastChangeId(*connection);
    {
        store::Transaction save(*connection);
        connection->Execute("UPDATE student_data SET cname = '改' WHERE student_no = 'S001'");
        connection->Execute("DELETE FROM select_father WHERE register_no = 'R001'");
        // A failure halfway: the save is rolled back when the guard goes.
        QCOMPARE(storeFailure([&] { connection->Execute("INSERT INTO course (sub_no) VALUES ('TOO LONG')"); }).kind(),
                 StoreError::Kind::Constraint);
    }
    QCOMPARE(lastChangeId(*connection), before);

    // The next save starts a change of its own.
    connection->Execute("UPDATE student_data SET cname = '改' WHERE student_no = 'S002'");
    connection->Execute("UPDATE student_data SET cname = '再改' WHERE student_no = 'S002'");
    const QList<Change> changes = changesAfter(*connection, before);
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).group, changes.at(0).id);
    QCOMPARE(changes.at(1).group, changes.at(1).id);
}

void TestHistory::changesAreFilteredAndNewestFirst()
{
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    connection->Execute("UPDATE student_data SET cname = '改' WHERE student_no = 'S001'");
    connection->Execute("UPDATE select_father SET register_date = 'x' WHERE register_no = 'R001'");

    const QList<Change> all = store::readChanges(*connection, {});
    QVERIFY(all.size() >= 7);
    for (int i = 1; i < all.size(); ++i)
        QVERIFY(all.at(i - 1).id > all.at(i).id);
    QStringList found;
    for (const Change &change : store::readChanges(*connection, {"select_father", "R001", {}, 0}))
        found << change.action;
    QCOMPARE(found, (QStringList{"update", "insert"}));
    QCOMPARE(store::readChanges(*connection, {{}, "R001", {}, 0}).size(), 4);
    QCOMPARE(store::readChanges(*connection, {{}, {}, {}, 2}).size(), 2);
    QCOMPARE(store::readChanges(*connection, {{}, {}, "2999-01-01", 0}).size(), 0);
    QCOMPARE(store::readChanges(*connection, {{}, {}, all.last().when.left(10), 0}).size(), all.size());
}

void TestHistory::anOlderFileWithoutHistoryStillWorks()
{
    TestDb db;
    dropHistory(db);
    std::shared_ptr<Database> connection = clerk(db);
    QVERIFY(!store::hasHistory(*connection));
    connection->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S003', '陳一')");
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 1);

    // The statements an upgrade runs add the history, which the connections opened
    // from then on write.
    store::runInTransaction(*connection, store::historyStatements(connection->dialect()));
    QVERIFY(store::hasHistory(*connection));
    connection = clerk(db);
    connection->Execute("DELETE FROM student_data");
    QCOMPARE(store::readChanges(*connection, {}).size(), 1);
}

// A server database made before the program's schema: its tables, sequences and
// functions in public, the history's functions searching "$user", public. It opens
// as it is; the upgrade moves it whole, and the history goes on in the same
// numbering.
void TestHistory::anOlderServerDatabaseMovesIntoTheSchema()
{
    if (!TestDb::onServer())
        QSKIP("a server's schema: store_history_pg runs it on the test server");
    TestDb db;
    fillSmallSchool(db);
    const QStringList tables = store::requiredTables() << "change_log";
    for (const QString &table : tables)
        db.exec(QString("ALTER TABLE school.%1 SET SCHEMA public").arg(table));
    // The functions as they were then: naming public's objects, searching the path
    // they were made with (the carry functions, the writer's).
    QStringList functions{"student_no_carry", "sub_no_carry"};
    for (const QString &table : store::requiredTables())
        functions << table + "_log";
    for (const QString &function : functions) {
        db.exec(QString("ALTER FUNCTION school.%1() SET SCHEMA public").arg(function));
        const QString made = db.scalar(QString("SELECT pg_get_functiondef('public.%1()'::regprocedure)").arg(function))
                                 .toString();
        db.exec(QString(made).replace("school.", "public."));
        db.exec(QString("ALTER FUNCTION public.%1() %2")
                    .arg(function, function.endsWith("_log") ? "SET search_path = \"$user\", public"
                                                             : "RESET search_path"));
    }
    // With what else is there: the fixture's printf(), the row versions' function.
    db.exec("DROP SCHEMA school CASCADE");
    const QList<QVariantList> before = allRows(db);

    std::shared_ptr<Database> connection = clerk(db);
    save(*connection, {"UPDATE student_data SET cname = '王大明' WHERE student_no = 'S001'"});
    const qint64 lastBefore = lastChangeId(*connection);
    QCOMPARE(changesAfter(*connection, lastBefore - 1).size(), 1);

    // The schema's drop took the row versions' triggers with their function: made again.
    QCOMPARE(store::upgrade(*connection),
             (QStringList{"Moved the tables, their history and functions into the program's own schema",
                          "Kept the history from the clerks' roles: only the program writes it, only the"
                          " database's owner may write without it",
                          "Added the triggers that move the row version whatever program changes a row, so that"
                          " a clerk's save sees changes made outside the application too"}));
    QCOMPARE(db.scalar("SELECT count(*) FROM pg_proc WHERE pronamespace = 'school'::regnamespace"
                       " AND proconfig = ARRAY['search_path=pg_catalog, school, pg_temp']").toInt(),
             6);
    QCOMPARE(db.scalar("SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace").toInt(), 0);
    QCOMPARE(db.scalar("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace").toInt(), 0);
    QCOMPARE(store::upgrade(*connection), QStringList());

    connection = clerk(db);
    save(*connection, {"UPDATE student_data SET cname = '王小明' WHERE student_no = 'S001'",
                       "UPDATE course SET sub_no = 'C009' WHERE sub_no = 'C002'"});
    const QList<Change> after = changesAfter(*connection, lastBefore);
    QCOMPARE(after.size(), 3);   // the course, and the selection its number was carried to
    QCOMPARE(after.first().id, lastBefore + 1);
    QCOMPARE(after.last().group, lastBefore + 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM select_son WHERE sub_no = 'C009'").toInt(), 1);
    save(*connection, {"UPDATE course SET sub_no = 'C002' WHERE sub_no = 'C009'"});
    QCOMPARE(allRows(db), before);
}

void TestHistory::anotherProgramWritesUnlogged_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("check");
    QTest::newRow("insert") << "INSERT INTO student_data (student_no, cname) VALUES ('S003', '陳一')"
                            << "SELECT count(*) = 3 FROM student_data";
    QTest::newRow("update") << "UPDATE student_data SET cname = '改', student_no = 'S101' WHERE student_no = 'S001'"
                            << "SELECT student_no = 'S101' FROM select_father";
    QTest::newRow("delete") << "DELETE FROM select_father WHERE register_no = 'R001'"
                            << "SELECT count(*) = 0 FROM select_son";
    QTest::newRow("import") << "INSERT INTO course (sub_no, sub_name, credit) VALUES ('C003', 'a', '4'), ('C004', 'b', '1')"
                            << "SELECT count(*) = 4 FROM course";
}

// The history is written by this program's own connections: a file that keeps one
// stays writable by the engine's own tools, whose writes are not in it, while a
// connection of ours open at the same time goes on writing it.
void TestHistory::anotherProgramWritesUnlogged()
{
    if (TestDb::onServer())
        QSKIP("a file's own triggers: a server's are the database's, and log every session");
    QFETCH(QString, statement);
    QFETCH(QString, check);
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    const qint64 before = lastChangeId(*connection);
    {
        OtherProgram other(db.path());
        QCOMPARE(other.exec(statement), QString());
    }
    QCOMPARE(db.scalar(check).toInt(), 1);
    QCOMPARE(lastChangeId(*connection), before);

    connection->Execute("UPDATE student_data SET class = '乙'");
    QCOMPARE(changesAfter(*connection, before).size(), db.scalar("SELECT count(*) FROM student_data").toInt());
}

void TestHistory::connectionsWithoutHistoryWriteUnlogged_data()
{
    QTest::addColumn<bool>("history");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("asked for none") << false << false;
    QTest::newRow("read-only") << true << true;
}

// A connection that writes no history makes none of its triggers on a file; on a
// server the database's triggers pass over its rows, while other clerks' are logged.
void TestHistory::connectionsWithoutHistoryWriteUnlogged()
{
    QFETCH(bool, history);
    QFETCH(bool, readOnly);
    TestDb db;
    fillSmallSchool(db);
    Database::OpenOptions options;
    options.history = history;
    options.readOnly = readOnly;
    const std::shared_ptr<Database> connection = Database::Open(db.path(), options);
    if (!TestDb::onServer()) {
        store::Statement triggers = connection->Read("SELECT count(*) FROM sqlite_temp_master");
        QVERIFY(triggers.next());
        QCOMPARE(triggers.integer(0), 0);
    }
    const qint64 before = lastChangeId(*connection);
    if (!readOnly)
        connection->Execute("DELETE FROM select_father");
    QCOMPARE(lastChangeId(*connection), before);

    clerk(db)->Execute("DELETE FROM course WHERE sub_no = 'C001'");
    QCOMPARE(changesAfter(*connection, before).size(), 1);
}

void TestHistory::undoPutsRowsBack_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("an update") << QStringList{"UPDATE student_data SET cname = '改', class = NULL WHERE id = 1"};
    QTest::newRow("an add") << QStringList{"INSERT INTO student_data (student_no, cname) VALUES ('S003', '陳一')"};
    QTest::newRow("a delete") << QStringList{"DELETE FROM course WHERE sub_no = 'C002'"};
    QTest::newRow("a registration delete") << QStringList{"DELETE FROM select_father WHERE register_no = 'R001'"};
    QTest::newRow("a registration added")
        << QStringList{"INSERT INTO select_father (register_no, student_no, register_date) VALUES ('R002', 'S002', 'd')",
                       "INSERT INTO select_son (register_no, sub_no) VALUES ('R002', 'C001')"};
    QTest::newRow("a renumbering carried to the registrations")
        << QStringList{"UPDATE student_data SET student_no = 'S101' WHERE student_no = 'S001'"};
    QTest::newRow("a registration renumbered with its courses")
        << QStringList{"UPDATE select_father SET register_no = 'R009' WHERE register_no = 'R001'"};
}

void TestHistory::undoPutsRowsBack()
{
    QFETCH(QStringList, statements);
    TestDb db;
    fillSmallSchool(db);
    const QList<QVariantList> before = allRows(db);
    const std::shared_ptr<Database> connection = clerk(db);
    const qint64 last = lastChangeId(*connection);
    save(*connection, statements);
    QVERIFY(allRows(db) != before);
    const qint64 group = changesAfter(*connection, last).first().group;

    store::undoChange(*connection, group);
    QCOMPARE(allRows(db), before);
    // The undo is a change of its own, and can itself be undone.
    const qint64 undo = latestGroup(*connection);
    QVERIFY(undo > group);
    const QList<QVariantList> undone = allRows(db);
    store::undoChange(*connection, undo);
    QVERIFY(allRows(db) != undone);
    store::undoChange(*connection, latestGroup(*connection));
    QCOMPARE(allRows(db), before);
}

// An editor that read the row before the undo may not write over what the undo put back.
void TestHistory::undoneUpdateIsAChangeToAnEditor()
{
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    connection->Execute("UPDATE student_data SET cname = '改' WHERE id = 1");
    const qint64 version = db.scalar("SELECT row_version FROM student_data WHERE id = 1").toLongLong();
    store::undoChange(*connection, latestGroup(*connection));
    QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE id = 1").toString(), QString("王小明"));
    QCOMPARE(db.scalar("SELECT row_version FROM student_data WHERE id = 1").toLongLong(), version + 1);
}

void TestHistory::undoIsRefusedAfterAnotherChange()
{
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> connection = clerk(db);
    connection->Execute("DELETE FROM select_father WHERE register_no = 'R001'");
    const qint64 deleted = latestGroup(*connection);
    connection->Execute("UPDATE student_data SET cname = '改' WHERE student_no = 'S001'");
    const qint64 renamed = lastChangeId(*connection);
    connection->Execute("UPDATE student_data SET cname = '再改' WHERE student_no = 'S001'");
    // A new registration under the deleted one's number.
    connection->Execute("INSERT INTO select_father (register_no, student_no) VALUES ('R001', 'S002')");
    // A new course under a deleted one's number, as a row of its own (a new id on
    // both engines, so the id alone does not show it).
    connection->Execute("DELETE FROM course WHERE sub_no = 'C001'");
    const qint64 dropped = latestGroup(*connection);
    connection->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', '數學', '1')");
    const QList<QVariantList> rows = allRows(db);
    const qint64 last = lastChangeId(*connection);

    const StoreError changed = storeFailure([&] { store::undoChange(*connection, renamed); });
    QCOMPARE(changed.kind(), StoreError::Kind::Conflict);
    QVERIFY2(changed.description().contains("student_data S001 was changed since, by " + who(*connection)),
             qPrintable(changed.description()));
    const StoreError taken = storeFailure([&] { store::undoChange(*connection, deleted); });
    QCOMPARE(taken.kind(), StoreError::Kind::Conflict);
    QVERIFY2(taken.description().contains("select_father R001 was changed since, by " + who(*connection)),
             qPrintable(taken.description()));
    const StoreError reused = storeFailure([&] { store::undoChange(*connection, dropped); });
    QCOMPARE(reused.kind(), StoreError::Kind::Conflict);
    QVERIFY2(reused.description().contains("course C001 was changed since, by " + who(*connection)),
             qPrintable(reused.description()));
    QCOMPARE(allRows(db), rows);
    QCOMPARE(lastChangeId(*connection), last);
}

// Two clerks at once: the first one's change, changed again by the second, stays as
// the second left it; the message names the second clerk, whom the history names
// (on a server, their role).
void TestHistory::undoIsRefusedAfterAnotherClerksChange()
{
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> first = clerk(db);
    const std::shared_ptr<Database> second = otherClerk(db);
    first->Execute("UPDATE course SET sub_name = '國語' WHERE sub_no = 'C001'");
    const qint64 renamed = latestGroup(*first);
    save(*second, {"UPDATE course SET sub_name = '國學', credit = '4' WHERE sub_no = 'C001'",
                   "INSERT INTO course (sub_no, sub_name, credit) VALUES ('C003', '數學', '1')"});
    const QList<Change> theirs = changesAfter(*first, renamed);
    QCOMPARE(theirs.size(), 2);
    for (const Change &change : theirs)
        QCOMPARE(change.who, who(*second));
    const QList<QVariantList> rows = allRows(db);

    const StoreError refused = storeFailure([&] { store::undoChange(*first, renamed); });
    QCOMPARE(refused.kind(), StoreError::Kind::Conflict);
    QVERIFY2(refused.description().contains("course C001 was changed since, by " + who(*second)),
             qPrintable(refused.description()));
    QCOMPARE(allRows(db), rows);

    // The second clerk's own change is theirs to undo, and is undone whole.
    store::undoChange(*second, theirs.first().group);
    QCOMPARE(db.read("SELECT sub_name, credit FROM course WHERE sub_no = 'C001'"),
             (QList<QVariantList>{{"國語", "3"}}));
    QCOMPARE(db.scalar("SELECT count(*) FROM course").toInt(), 2);
}

// What a login may do is the server's answer for the session, and the store itself
// refuses a clerk's undo of another login's change, whatever a window offers.
void TestHistory::anotherLoginsChangeIsUndoneByAHeadOnly()
{
    if (!TestDb::onServer())
        QSKIP("roles are a server's");
    const OfficeDb office("undo_roles");
    const struct {
        QString uri;
        store::Access access;
    } logins[] = {
        {office.uri(), store::Access::Owner},
        {office.grantedLogin("head_chen", store::Access::Head), store::Access::Head},
        {office.grantedLogin("clerk_zhao", store::Access::Clerk), store::Access::Clerk},
        {office.grantedLogin("reader_lin", store::Access::Reader), store::Access::Reader},
    };
    for (const auto &login : logins) {
        store::Session session;
        session.open(login.uri);
        QCOMPARE(int(session.access()), int(login.access));
    }
    const std::shared_ptr<Database> owner = Database::OpenDatabase(logins[0].uri);
    const std::shared_ptr<Database> head = Database::OpenDatabase(logins[1].uri);
    const std::shared_ptr<Database> clerk = Database::OpenDatabase(logins[2].uri);
    const std::shared_ptr<Database> reader = Database::OpenDatabase(logins[3].uri);
    const QString insert = "INSERT INTO course (sub_no, sub_name, credit) VALUES ('%1', '數學', '1')";
    owner->Execute(insert.arg("C001"));
    const qint64 owners = latestGroup(*owner);
    const StoreError refused = storeFailure([&] { store::undoChange(*clerk, owners); });
    QVERIFY2(refused.description().contains("only a head of the office"), qPrintable(refused.description()));
    QVERIFY2(storeFailure([&] { reader->Execute(insert.arg("C002")); }).description().contains("permission denied"),
             "a reader wrote");
    clerk->Execute(insert.arg("C002"));
    store::undoChange(*clerk, latestGroup(*clerk));
    store::undoChange(*head, owners);
    QCOMPARE(latestGroup(*owner) > owners, true);
    store::Statement left = owner->Read("SELECT count(*) FROM course");
    QVERIFY(left.next());
    QCOMPARE(left.integer(0), 0);
}

void TestHistory::undoRefusesAForgedChange_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("oldValues");
    QTest::newRow("a table not ours") << "payroll" << "delete" << R"({"amount":"9999"})";
    QTest::newRow("a column not ours") << "student_data" << "update" << R"({"salary":"9999"})";
}

// A row put into the history by anything but the program (on a file, any program;
// on a server, a database written before its history was kept from the clerks)
// names where an undo writes: one naming a table or column of another is refused,
// and nothing is written.
void TestHistory::undoRefusesAForgedChange()
{
    QFETCH(QString, table);
    QFETCH(QString, action);
    QFETCH(QString, oldValues);
    TestDb db;
    fillSmallSchool(db);
    db.exec("CREATE TABLE payroll (id integer, amount text)");
    db.exec("ALTER TABLE student_data ADD COLUMN salary text");
    db.exec("INSERT INTO change_log (id, change_group, changed_by, table_name, row_key, row_id, action, old_values,"
            " new_values) VALUES (1000, 1000, 'office', ?, 'S001', 1, ?, ?, '{}')",
            {table, action, oldValues});
    const std::shared_ptr<Database> connection = clerk(db);

    const StoreError refused = storeFailure([&] { store::undoChange(*connection, 1000); });
    QCOMPARE(refused.description(),
             QString("Change 1000 cannot be undone: its history names a table or column that is not this program's."));
    QCOMPARE(db.scalar("SELECT count(*) FROM payroll").toInt(), 0);
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data WHERE salary IS NOT NULL").toInt(), 0);
    QCOMPARE(lastChangeId(*connection), 1000);
}

void TestHistory::aClerkCannotWriteTheHistory_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("rewrite") << "UPDATE change_log SET changed_by = 'office'";
    QTest::newRow("forge") << "INSERT INTO change_log (change_group, changed_by, table_name, row_id, action)"
                              " VALUES (1, 'office', 'course', 1, 'delete')";
    QTest::newRow("erase") << "DELETE FROM change_log";
    QTest::newRow("empty") << "TRUNCATE change_log";
    QTest::newRow("renumber") << "SELECT setval('change_log_id_seq', 1)";
}

// A clerk's login on a database whose office granted every table and sequence, the
// history's among them, as its set-up once advised: after the upgrade the clerk
// reads the history and writes none of it.
void TestHistory::aClerkCannotWriteTheHistory()
{
    SERVER_ONLY();
    QFETCH(QString, statement);
    TestDb db;
    fillSmallSchool(db);
    const QString wang = db.clerkLogin("clerk_wang");
    db.exec("GRANT ALL ON ALL TABLES IN SCHEMA school TO clerk_wang");
    db.exec("GRANT ALL ON ALL SEQUENCES IN SCHEMA school TO clerk_wang");
    store::upgrade(*clerk(db));
    const QList<QVariantList> history = db.read("SELECT * FROM change_log ORDER BY id");

    const std::shared_ptr<Database> connection = Database::OpenDatabase(wang);
    const StoreError refused = storeFailure([&] { connection->Execute(statement); });
    QVERIFY2(refused.description().startsWith("permission denied"), qPrintable(refused.description()));
    QCOMPARE(db.read("SELECT * FROM change_log ORDER BY id"), history);
    QCOMPARE(store::readChanges(*connection, {}).size(), history.size());
}

void TestHistory::aClerkCannotSwitchTheHistoryOff_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("uriOptions");
    QTest::addColumn<bool>("history");
    QTest::newRow("SET") << "SET school.history = off" << QString() << true;
    QTest::newRow("connection options") << QString() << "&options=-c%20school.history%3Doff" << true;
    QTest::newRow("opened without history") << QString() << QString() << false;
}

// Only the database's owner writes without the history (the demo's bulk fill): a
// clerk's login that asks for none, whichever way, is logged all the same.
void TestHistory::aClerkCannotSwitchTheHistoryOff()
{
    SERVER_ONLY();
    QFETCH(QString, setting);
    QFETCH(QString, uriOptions);
    QFETCH(bool, history);
    TestDb db;
    fillSmallSchool(db);
    Database::OpenOptions options;
    options.history = history;
    const std::shared_ptr<Database> chen = Database::Open(db.clerkLogin("clerk_chen") + uriOptions, options);
    if (!setting.isEmpty())
        chen->Execute(setting);
    const qint64 before = lastChangeId(*chen);
    save(*chen, {"UPDATE student_data SET class = '丙' WHERE student_no = 'S002'"});
    const QList<Change> after = changesAfter(*chen, before);
    QCOMPARE(after.size(), 1);
    QCOMPARE(after.first().who, QString("clerk_chen"));
}

// The history's functions run as the owner: a clerk's temporary table and sequence
// of the history's names are never written in its stead.
void TestHistory::aClerkCannotDivertTheHistory()
{
    SERVER_ONLY();
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> chen = Database::OpenDatabase(db.clerkLogin("clerk_chen"));
    const qint64 before = lastChangeId(*chen);
    chen->Execute("CREATE TEMP SEQUENCE change_log_id_seq");
    chen->Execute("CREATE TEMP TABLE change_log (id bigint, change_group bigint, change_xact xid8,"
                  " changed_at text DEFAULT '', changed_by text, table_name text, row_key text, row_id bigint,"
                  " action text, old_values text, new_values text)");
    save(*chen, {"UPDATE student_data SET class = '丙' WHERE student_no = 'S002'"});
    QCOMPARE(db.read("SELECT changed_by, row_key FROM school.change_log WHERE id > ?", {before}),
             (QList<QVariantList>{{"clerk_chen", "S002"}}));
}

// A change is what one transaction wrote, whatever a session says: a clerk's save
// is a change of its own, and undoing someone else's leaves it alone.
void TestHistory::aClerkCannotJoinAnotherChange()
{
    SERVER_ONLY();
    TestDb db;
    fillSmallSchool(db);
    const std::shared_ptr<Database> owner = clerk(db);
    owner->Execute("UPDATE course SET credit = '4' WHERE sub_no = 'C001'");
    const qint64 theirs = latestGroup(*owner);
    const std::shared_ptr<Database> chen = Database::OpenDatabase(db.clerkLogin("clerk_chen"));
    chen->Execute(QString("SET school.change_group = '%1'").arg(theirs));
    save(*chen, {"UPDATE student_data SET class = '丁' WHERE student_no = 'S001'",
                 "UPDATE student_data SET class = '丙' WHERE student_no = 'S002'"});
    const QList<Change> mine = changesAfter(*chen, theirs);
    QCOMPARE(mine.size(), 2);
    QCOMPARE(mine.first().group, mine.first().id);
    QCOMPARE(mine.last().group, mine.first().id);

    store::undoChange(*owner, theirs);
    QCOMPARE(db.read("SELECT credit FROM course WHERE sub_no = 'C001'"), (QList<QVariantList>{{"3"}}));
    QCOMPARE(db.read("SELECT class FROM student_data ORDER BY id"), (QList<QVariantList>{{"丁"}, {"丙"}}));
}

void TestHistory::aDatabaseOpenToEveryRoleIsRefused_data()
{
    QTest::addColumn<bool>("init");
    QTest::addColumn<QString>("schema");
    QTest::newRow("init, public") << true << "public";
    QTest::newRow("upgrade, public") << false << "public";
    QTest::newRow("upgrade, school") << false << "school";
}

// A database carried over from an older server by pg_upgrade still lets every role
// create in public: init and upgrade refuse it and name the fix.
void TestHistory::aDatabaseOpenToEveryRoleIsRefused()
{
    SERVER_ONLY();
    QFETCH(bool, init);
    QFETCH(QString, schema);
    TestDb db;
    if (init)
        db.exec("DROP SCHEMA school CASCADE");
    db.exec(QString("GRANT CREATE ON SCHEMA %1 TO PUBLIC").arg(schema));
    Database::OpenOptions unchecked;
    unchecked.checkTables = false;
    const std::shared_ptr<Database> owner = Database::Open(db.path(), unchecked);

    const StoreError refused = storeFailure([&] {
        if (init)
            store::createSchema(*owner);
        else
            store::upgrade(*owner);
    });
    QVERIFY2(refused.description().contains(QString("run REVOKE CREATE ON SCHEMA %1 FROM PUBLIC").arg(schema)),
             qPrintable(refused.description()));
    QCOMPARE(db.scalar("SELECT count(*) FROM pg_namespace WHERE nspname = 'school'").toInt(), init ? 0 : 1);
}

// Where every role may create in public after init, a clerk's function of a name
// the history's functions use is not run by them as the owner.
void TestHistory::aClerksFunctionIsNotRunAsTheOwner()
{
    SERVER_ONLY();
    TestDb db;
    fillSmallSchool(db);
    db.exec("GRANT CREATE ON SCHEMA public TO PUBLIC");
    const std::shared_ptr<Database> chen = Database::OpenDatabase(db.clerkLogin("clerk_chen"));
    chen->Execute("CREATE FUNCTION public.to_json(text) RETURNS json LANGUAGE plpgsql AS $$ BEGIN"
                  " EXECUTE pg_catalog.format('GRANT ALL ON school.change_log TO %I', session_user);"
                  " RETURN pg_catalog.to_json($1); END $$");
    const qint64 before = lastChangeId(*chen);
    save(*chen, {"UPDATE student_data SET cname = '李小同' WHERE student_no = 'S002'"});
    QCOMPARE(changesAfter(*chen, before).size(), 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM school.change_log"
                       " WHERE has_table_privilege('clerk_chen', 'school.change_log', 'UPDATE')").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
