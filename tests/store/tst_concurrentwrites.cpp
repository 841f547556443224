// Two clerks on one database: each a connection of its own, as two PCs have. What
// is stored is read back through a fresh connection of the fixture.
#include "database.h"
#include "engine.h"
#include "query.h"
#include "recordset.h"
#include "schema.h"
#include "testdb.h"
#include "upgrade.h"

#include <QtTest>
#include <functional>
#include <optional>

using store::Database;
using store::Recordset;
using store::StoreError;
using Kind = StoreError::Kind;

namespace {

// The kind of the StoreError `action` throws, or none.
std::optional<Kind> refusal(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &e) {
        return e.kind();
    }
    return std::nullopt;
}

// One clerk: a connection and a record set over `query`, writing each change in a
// transaction of its own as the editors do.
class Clerk {
public:
    Clerk(const TestDb &fixture, const store::Query &query)
        : db(Database::OpenDatabase(fixture.path())), rs(db->OpenRecordset(query))
    {
    }
    void set(const QString &column, const QString &value)
    {
        store::Transaction transaction(*db);
        rs->Edit();
        rs->SetField(column, value);
        rs->Update();
        transaction.commit();
    }
    void remove()
    {
        store::Transaction transaction(*db);
        rs->Delete();
        transaction.commit();
    }
    // Update ("update") or Delete ("delete") of the current row.
    void write(const QString &action, const QString &cname)
    {
        if (action == "update")
            set("cname", cname);
        else
            remove();
    }

    std::shared_ptr<Database> db;
    std::shared_ptr<Recordset> rs;
};

QList<QVariantList> students(const TestDb &fixture)
{
    return fixture.read("SELECT student_no, cname FROM student_data ORDER BY student_no");
}

// How many writes the change history holds.
int changesLogged(const TestDb &fixture)
{
    return fixture.scalar("SELECT count(*) FROM change_log").toInt();
}

} // namespace

class TestConcurrentWrites : public QObject {
    Q_OBJECT

private slots:
    void secondWriteOfARowIsRefused_data();
    void secondWriteOfARowIsRefused();
    void anotherProgramsWriteIsRefused_data();
    void anotherProgramsWriteIsRefused();
    void everyUpdateMovesTheVersionOnce_data();
    void everyUpdateMovesTheVersionOnce();
    void ownWritesAndOtherRowsAreNotRefused();
    void rolledBackWriteLeavesTheRowAsStored_data();
    void rolledBackWriteLeavesTheRowAsStored();
    void versionIsTheBaseTablesOwn();
    void registrationSavedWholeOrNotAtAll();
    void lockHeldPastTheWait();
    void olderDatabaseWorksWithoutVersions();
    void upgradeAddsVersionsOnce_data();
    void upgradeAddsVersionsOnce();
    void upgradeAddsTheTriggersOnce_data();
    void upgradeAddsTheTriggersOnce();
};

void TestConcurrentWrites::secondWriteOfARowIsRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("update after update") << "update" << "update";
    QTest::newRow("delete after update") << "update" << "delete";
    QTest::newRow("update after delete") << "delete" << "update";
    QTest::newRow("delete after delete") << "delete" << "delete";
}

// Both clerks read S1; the first writes it. The second's write is refused with
// Conflict and writes nothing; its set then shows the row as stored (or stands where
// it was, the row gone, and moves on to the next), and a write from there is checked
// against the version it now holds.
void TestConcurrentWrites::secondWriteOfARowIsRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addStudent("S2", "two");
    Clerk a(fixture, store::statements::students());
    Clerk b(fixture, store::statements::students());

    a.write(first, "A's");
    const QList<QVariantList> afterFirst = students(fixture);
    QCOMPARE(refusal([&] { b.write(second, "B's"); }), std::optional<Kind>(Kind::Conflict));
    QCOMPARE(students(fixture), afterFirst);
    QVERIFY(!b.db->inTransaction());

    if (first == "delete") {
        QVERIFY(b.rs->CurrentDeleted());
        b.rs->MoveNext();
        QCOMPARE(b.rs->Fields("student_no").toString(), QStringLiteral("S2"));
        QCOMPARE(b.rs->AbsolutePosition(), 0);
        return;
    }
    QVERIFY(!b.rs->CurrentDeleted());
    QCOMPARE(b.rs->Fields("cname").toString(), QStringLiteral("A's"));
    b.write(second, "B's");
    QCOMPARE(students(fixture), second == "update"
                                    ? (QList<QVariantList>{{"S1", "B's"}, {"S2", "two"}})
                                    : (QList<QVariantList>{{"S2", "two"}}));
}

void TestConcurrentWrites::anotherProgramsWriteIsRefused_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("action");
    const QString plain = "UPDATE student_data SET cname = 'elsewhere' WHERE student_no = 'S1'";
    const QString setBack = "UPDATE student_data SET cname = 'elsewhere', row_version = row_version"
                            " WHERE student_no = 'S1'";
    QTest::newRow("update after a plain update") << plain << "update";
    QTest::newRow("delete after a plain update") << plain << "delete";
    QTest::newRow("update after an update putting the version back") << setBack << "update";
    QTest::newRow("delete after an update putting the version back") << setBack << "delete";
}

// A clerk reads S1; another program (the sqlite3 shell, psql) then changes it without
// a thought for the row version. The clerk's write is refused as another clerk's
// would be, and a write from the row as now stored goes through.
void TestConcurrentWrites::anotherProgramsWriteIsRefused()
{
    QFETCH(QString, statement);
    QFETCH(QString, action);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addStudent("S2", "two");
    Clerk clerk(fixture, store::statements::students());

    fixture.anotherProgramWrites(statement);
    const QList<QVariantList> changed{{"S1", "elsewhere"}, {"S2", "two"}};
    QCOMPARE(refusal([&] { clerk.write(action, "clerk's"); }), std::optional<Kind>(Kind::Conflict));
    QCOMPARE(students(fixture), changed);
    QVERIFY(!clerk.db->inTransaction());
    QCOMPARE(clerk.rs->Fields("cname").toString(), QStringLiteral("elsewhere"));

    clerk.write(action, "clerk's");
    QCOMPARE(students(fixture), action == "update" ? (QList<QVariantList>{{"S1", "clerk's"}, {"S2", "two"}})
                                                   : (QList<QVariantList>{{"S2", "two"}}));
}

void TestConcurrentWrites::everyUpdateMovesTheVersionOnce_data()
{
    QTest::addColumn<QString>("statement");   // empty: a clerk's save through a record set
    QTest::addColumn<int>("logged");
    QTest::newRow("clerk's save") << QString() << 1;
    QTest::newRow("plain update") << "UPDATE student_data SET cname = 'plain'" << 1;
    QTest::newRow("update putting the version back") << "UPDATE student_data SET cname = 'plain', row_version = 0"
                                                     << 1;
    QTest::newRow("update changing nothing") << "UPDATE student_data SET cname = cname" << 0;
}

// Whoever updates a row moves its version by one, not more: a clerk's save is not
// taken for someone else's change afterwards. The change history records a write
// once, and no write that changed only the version.
void TestConcurrentWrites::everyUpdateMovesTheVersionOnce()
{
    QFETCH(QString, statement);
    QFETCH(int, logged);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    Clerk clerk(fixture, store::statements::students());
    const int before = changesLogged(fixture);

    if (statement.isEmpty())
        clerk.set("cname", "clerk's");
    else
        clerk.db->Execute(statement);
    QCOMPARE(fixture.scalar("SELECT row_version FROM student_data").toInt(), 1);
    QCOMPARE(changesLogged(fixture) - before, logged);
    if (statement.isEmpty()) {
        clerk.set("cname", "clerk's again");
        QCOMPARE(fixture.scalar("SELECT row_version FROM student_data").toInt(), 2);
    }
}

// A clerk's own writes carry the row's new version, however the set moves between
// them; another clerk's write of another row refuses nothing.
void TestConcurrentWrites::ownWritesAndOtherRowsAreNotRefused()
{
    TestDb fixture;
    for (int i = 1; i <= 100; ++i)
        fixture.addStudent(QString("S%1").arg(i, 3, 10, QLatin1Char('0')), "name");
    Clerk a(fixture, store::statements::students());
    a.set("cname", "first");
    a.set("cname", "second");
    Clerk b(fixture, store::statements::students());
    // Far enough to drop the first rows' windows and read them again.
    a.rs->MoveLast();
    b.set("cname", "B's");   // S001, current in b
    a.rs->MovePrevious();
    a.set("cname", "A's S099");
    a.rs->MoveFirst();
    QCOMPARE(a.rs->Fields("cname").toString(), QStringLiteral("B's"));
    a.set("class", "A's class");

    QCOMPARE(fixture.read("SELECT cname, class, row_version FROM student_data WHERE student_no = 'S001'"),
             (QList<QVariantList>{{"B's", "A's class", 4}}));
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data WHERE student_no = 'S099'").toString(),
             QStringLiteral("A's S099"));
}

void TestConcurrentWrites::rolledBackWriteLeavesTheRowAsStored_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("update") << "update";
    QTest::newRow("delete") << "delete";
}

// A write whose transaction rolls back (a later step of the same save refused) leaves
// the set showing the row as stored, with the version stored: the next write of it
// is not taken for someone else's change.
void TestConcurrentWrites::rolledBackWriteLeavesTheRowAsStored()
{
    QFETCH(QString, action);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addStudent("S2", "two");
    Clerk a(fixture, store::statements::students());
    {
        store::Transaction transaction(*a.db);
        if (action == "update") {
            a.rs->Edit();
            a.rs->SetField("cname", "rolled back");
            a.rs->Update();
        } else {
            a.rs->Delete();
        }
    }
    QVERIFY(!a.rs->CurrentDeleted());
    QCOMPARE(a.rs->Fields("cname").toString(), QStringLiteral("one"));
    QCOMPARE(a.rs->RecordCount(), 2);
    a.set("cname", "A's");
    QCOMPARE(students(fixture), (QList<QVariantList>{{"S1", "A's"}, {"S2", "two"}}));
}

// A registration header's set joins the student's row: only the header's own
// version counts, so a change to the student refuses nothing, a change to the
// header does.
void TestConcurrentWrites::versionIsTheBaseTablesOwn()
{
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addRegistration("R1", "S1", "2001/03/01");
    Clerk a(fixture, store::statements::registrationHeaders());
    Clerk student(fixture, store::statements::students());
    Clerk header(fixture, store::statements::registrationHeaders());

    student.set("cname", "renamed");
    a.set("register_date", "2001/03/02");
    header.rs->Requery();
    header.set("register_date", "2001/03/03");
    QCOMPARE(refusal([&] { a.set("register_date", "2001/03/04"); }), std::optional<Kind>(Kind::Conflict));
    QCOMPARE(fixture.scalar("SELECT register_date FROM select_father").toString(), QStringLiteral("2001/03/03"));
}

// Two clerks add the same register number: the second is refused as a duplicate and
// none of its rows is stored. A registration whose last selection is refused is not
// stored either.
void TestConcurrentWrites::registrationSavedWholeOrNotAtAll()
{
    TestDb fixture;
    fixture.addStudent("S1", "one");
    for (const char *course : {"0001", "0002", "0003"})
        fixture.addCourse(course, QString("c") + course, "2");
    const auto save = [](Clerk &clerk, const QString &registerNo, const QStringList &courses) {
        const std::shared_ptr<Recordset> selections =
            clerk.db->OpenRecordset(store::statements::selectionsOf(registerNo));
        store::Transaction transaction(*clerk.db);
        clerk.rs->AddNew();
        clerk.rs->SetField("register_no", registerNo);
        clerk.rs->SetField("student_no", "S1");
        clerk.rs->Update();
        for (const QString &course : courses) {
            selections->AddNew();
            selections->SetField("register_no", registerNo);
            selections->SetField("sub_no", course);
            selections->Update();
        }
        transaction.commit();
    };
    Clerk a(fixture, store::statements::registrationHeaders());
    Clerk b(fixture, store::statements::registrationHeaders());

    save(a, "R1", {"0001", "0002"});
    QCOMPARE(refusal([&] { save(b, "R1", {"0003"}); }), std::optional<Kind>(Kind::Duplicate));
    QCOMPARE(refusal([&] { save(b, "R2", {"0003", "0003"}); }), std::optional<Kind>(Kind::Duplicate));
    QCOMPARE(fixture.read("SELECT register_no, student_no FROM select_father"),
             (QList<QVariantList>{{"R1", "S1"}}));
    QCOMPARE(fixture.read("SELECT register_no, sub_no FROM select_son ORDER BY sub_no"),
             (QList<QVariantList>{{"R1", "0001"}, {"R1", "0002"}}));
    save(b, "R2", {"0003"});
    QCOMPARE(fixture.scalar("SELECT count(*) FROM select_son WHERE register_no = 'R2'").toInt(), 1);
}

// One clerk's write transaction holds the row past the other's wait: the other's
// write ends with the engine's message (Locked), nothing written and its set still
// usable; once the lock is released the same write goes through.
void TestConcurrentWrites::lockHeldPastTheWait()
{
    TestDb fixture;
    fixture.addStudent("S1", "one");
    Clerk a(fixture, store::statements::students());
    const std::shared_ptr<Database> holder = Database::OpenDatabase(fixture.path());

    holder->BeginTrans();
    holder->Execute("UPDATE student_data SET cname = ? WHERE student_no = ?", {"held", "S1"});
    try {
        a.set("cname", "A's");
        QFAIL("the write must wait, then be refused");
    } catch (const StoreError &e) {
        QCOMPARE(e.kind(), Kind::Locked);
        QVERIFY(!e.description().isEmpty());
    }
    QVERIFY(!a.db->inTransaction());
    a.rs->Requery();
    QCOMPARE(a.rs->Fields("cname").toString(), QStringLiteral("one"));
    holder->Rollback();

    a.set("cname", "A's");
    QCOMPARE(students(fixture), (QList<QVariantList>{{"S1", "A's"}}));
}

// A database made before the row versions opens and is written as before; a row
// another clerk deleted is still refused, as nothing can be written to it.
void TestConcurrentWrites::olderDatabaseWorksWithoutVersions()
{
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addStudent("S2", "two");
    fixture.dropRowVersions(store::requiredTables());
    Clerk a(fixture, store::statements::students());
    Clerk b(fixture, store::statements::students());
    QVERIFY(!a.db->hasRowVersions());

    a.set("cname", "A's");
    b.set("class", "B's");   // read before A's write: without versions it is not refused
    a.rs->MoveNext();
    b.rs->MoveNext();
    b.remove();
    QCOMPARE(refusal([&] { a.set("cname", "gone"); }), std::optional<Kind>(Kind::Conflict));
    QVERIFY(a.rs->CurrentDeleted());
    QCOMPARE(fixture.read("SELECT student_no, cname, class FROM student_data"),
             (QList<QVariantList>{{"S1", "A's", "B's"}}));
}

void TestConcurrentWrites::upgradeAddsVersionsOnce_data()
{
    QTest::addColumn<QStringList>("lacking");
    QTest::newRow("every table") << store::requiredTables();
    QTest::newRow("one table") << QStringList{"select_son"};
}

// The upgrade adds the missing row versions after `id`, keeps every row, and the
// writes check them from the next opening on; run again, it does nothing.
void TestConcurrentWrites::upgradeAddsVersionsOnce()
{
    QFETCH(QStringList, lacking);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.addCourse("0001", "c", "2");
    fixture.addRegistration("R1", "S1", "2001/03/01", {"0001"});
    fixture.dropRowVersions(lacking);
    const QList<QVariantList> selections = fixture.read("SELECT register_no, sub_no, id FROM select_son");

    {
        const std::shared_ptr<Database> db = Database::OpenDatabase(fixture.path());
        // The versions, then the triggers that move them.
        QCOMPARE(store::upgrade(*db).size(), 2);
        QVERIFY(db->hasRowVersions());
        for (const store::TableDef *table : store::allTables())
            QCOMPARE(db->tableColumns(table->name), table->storedColumnNames());
        QCOMPARE(store::upgrade(*db), QStringList());
    }
    QCOMPARE(fixture.read("SELECT register_no, sub_no, id FROM select_son"), selections);
    QCOMPARE(fixture.scalar("SELECT max(row_version) FROM select_son").toInt(), 0);

    Clerk a(fixture, store::statements::allSelections());
    Clerk b(fixture, store::statements::allSelections());
    a.set("sub_no", "0001");
    QCOMPARE(refusal([&] { b.remove(); }), std::optional<Kind>(Kind::Conflict));
}

void TestConcurrentWrites::upgradeAddsTheTriggersOnce_data()
{
    QTest::addColumn<QStringList>("lacking");
    QTest::newRow("every table") << store::requiredTables();
    QTest::newRow("one table") << QStringList{"student_data"};
}

// A database made with the row versions but before their triggers: the upgrade adds
// the triggers alone, and from then on another program's change of a row is refused
// to a clerk who read it before; run again, the upgrade does nothing.
void TestConcurrentWrites::upgradeAddsTheTriggersOnce()
{
    QFETCH(QStringList, lacking);
    TestDb fixture;
    fixture.addStudent("S1", "one");
    fixture.dropRowVersionTriggers(lacking);
    if (TestDb::onServer() && lacking == store::requiredTables())
        fixture.exec("DROP FUNCTION row_version_moved()");

    {
        const std::shared_ptr<Database> db = Database::OpenDatabase(fixture.path());
        QCOMPARE(store::upgrade(*db), QStringList{store::upgradeSteps().last().description});
        QCOMPARE(store::upgrade(*db), QStringList());
    }
    Clerk clerk(fixture, store::statements::students());
    fixture.anotherProgramWrites("UPDATE student_data SET cname = 'elsewhere'");
    QCOMPARE(refusal([&] { clerk.set("cname", "clerk's"); }), std::optional<Kind>(Kind::Conflict));
    QCOMPARE(students(fixture), (QList<QVariantList>{{"S1", "elsewhere"}}));
}

QTEST_GUILESS_MAIN(TestConcurrentWrites)
#include "tst_concurrentwrites.moc"
