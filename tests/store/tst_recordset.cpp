/*
 * Drives a Recordset through moves, writes, finds and requeries, and checks what it shows against
 * rows that the fixture reads from the same database by plain SQL. A test fills a TestDb of its
 * own, opens a set on one of the store's statements and then works only through the set's public
 * calls. The small tests pin down the rules for one call at a time. The large ones take their rows
 * and the expected order from makeSet or addNumberedStudents, with enough rows that a set has to
 * read them in several windows. The last test runs no set at all but asks the engine for the plans
 * of the reading statements.
 */
#include "database.h"
#include "query.h"
#include "recordset.h"
#include "seeker.h"
#include "statement.h"
#include "testdb.h"

#include <QtTest>

using store::Database;
using store::Recordset;
using store::StoreError;

namespace {

// Runs the action and tells whether it threw a StoreError. Another kind of exception is not caught
// and ends the test, so a true result stands for the store's own error. The description is filled
// only when the error was thrown.
template <typename Action>
bool throwsStoreError(Action action, QString *description = nullptr)
{
    try {
        action();
    } catch (const StoreError &e) {
        if (description)
            *description = e.description();
        return true;
    }
    return false;
}

// Students S001..Sn, inserted in reverse so that identity order differs from key order.
void addStudents(TestDb &fixture, int count)
{
    QStringList rows;
    QVariantList values;
    // With a count of 3 the rows go in as S003/name1, S002/name2, S001/name3. The name therefore
    // tells the order of insertion and the number the order of the key, which later tests rely on
    // when they expect name3 beside S001.
    for (int i = count; i >= 1; --i) {
        rows << "(?, ?)";
        values << QString("S%1").arg(i, 3, 10, QChar('0')) << QString("name%1").arg(count + 1 - i);
    }
    // A count of 0 must send nothing, since VALUES without a single row is not valid SQL.
    if (count > 0)
        fixture.exec("INSERT INTO student_data (student_no, cname) VALUES " + rows.join(", "), values);
}

QString studentNo(const Recordset &rs)
{
    return rs.Fields(0).toString();
}

// Two students, two courses, two registrations; the second student has no row, so
// their registration drops out of the headers' join.
void addRegistrations(TestDb &fixture)
{
    fixture.addStudent("A0800001", "Wang", "101");
    fixture.addCourse("0001", "Math", "3");
    fixture.addCourse("0002", "Art", "2");
    // The courses are given as 0002 before 0001, so a set that shows 0001 first has sorted them
    // and not just kept the order given here.
    fixture.addRegistration("200101010001", "A0800001", "2001/01/01", {"0002", "0001"});
    fixture.addRegistration("200101010002", "A0899999", "2001/01/02", {"0001"});
}


// Students S00001..Sn (five digits, so text order is number order), inserted in
// reverse so that identity order differs from key order.
void addNumberedStudents(TestDb &fixture, int count)
{
    // The first placeholder ends the recursion and the second turns the counter round: with a
    // count of 2500, i = 1 gives S02500 and i = 2500 gives S00001. Every seventh class is null and
    // the others are 0 to 12, so a set ordered by class has both ties and nulls.
    fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                 " INSERT INTO student_data (student_no, cname, class)"
                 " SELECT printf('S%05d', ? + 1 - i), 'name' || i,"
                 " CASE WHEN i % 7 = 0 THEN NULL ELSE printf('%d', i % 13) END FROM n",
                 {count, count});
}

// A row of a set as the tests see it: what tells it apart, and the value a find looks for.
struct SetRow {
    QString key;
    QVariant found;   // may be null: a find for null finds nothing
};

// One of the statements a record set is opened on, with enough rows to need many
// windows, and the rows the engine gives for it in the set's order (the order
// column, then the row identity).
struct SetCase {
    store::Query query;
    QString keyColumns;   // "a" or "a/b": the columns that tell a row apart
    QString findColumn;
    QList<SetRow> expected;
};

// Fills the fixture for the named set and reads the expected rows with SQL written out here, so
// the set under test is not checked against itself. A name other than the three tested for gets
// the selections.
SetCase makeSet(TestDb &fixture, const QString &name)
{
    SetCase set;
    if (name == QLatin1String("students") || name == QLatin1String("by class")) {
        addNumberedStudents(fixture, 2500);
        set.query = store::statements::students();
        set.keyColumns = "student_no";
        set.findColumn = "student_no";
        QString order = "student_no";
        if (name == QLatin1String("by class")) {
            // Not unique and partly null: ties go by identity, nulls first.
            set.query.orderBy = {"student_data", "class"};
            set.findColumn = "class";
            order = "class";
        }
        // The engines disagree on where nulls sort by default: SQLite puts them first, PostgreSQL
        // last in ascending order. NULLS FIRST states the order for both, and id settles the ties
        // between equal classes.
        for (const QVariantList &row : fixture.read("SELECT student_no, " + set.findColumn
                                                    + " FROM student_data ORDER BY " + order + " NULLS FIRST, id"))
            set.expected << SetRow{row[0].toString(), row[1]};
    } else if (name == QLatin1String("headers")) {
        addNumberedStudents(fixture, 300);
        // A student number beyond S00300 has no student: its registration drops out.
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500)"
                     " INSERT INTO select_father (register_no, student_no, register_date)"
                     " SELECT printf('2001%08d', (i * 7919) % 2500), printf('S%05d', i % 330 + 1), '2001/03/01' FROM n");
        // Since 7919 and 2500 share no factor, the 2500 register numbers are all different yet
        // inserted out of order: i = 1 gives 419, i = 2 gives 838. The students run from S00001 to
        // S00330 but only 300 exist, so 210 registrations drop out and 2290 rows are left.
        set.query = store::statements::registrationHeaders();
        set.keyColumns = "register_no";
        set.findColumn = "register_no";
        for (const QVariantList &row :
             fixture.read("SELECT f.register_no FROM select_father f INNER JOIN student_data d"
                          " ON f.student_no = d.student_no ORDER BY f.register_no, f.id"))
            set.expected << SetRow{row[0].toString(), row[0]};
    } else {
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
                     " INSERT INTO course (sub_no, sub_name, credit) SELECT printf('%04d', i), 'c' || i, '1' FROM n");
        // The student S1 has no row, which does no harm here: the selections statement joins
        // registrations and courses but not students.
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700)"
                     " INSERT INTO select_father (register_no, student_no) SELECT printf('2001%08d', i), 'S1' FROM n");
        // Courses 0041 to 0045 are not in the catalogue: their selections drop out.
        fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2800)"
                     " INSERT INTO select_son (register_no, sub_no)"
                     " SELECT printf('2001%08d', (i - 1) / 4 + 1), printf('%04d', (i * 11) % 45 + 1) FROM n");
        // Each registration gets four selections in a row, and as 11 and 45 share no factor their
        // courses differ, so no pair repeats. For i = 1 the pair is 200100000001 and 0012; for i =
        // 4 the course is 0045, which drops out. In all 312 of the 2800 rows drop out and 2488
        // remain, with many ties on the course number that only the identity can order.
        set.query = store::statements::allSelections();
        set.keyColumns = "register_no/sub_no";
        set.findColumn = "sub_no";
        for (const QVariantList &row : fixture.read(
                 "SELECT s.register_no || '/' || s.sub_no, s.sub_no FROM (select_son s INNER JOIN select_father f"
                 " ON s.register_no = f.register_no) INNER JOIN course c ON c.sub_no = s.sub_no ORDER BY s.sub_no, s.id"))
            set.expected << SetRow{row[0].toString(), row[1]};
    }
    return set;
}

// Joins the named fields with the same slash that separates the column names. For
// register_no/sub_no the result is such as 200100000001/0012, the form in which makeSet builds its
// keys in SQL.
QString rowKey(const Recordset &rs, const QString &keyColumns)
{
    QStringList parts;
    for (const QString &column : keyColumns.split('/'))
        parts << rs.Fields(column).toString();
    return parts.join('/');
}

QStringList keys(const QList<SetRow> &rows)
{
    QStringList list;
    for (const SetRow &row : rows)
        list << row.key;
    return list;
}

// A small fixed generator, so the walk is the same on every run.
class Steps {
public:
    // Gives a number from 0 to bound - 1; bound must be above zero, as it is the divisor. The
    // unsigned product wraps at 64 bits by definition. The low bits of such a generator repeat
    // after a short while, so the shift drops them before the remainder is taken. Each call moves
    // the state on, so adding or leaving out one call changes the rest of a walk.
    int below(int bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % quint64(bound));
    }

private:
    quint64 m_state = 2024;
};

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
    // Qt Test takes a slot whose name ends in _data as the table of the slot without the ending,
    // and runs that test once per row. The pairs must keep matching names.
    void moves_data();
    void moves();
    void batchesFollowTheSetsOrder();
    void writesAcrossBatches();
    void fieldsByPositionAndName();
    void addNewIsSeenAfterRequery();
    void unwrittenBufferIsDropped_data();
    void unwrittenBufferIsDropped();
    void editKeepsTheCurrentRow();
    void updateWritesOnlyTheColumnsSet_data();
    void updateWritesOnlyTheColumnsSet();
    void cancelUpdateRestoresStoredValues();
    void deleteThenMove_data();
    void deleteThenMove();
    void duplicateKeyKeepsTheBuffer();
    void writeOfRowDeletedUnderneath_data();
    void writeOfRowDeletedUnderneath();
    void findFirst_data();
    void findFirst();
    void headersJoinWritesOnlyItsFirstTable();
    void selectionsOfOneRegistration();

    void passesFollowTheEnginesOrder_data();
    void passesFollowTheEnginesOrder();
    void walkMatchesAModel_data();
    void walkMatchesAModel();
    void passMeetsChangesOfAnotherConnection_data();
    void passMeetsChangesOfAnotherConnection();
    void passGoesOnAcrossOtherWork();
    void savedRowIsFoundInItsPlace();
    void countsAndEmptiness();
    void readsGoThroughIndexes_data();
    void readsGoThroughIndexes();
};

void TestRecordset::moves_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("moves");   // F first, L last, N next, P previous
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<int>("position");

    // An empty set is before its first row and after its last at once, which is the one case here
    // with both flags true. The position is -1 whenever there is no current row.
    QTest::newRow("empty set on open") << 0 << "" << true << true << -1;
    QTest::newRow("empty set after moves") << 0 << "FLNP" << true << true << -1;
    QTest::newRow("one row on open") << 1 << "" << false << false << 0;
    QTest::newRow("one row, next") << 1 << "N" << false << true << -1;
    QTest::newRow("one row, previous") << 1 << "P" << true << false << -1;
    QTest::newRow("one row, next then last") << 1 << "NL" << false << false << 0;
    QTest::newRow("several, last") << 3 << "L" << false << false << 2;
    QTest::newRow("several, next twice") << 3 << "NN" << false << false << 2;
    QTest::newRow("several, past the end") << 3 << "NNN" << false << true << -1;
    QTest::newRow("several, past the end stays") << 3 << "NNNN" << false << true << -1;
    // L stands on position 2, N steps past the end and P comes back to position 2, not 1: the
    // place past the end counts as one step of its own.
    QTest::newRow("several, back from the end") << 3 << "LNP" << false << false << 2;
    QTest::newRow("several, before the start") << 3 << "P" << true << false << -1;
    QTest::newRow("several, back to first") << 3 << "PN" << false << false << 0;
    QTest::newRow("several, last then first") << 3 << "LF" << false << false << 0;
}

void TestRecordset::moves()
{
    QFETCH(int, rows);
    QFETCH(QString, moves);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    QFETCH(int, position);
    TestDb fixture;
    addStudents(fixture, rows);
    // The database pointer is not kept here, so the set has to go on working while only the set
    // itself is held by the test.
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    // The count is asked for before any move, so it must be right before the set has been walked
    // to its end, and asking must not disturb the current row.
    QCOMPARE(rs->RecordCount(), rows);
    for (const QChar move : moves) {
        switch (move.toLatin1()) {
        case 'F': rs->MoveFirst(); break;
        case 'L': rs->MoveLast(); break;
        case 'N': rs->MoveNext(); break;
        case 'P': rs->MovePrevious(); break;
        }
    }
    QCOMPARE(rs->BOF(), bof);
    QCOMPARE(rs->EOF_(), eof);
    QCOMPARE(rs->AbsolutePosition(), position);
    // Position 2 is student S003, because the keys have no gaps. With no current row, reading a
    // field has to throw and not hand back a null that looks like a stored one.
    if (position >= 0)
        QCOMPARE(studentNo(*rs), QString("S%1").arg(position + 1, 3, 10, QChar('0')));
    else
        QVERIFY(throwsStoreError([&] { rs->Fields(0); }));
}

void TestRecordset::batchesFollowTheSetsOrder()
{
    // More rows than one read by identity, in both directions.
    TestDb fixture;
    addStudents(fixture, 700);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    QStringList forward;
    for (; !rs->EOF_(); rs->MoveNext())
        forward << studentNo(*rs);
    QStringList backward;
    // The forward loop ended past the last row, and MoveLast has to bring the set back from there.
    // Prepending turns the backward pass into ascending order, so the two lists can be compared
    // directly.
    for (rs->MoveLast(); !rs->BOF(); rs->MovePrevious())
        backward.prepend(studentNo(*rs));
    QCOMPARE(forward.size(), 700);
    QCOMPARE(forward.first(), QString("S001"));
    QCOMPARE(forward.last(), QString("S700"));
    QVERIFY(std::is_sorted(forward.begin(), forward.end()));
    QCOMPARE(backward, forward);
}

void TestRecordset::writesAcrossBatches()
{
    // The course editor's save: Edit, Update and MoveNext over every row in one transaction.
    TestDb fixture;
    addStudents(fixture, 600);
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    {
        store::Transaction transaction(*db);
        // Only cname is changed, never the order column, so the rows keep their places while the
        // pass runs over them. Counting from 0 gives S001 the name edited 0, and in general each
        // student a number one below its own.
        for (int i = 0; !rs->EOF_(); rs->MoveNext(), ++i) {
            rs->Edit();
            rs->SetField("cname", QString("edited %1").arg(i));
            rs->Update();
            // Read back before the commit: after Update the set must show the new value from its
            // own row, even though the transaction is still open.
            QCOMPARE(rs->Fields("cname").toString(), QString("edited %1").arg(i));
        }
        transaction.commit();
    }
    rs->MoveFirst();
    for (int i = 0; i < 300; ++i)
        rs->MoveNext();
    // 300 moves from S001 lead to S301, which is deleted. The gap has no row to show, but moves
    // still start from it: back to S300, and from there on to S302, which carries edited 301.
    rs->Delete();
    rs->MovePrevious();
    QCOMPARE(studentNo(*rs), QString("S300"));
    rs->MoveNext();
    QCOMPARE(studentNo(*rs), QString("S302"));
    QCOMPARE(rs->Fields("cname").toString(), QString("edited 301"));
    QStringList backward;
    for (rs->MoveLast(); !rs->BOF(); rs->MovePrevious())
        backward.prepend(rs->Fields("cname").toString());
    QCOMPARE(backward.size(), 599);
    QCOMPARE(backward.at(0), QString("edited 0"));
    // With S301 gone, index 300 of the remaining 599 rows is S302. This also shows that the pass
    // back skips the deleted row and does not lose one of its neighbours.
    QCOMPARE(backward.at(300), QString("edited 301"));
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data WHERE cname LIKE 'edited %'").toInt(), 599);
}

void TestRecordset::fieldsByPositionAndName()
{
    TestDb fixture;
    fixture.insert("student_data", {"student_no", "cname", "sex", "guardian_tel"}, {"A0800001", "Wang", "1", "02-1234"});
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    // The identity column is kept out of the visible fields: it is neither counted nor named, and
    // asking for it by name throws further down. Positions run from 0 to 21, so 22 is the first
    // one out of range.
    QCOMPARE(rs->FieldCount(), 22);
    QCOMPARE(rs->FieldNames().first(), QString("student_no"));
    QCOMPARE(rs->FieldNames().last(), QString("guardian_tel"));
    QVERIFY(!rs->FieldNames().contains("id"));
    QCOMPARE(rs->Fields(4).toString(), QString("1"));
    // A name is matched without regard to case, and the table may be put before it. Both forms
    // lead to the same field as the position does.
    QCOMPARE(rs->Fields("CNAME").toString(), QString("Wang"));
    QCOMPARE(rs->Fields("student_data.guardian_tel"), rs->Fields(21));
    // A stored null comes back as a valid QVariant that is null. An invalid QVariant would also
    // report isNull, which is why both are tested.
    const QVariant null = rs->Fields("birthplace");
    QVERIFY(null.isValid() && null.isNull());
    QVERIFY(throwsStoreError([&] { rs->Fields(22); }));
    QVERIFY(throwsStoreError([&] { rs->Fields("id"); }));
    QVERIFY(throwsStoreError([&] { rs->SetField(0, "x"); }));   // no buffer open

    // An empty table still gives the field names, so they can't depend on a first row having been
    // read.
    auto courses = db->OpenRecordset(store::statements::courses());
    QCOMPARE(courses->FieldNames(), QStringList({"sub_no", "sub_name", "credit"}));
    QVERIFY(courses->BOF() && courses->EOF_());
}

void TestRecordset::addNewIsSeenAfterRequery()
{
    TestDb fixture;
    addStudents(fixture, 2);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->MoveNext();
    rs->AddNew();
    // From AddNew on, Fields reads the buffer of the new row and not the current row, so the
    // number is null here although the set stands on S002.
    QVERIFY(rs->Fields("student_no").isNull());
    rs->SetField(0, "S000");
    rs->SetField("cname", "first");
    QCOMPARE(rs->Fields(0).toString(), QString("S000"));
    rs->Update();
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(studentNo(*rs), QString("S002"));   // still where it was

    // Update stores the row but leaves the set's count and place alone. Only Requery takes it in,
    // and S000 sorts before S001, so it becomes the first row.
    rs->Requery();
    QCOMPARE(rs->RecordCount(), 3);
    QCOMPARE(rs->AbsolutePosition(), 0);
    QCOMPARE(studentNo(*rs), QString("S000"));
    const QList<QVariantList> stored =
        fixture.read("SELECT cname, birthplace FROM student_data WHERE student_no = 'S000'");
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][0].toString(), QString("first"));
    QVERIFY(stored[0][1].isNull());
}

void TestRecordset::unwrittenBufferIsDropped_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::newRow("second AddNew") << "addnew";
    QTest::newRow("move") << "move";
    QTest::newRow("Requery") << "requery";
    QTest::newRow("CancelUpdate") << "cancel";
}

void TestRecordset::unwrittenBufferIsDropped()
{
    QFETCH(QString, interruption);
    TestDb fixture;
    addStudents(fixture, 2);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->AddNew();
    rs->SetField(0, "S900");
    rs->SetField(1, "dropped");
    // A second AddNew starts a fresh buffer, and its Update must write only that one. The other
    // interruptions leave no buffer at all, so an Update after them has to throw.
    if (interruption == "addnew") {
        rs->AddNew();
        rs->SetField(0, "S901");
        rs->SetField(1, "kept");
        rs->Update();
    } else {
        if (interruption == "move")
            rs->MoveNext();
        else if (interruption == "requery")
            rs->Requery();
        else
            rs->CancelUpdate();
        QVERIFY(throwsStoreError([&] { rs->Update(); }));
    }
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data WHERE cname = 'dropped'").toInt(), 0);
    // The two students from the start remain in each case; only the row marked kept can make them
    // three.
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), interruption == "addnew" ? 3 : 2);
}

void TestRecordset::editKeepsTheCurrentRow()
{
    TestDb fixture;
    addStudents(fixture, 3);
    // Gives a column that the edit never touches a known value, so the last comparison can tell
    // whether Update left it as it was.
    fixture.exec("UPDATE student_data SET birthplace = 'Tainan'");
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->MoveNext();
    rs->Edit();
    QCOMPARE(rs->Fields(0).toString(), QString("S002"));   // the buffer holds the row
    rs->SetField(0, "S999");   // a new key sorts elsewhere; the row stays current
    rs->SetField("cname", "renamed");
    rs->Update();
    QCOMPARE(rs->AbsolutePosition(), 1);
    QCOMPARE(studentNo(*rs), QString("S999"));
    QCOMPARE(rs->Fields("cname").toString(), QString("renamed"));
    // S999 would sort after S003, so going on from the new key would end the set here. The next
    // row is S003 because the edited row holds its old place until a Requery.
    rs->MoveNext();
    QCOMPARE(studentNo(*rs), QString("S003"));
    // Only the columns that were set are written.
    QCOMPARE(fixture.read("SELECT student_no, cname, birthplace FROM student_data ORDER BY student_no"),
             QList<QVariantList>({{"S001", "name3", "Tainan"}, {"S003", "name1", "Tainan"},
                                  {"S999", "renamed", "Tainan"}}));
}

void TestRecordset::updateWritesOnlyTheColumnsSet_data()
{
    QTest::addColumn<QVariantMap>("set");
    QTest::newRow("one column") << QVariantMap{{"cname", "renamed"}};
    QTest::newRow("the key and another") << QVariantMap{{"student_no", "S100"}, {"birthplace", "Tainan"}};
    // S001 was inserted second of two and so already carries name2. Setting an equal value still
    // counts as setting it: the column must be named in the statement.
    QTest::newRow("set to the value stored") << QVariantMap{{"cname", "name2"}};
    QTest::newRow("set to null") << QVariantMap{{"class", QVariant()}};
    // An Update after an Edit without a SetField must pass without error and write no column.
    QTest::newRow("nothing set") << QVariantMap{};
}

// The columns an Edit's Update writes are exactly those set since Edit, whatever their
// values: a trigger on each column records the columns the statement names.
void TestRecordset::updateWritesOnlyTheColumnsSet()
{
    QFETCH(QVariantMap, set);
    TestDb fixture;
    addStudents(fixture, 2);
    std::shared_ptr<Database> db = Database::OpenDatabase(fixture.path());
    // The column names come from the set itself, so the triggers cover each field it can write.
    // That database is closed before the triggers are made, and the set under test is opened
    // afterwards.
    const QStringList columns = db->OpenRecordset(store::statements::students())->FieldNames();
    db->Close();
    fixture.exec("CREATE TABLE written (name TEXT)");
    for (const QString &column : columns)
        fixture.addTrigger("written_" + column, QString("AFTER UPDATE OF %1 ON student_data").arg(column),
                           QString("INSERT INTO written VALUES ('%1')").arg(column));

    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->Edit();
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        rs->SetField(it.key(), it.value());
    rs->Update();

    QStringList written;
    for (const QVariantList &row : fixture.read("SELECT name FROM written ORDER BY name"))
        written << row.first().toString();
    // A QVariantMap hands out its keys in ascending order and the query sorts by name, so both
    // lists line up. For the key and another column both read birthplace, student_no. The
    // comparison also fails on a column written twice or one written without being set.
    QCOMPARE(written, QStringList(set.keys()));
    // The other student is untouched.
    QCOMPARE(fixture.read("SELECT cname, birthplace IS NULL FROM student_data WHERE student_no = 'S002'"),
             QList<QVariantList>({{"name1", 1}}));
}

void TestRecordset::cancelUpdateRestoresStoredValues()
{
    TestDb fixture;
    addStudents(fixture, 1);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->Edit();
    rs->SetField(1, "changed");
    QCOMPARE(rs->Fields(1).toString(), QString("changed"));
    // The edited value was only in the buffer, so dropping the buffer is enough: the set shows the
    // stored value again, and the database never saw the other one.
    rs->CancelUpdate();
    QCOMPARE(rs->Fields(1).toString(), QString("name1"));
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data").toString(), QString("name1"));
}

void TestRecordset::deleteThenMove_data()
{
    QTest::addColumn<int>("rows");
    // Counts from 0, so 1 is the middle one of three rows. It is also the number of moves that
    // lead there from the first row.
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("expected");   // student shown, or "EOF"/"BOF"
    QTest::newRow("middle, next") << 3 << 1 << "N" << "S003";
    QTest::newRow("middle, previous") << 3 << 1 << "P" << "S001";
    QTest::newRow("first, next") << 3 << 0 << "N" << "S002";
    QTest::newRow("first, previous") << 3 << 0 << "P" << "BOF";
    QTest::newRow("last, next") << 3 << 2 << "N" << "EOF";
    QTest::newRow("last, previous") << 3 << 2 << "P" << "S002";
    QTest::newRow("only row, next") << 1 << 0 << "N" << "EOF";
}

void TestRecordset::deleteThenMove()
{
    QFETCH(int, rows);
    QFETCH(int, deleted);
    QFETCH(QString, move);
    QFETCH(QString, expected);
    TestDb fixture;
    addStudents(fixture, rows);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    for (int i = 0; i < deleted; ++i)
        rs->MoveNext();
    // The key has to be taken before the Delete, as there is no row to read it from afterwards.
    const QString gone = studentNo(*rs);
    rs->Delete();
    QCOMPARE(rs->RecordCount(), rows - 1);
    // Deleting lowers the count at once but leaves the set between rows. Until the next move there
    // is nothing to read and nothing to delete, so both calls throw.
    QVERIFY(throwsStoreError([&] { rs->Fields(0); }));
    QVERIFY(throwsStoreError([&] { rs->Delete(); }));
    move == "N" ? rs->MoveNext() : rs->MovePrevious();
    if (expected == "EOF")
        QVERIFY(rs->EOF_());
    else if (expected == "BOF")
        QVERIFY(rs->BOF());
    else
        QCOMPARE(studentNo(*rs), expected);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data WHERE student_no = ?", {gone}).toInt(), 0);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), rows - 1);
}

void TestRecordset::duplicateKeyKeepsTheBuffer()
{
    TestDb fixture;
    addStudents(fixture, 2);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->AddNew();
    rs->SetField(0, "S002");
    rs->SetField(1, "twin");
    QString description;
    // A failed Update must not use up the buffer. The user can then correct the key and call
    // Update again, without typing in the other fields once more, as the steps below do.
    QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    // The engines word the same failure differently, so byEngine is given a text for each: the
    // first is SQLite's, the second PostgreSQL's.
    QVERIFY2(description.contains(TestDb::byEngine("UNIQUE constraint failed: student_data.student_no",
                                                   "unique constraint \"student_data_student_no_key\"")),
             qPrintable(description));
    QCOMPARE(rs->Fields(1).toString(), QString("twin"));
    rs->SetField(0, "S003");
    rs->Update();
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data WHERE student_no = 'S003'").toString(), QString("twin"));
}

void TestRecordset::writeOfRowDeletedUnderneath_data()
{
    QTest::addColumn<bool>("edit");
    QTest::newRow("update") << true;
    QTest::newRow("delete") << false;
}

void TestRecordset::writeOfRowDeletedUnderneath()
{
    QFETCH(bool, edit);
    TestDb fixture;
    addStudents(fixture, 2);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    QCOMPARE(studentNo(*rs), QString("S001"));
    // The row is read and its buffer opened before the other connection deletes it. Both data rows
    // go through this Edit, so the Delete case also runs with a buffer still open.
    rs->Edit();
    fixture.exec("DELETE FROM student_data WHERE student_no = 'S001'");   // another connection
    QString description;
    if (edit) {
        rs->SetField(1, "late");
        QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    } else {
        QVERIFY(throwsStoreError([&] { rs->Delete(); }, &description));
    }
    // A write that finds its row gone has to be reported; otherwise the user would take the change
    // for stored. Update and Delete give the same message.
    QVERIFY2(description.contains("changed or deleted by someone else"), qPrintable(description));
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), 1);
}

void TestRecordset::findFirst_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("position");   // -1: no match
    QTest::newRow("key found") << "student_no" << "S003" << 3;
    // In the set's order O'Neil comes before S001 to S004, at position 0. It shares the name with
    // S002 and S004, so the find has to give the first of three.
    QTest::newRow("first of several in set order") << "cname" << "same" << 0;
    QTest::newRow("not found") << "student_no" << "S999" << -1;
    QTest::newRow("quote is part of the value") << "student_no" << "O'Neil" << 0;
    QTest::newRow("quote, no match") << "student_no" << "S001' OR '1'='1" << -1;
    QTest::newRow("case matters") << "student_no" << "s003" << -1;
}

void TestRecordset::findFirst()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(int, position);
    TestDb fixture;
    addStudents(fixture, 4);
    fixture.addStudent("O'Neil", "same");
    fixture.exec("UPDATE student_data SET cname = 'same' WHERE student_no IN ('S002', 'S004')");
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->FindFirst("student_no", "S004");   // start elsewhere, with NoMatch cleared
    QVERIFY(!rs->NoMatch());
    rs->FindFirst(column, value);
    QCOMPARE(rs->NoMatch(), position < 0);
    // S004 stands at position 4. A find without a match sets NoMatch and leaves the current row
    // where it was, so a caller has to ask NoMatch before using the row.
    QCOMPARE(rs->AbsolutePosition(), position < 0 ? 4 : position);
    if (position >= 0)
        QCOMPARE(rs->Fields(column).toString(), value);
}

void TestRecordset::headersJoinWritesOnlyItsFirstTable()
{
    TestDb fixture;
    addRegistrations(fixture);
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::registrationHeaders());
    QCOMPARE(rs->FieldNames(), QStringList({"register_no", "student_no", "register_date", "cname", "class"}));
    QCOMPARE(rs->RecordCount(), 1);   // the orphan registration drops out
    QCOMPARE(rs->Fields("class").toString(), QString("101"));

    rs->FindFirst("register_no", "200101010001");
    QVERIFY(!rs->NoMatch());
    rs->FindFirst("cname", "Wang");   // a joined table's column
    QVERIFY(!rs->NoMatch());

    rs->Edit();
    // The set may read cname through the join but write only to its first table. The refusal comes
    // from SetField itself, and the buffer stays usable: the next two fields go into it and are
    // saved.
    QVERIFY(throwsStoreError([&] { rs->SetField("cname", "Lee"); }));
    rs->SetField("register_date", "2001/02/02");
    rs->SetField("student_no", "A0800001");
    rs->Update();
    QCOMPARE(rs->Fields("register_date").toString(), QString("2001/02/02"));
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data").toString(), QString("Wang"));

    rs->AddNew();
    rs->SetField("register_no", "200101010003");
    rs->SetField("student_no", "A0800001");
    rs->Update();
    rs->Requery();
    QCOMPARE(rs->RecordCount(), 2);

    // After the Requery the set stands on its first row, 200101010001, and that one is deleted.
    // The registration without a student stays in the table, although the join never showed it.
    db->BeginTrans();
    rs->Delete();
    db->CommitTrans();
    QCOMPARE(fixture.read("SELECT register_no FROM select_father ORDER BY register_no"),
             QList<QVariantList>({{"200101010002"}, {"200101010003"}}));
    // The test deletes only the header, yet the selections of that registration are gone with it,
    // while the student on the other side of the join is kept.
    QCOMPARE(fixture.scalar("SELECT count(*) FROM select_son WHERE register_no = '200101010001'").toInt(), 0);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), 1);
}

void TestRecordset::selectionsOfOneRegistration()
{
    TestDb fixture;
    addRegistrations(fixture);
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::selectionsOf("200101010001"));
    QCOMPARE(rs->FieldNames(), QStringList({"register_no", "sub_no", "sub_name", "credit"}));
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(rs->Fields("sub_no").toString(), QString("0001"));
    QCOMPARE(rs->Fields("sub_name").toString(), QString("Math"));
    rs->MoveNext();
    QCOMPARE(rs->Fields("credit").toString(), QString("2"));

    // The whole string is compared with the register number as one value, quotes included, so no
    // row matches and the set opens at its end.
    QVERIFY(db->OpenRecordset(store::statements::selectionsOf("2001' OR '1'='1"))->EOF_());
    // The registration without a student counts here, as this statement does not join the
    // students: two selections and one make three.
    QCOMPARE(db->OpenRecordset(store::statements::allSelections())->RecordCount(), 3);

    rs->Edit();
    QVERIFY(throwsStoreError([&] { rs->SetField("credit", "9"); }));
    // The set stands on the second row, course 0002. Changing it to 0001 would give the
    // registration the same pair as its first row.
    rs->SetField("sub_no", "0001");   // the pair must stay unique
    QString description;
    QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    QVERIFY2(description.contains(TestDb::byEngine("UNIQUE constraint failed", "duplicate key value")),
             qPrintable(description));
    rs->CancelUpdate();

    rs->AddNew();
    rs->SetField("register_no", "200101010001");
    rs->SetField("sub_no", "0003");   // no such course: stored, but out of the join
    rs->Update();
    rs->Requery();
    // The set still shows two rows, because the join needs a course row, while the table itself
    // holds three for this registration.
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM select_son WHERE register_no = '200101010001'").toInt(), 3);
    QCOMPARE(fixture.scalar("SELECT sub_name FROM course WHERE sub_no = '0002'").toString(), QString("Art"));
}


namespace {

// Fills the table for the tests that run over each large set. The names must be spelled as makeSet
// tests for them, since an unknown one would quietly get the selections.
void setNames()
{
    QTest::addColumn<QString>("set");
    for (const char *name : {"students", "by class", "headers", "selections"})
        QTest::newRow(name) << QString(name);
}

} // namespace

void TestRecordset::passesFollowTheEnginesOrder_data()
{
    setNames();
}

// Thousands of rows, many windows: each pass meets every row once, in the engine's order.
void TestRecordset::passesFollowTheEnginesOrder()
{
    QFETCH(QString, set);
    TestDb fixture;
    const SetCase c = makeSet(fixture, set);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(c.query);
    QStringList forward;
    for (; !rs->EOF_(); rs->MoveNext())
        forward << rowKey(*rs, c.keyColumns);
    QStringList backward;
    for (rs->MoveLast(); !rs->BOF(); rs->MovePrevious())
        backward.prepend(rowKey(*rs, c.keyColumns));
    // Guards the test's own premise: should makeSet yield few rows, the passes would agree without
    // crossing many windows. The sets have 2500, 2500, 2290 and 2488 rows.
    QVERIFY(c.expected.size() > 2000);
    QCOMPARE(forward, keys(c.expected));
    QCOMPARE(backward, forward);
    // The count is asked for with the set standing before its first row, after both passes, and
    // must not depend on where the set stands.
    QCOMPARE(rs->RecordCount(), c.expected.size());
}

void TestRecordset::walkMatchesAModel_data()
{
    setNames();
}

// Moves, finds and requeries in a fixed random order, each checked against a plain
// list of the rows: place, BOF, EOF and the row shown.
void TestRecordset::walkMatchesAModel()
{
    QFETCH(QString, set);
    TestDb fixture;
    const SetCase c = makeSet(fixture, set);
    const int n = int(c.expected.size());
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(c.query);
    Steps steps;
    int place = 0;   // -1 before the first row, n after the last
    QString trail;
    for (int step = 0; step < 600; ++step) {
        // Runs of moves take three of the nine numbers and successful finds two, so most steps
        // either cross windows or jump. The rest are single calls.
        switch (steps.below(9)) {
        case 0:
            rs->MoveFirst();
            place = 0;
            trail += 'F';
            break;
        case 1:
            rs->MoveLast();
            place = n - 1;
            trail += 'L';
            break;
        case 2:
        case 3:
        case 4: {
            // A run of moves one way, long enough to cross windows.
            const bool next = steps.below(2) == 0;
            const int count = 1 + steps.below(400);
            for (int i = 0; i < count; ++i) {
                next ? rs->MoveNext() : rs->MovePrevious();
                // The model treats both ends as places of their own. From -1 a next gives 0, from
                // n - 1 it gives n, and at n it stays; going back mirrors this, with n leading to
                // n - 1 and 0 to -1.
                if (next)
                    place = place < 0 ? 0 : std::min(place + 1, n);
                else
                    place = place >= n ? n - 1 : std::max(place - 1, -1);
            }
            trail += QString("%1%2").arg(next ? 'N' : 'P').arg(count);
            break;
        }
        case 5:
        case 6: {
            QVariant value;
            // The set ordered by class has null values, and a find for null finds nothing. Drawing
            // again until the value is not null makes sure that a match exists.
            while (value.isNull())
                value = c.expected.at(steps.below(n)).found;
            rs->FindFirst(c.findColumn, value);
            QVERIFY(!rs->NoMatch());
            // The expected place is the first row with the value in set order, not the row it was
            // drawn from. The loop needs no bound because the value came from this list.
            for (place = 0; c.expected.at(place).found != value; ++place) {
            }
            trail += "f" + value.toString();
            break;
        }
        case 7:
            // The model's place is left alone here: a find without a match must not move the set,
            // even when it stands before the first row or past the last.
            rs->FindFirst(c.findColumn, "no such value");
            QVERIFY(rs->NoMatch());
            trail += 'x';
            break;
        case 8:
            rs->Requery();
            place = 0;
            trail += 'R';
            break;
        }
        trail += ' ';
        // The trail lists the steps taken so far, such as N120 or L, and its last 200 characters
        // are printed on failure. As the walk is the same each time, that is enough to follow it
        // again.
        QVERIFY2(rs->BOF() == (place < 0) && rs->EOF_() == (place >= n), qPrintable(trail.right(200)));
        QVERIFY2(rs->AbsolutePosition() == (place < 0 || place >= n ? -1 : place), qPrintable(trail.right(200)));
        if (place >= 0 && place < n)
            QVERIFY2(rowKey(*rs, c.keyColumns) == c.expected.at(place).key, qPrintable(trail.right(200)));
    }
}

void TestRecordset::passMeetsChangesOfAnotherConnection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("seen");      // rows the pass must meet
    QTest::addColumn<QStringList>("unseen");    // rows it must not
    // The pass stands on S01000; rows up to about S02000 are already read.
    QTest::newRow("added far ahead") << "INSERT INTO student_data (student_no, cname) VALUES ('S04000a', 'new')"
                                     << QStringList{"S04000", "S04000a", "S04001"} << QStringList{};
    QTest::newRow("added after the last") << "INSERT INTO student_data (student_no, cname) VALUES ('S99999', 'new')"
                                          << QStringList{"S05000", "S99999"} << QStringList{};
    // The new row sorts before the place already reached, so the pass must go on without it and
    // without turning back.
    QTest::newRow("added behind") << "INSERT INTO student_data (student_no, cname) VALUES ('S00500a', 'new')"
                                  << QStringList{"S00500", "S00501"} << QStringList{"S00500a"};
    QTest::newRow("deleted far ahead") << "DELETE FROM student_data WHERE student_no = 'S04000'"
                                       << QStringList{"S03999", "S04001"} << QStringList{"S04000"};
    // The row moves from one unread place to another. It must be met once under its new number,
    // after S04500, and not under the old one.
    QTest::newRow("renumbered far ahead") << "UPDATE student_data SET student_no = 'S04500a' WHERE student_no = 'S04000'"
                                          << QStringList{"S04500", "S04500a"} << QStringList{"S04000"};
}

// Another connection changes the rows while a pass is under way: the pass meets
// every row at most once and in order, skips none that stayed, and reads on with
// what is stored now beyond the rows it has already read.
void TestRecordset::passMeetsChangesOfAnotherConnection()
{
    QFETCH(QString, change);
    QFETCH(QStringList, seen);
    QFETCH(QStringList, unseen);
    TestDb fixture;
    addNumberedStudents(fixture, 5000);
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    QStringList pass;
    for (; !rs->EOF_(); rs->MoveNext()) {
        pass << studentNo(*rs);
        // A key is met once in a pass, so the change is made a single time, while the set stands
        // on S01000 and most rows are still unread.
        if (pass.last() == QLatin1String("S01000"))
            fixture.exec(change);
    }
    // Looks for a neighbour that is not greater than the one before it. Finding none proves both
    // that the rows came in order and that no row came twice.
    QVERIFY(std::adjacent_find(pass.begin(), pass.end(), std::greater_equal<QString>()) == pass.end());
    const QSet<QString> met(pass.begin(), pass.end());
    for (const QString &row : seen)
        QVERIFY2(met.contains(row), qPrintable(row));
    for (const QString &row : unseen)
        QVERIFY2(!met.contains(row), qPrintable(row));
    // Every row stored now was met, but one added behind the pass.
    for (const QVariantList &row : fixture.read("SELECT student_no FROM student_data")) {
        const QString key = row[0].toString();
        // Exactly one of the two must hold for a stored row: it was met, or it is listed as not to
        // be met. A row deleted or renumbered away is not among the stored keys, so the loop above
        // checks it.
        QVERIFY2(met.contains(key) != unseen.contains(key), qPrintable(key));
    }
}

// A long pass reads its next window ahead while it uses the current one. Whatever
// else runs on the same database meanwhile (another set's find, a write, a
// transaction, a turn back and forward again), the pass meets every row once, in order.
void TestRecordset::passGoesOnAcrossOtherWork()
{
    TestDb fixture;
    addNumberedStudents(fixture, 6000);
    fixture.addCourse("0001", "Math", "1");
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    // A second set on the same Database object, so its find runs on the connection that the pass
    // itself is using.
    auto other = db->OpenRecordset(store::statements::students());
    QStringList pass;
    int credit = 1;
    for (; !rs->EOF_(); rs->MoveNext()) {
        pass << studentNo(*rs);
        // With 6000 rows each case comes up four times, at different places: the first at rows
        // 100, 1600, 3100 and 4600. The credit is raised in two of the cases, so it goes from 1 to
        // 9.
        switch (pass.size() % 1500) {
        case 100:
            other->FindFirst("student_no", "S00007");
            QCOMPARE(studentNo(*other), QString("S00007"));
            break;
        case 400:
            // Execute gives the number of rows changed, which is 1 as there is a single course.
            QCOMPARE(db->Execute("UPDATE course SET credit = ?", {++credit}), 1);
            break;
        case 700: {
            store::Transaction transaction(*db);
            db->Execute("UPDATE course SET credit = ?", {++credit});
            transaction.commit();
            break;
        }
        case 1000:
            // Back across a window and on again, and a find elsewhere: what was asked
            // for ahead is of no use.
            for (int i = 0; i < 600; ++i)
                rs->MovePrevious();
            for (int i = 0; i < 600; ++i)
                rs->MoveNext();
            // At row 1000 the turn leads back to S00400 and on again. Equal counts of moves both
            // ways must end on the row they started from.
            QCOMPARE(studentNo(*rs), pass.last());
            // Elsewhere and on from there, then back to go on with the pass.
            rs->FindFirst("student_no", "S00100");
            rs->MoveNext();
            QCOMPARE(studentNo(*rs), QString("S00101"));
            // The loop's own MoveNext follows, so the set has to stand on the last row of the pass
            // again. Otherwise the pass would go on from S00101.
            rs->FindFirst("student_no", pass.last());
            break;
        }
    }
    QStringList expected;
    for (int i = 1; i <= 6000; ++i)
        expected << QString("S%1").arg(i, 5, 10, QChar('0'));
    QCOMPARE(pass, expected);
    QCOMPARE(fixture.scalar("SELECT credit FROM course").toInt(), credit);
}

// A row added through the set is found after Requery in its place, between its
// neighbours, and counted.
void TestRecordset::savedRowIsFoundInItsPlace()
{
    TestDb fixture;
    addNumberedStudents(fixture, 3000);
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    QCOMPARE(rs->RecordCount(), 3000);
    for (int i = 0; i < 40; ++i)
        rs->MoveNext();
    {
        store::Transaction transaction(*db);
        rs->AddNew();
        rs->SetField("student_no", "S01500a");
        rs->SetField("cname", "added");
        rs->Update();
        transaction.commit();
    }
    // Forty moves from S00001 lead to S00041. Saving a new row, even inside a transaction of its
    // own, must not move the set from there.
    QCOMPARE(studentNo(*rs), QString("S00041"));
    QCOMPARE(rs->RecordCount(), 3000);   // a new row joins the count at Requery
    rs->Requery();
    rs->FindFirst("student_no", "S01500a");
    QVERIFY(!rs->NoMatch());
    // S01500 is at position 1499 counted from 0, so the added row takes 1500 and S01501 moves up
    // to 1501. The place after a find must be right although the rows before it were not walked.
    QCOMPARE(rs->AbsolutePosition(), 1500);
    QCOMPARE(rs->Fields("cname").toString(), QString("added"));
    rs->MovePrevious();
    QCOMPARE(studentNo(*rs), QString("S01500"));
    rs->MoveNext();
    rs->MoveNext();
    QCOMPARE(studentNo(*rs), QString("S01501"));
    QCOMPARE(rs->AbsolutePosition(), 1501);
    QCOMPARE(rs->RecordCount(), 3001);
}

// Counts are exact whether the set has read all its rows or asks the engine;
// IsEmpty says the same without counting.
void TestRecordset::countsAndEmptiness()
{
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path());
    // Opened while all the tables are still empty, so the joined statement too has to report an
    // empty set and not an error.
    auto none = db->OpenRecordset(store::statements::registrationHeaders());
    QVERIFY(none->IsEmpty());
    QCOMPARE(none->RecordCount(), 0);

    addNumberedStudents(fixture, 1);
    auto one = db->OpenRecordset(store::statements::students());
    QVERIFY(!one->IsEmpty());
    one->Delete();
    // Deleting the only row makes the set empty at once: both flags are set without a move or a
    // Requery.
    QVERIFY(one->IsEmpty());
    QVERIFY(one->BOF() && one->EOF_());

    // S00001 is inserted again here, which is possible only because the Delete above removed it;
    // the student numbers are unique.
    addNumberedStudents(fixture, 2000);
    auto many = db->OpenRecordset(store::statements::students());
    QVERIFY(!many->IsEmpty());
    many->MoveLast();
    QCOMPARE(many->AbsolutePosition(), 1999);
    QCOMPARE(many->RecordCount(), 2000);
    many->Delete();
    QCOMPARE(many->RecordCount(), 1999);
    // After the last row is deleted nothing lies ahead, so the set reports its end without a move.
    // Going back from there gives S01999 at position 1998.
    QVERIFY(many->EOF_());
    many->MovePrevious();
    QCOMPARE(studentNo(*many), QString("S01999"));
    QCOMPARE(many->AbsolutePosition(), 1998);
    many->Requery();
    QCOMPARE(many->RecordCount(), 1999);
}

void TestRecordset::readsGoThroughIndexes_data()
{
    QTest::addColumn<int>("statement");
    // Ordered by a required unique key: its index alone gives the order.
    QTest::addColumn<bool>("uniqueKey");
    // The numbers are indexes into the array of queries in the test, and both must keep the same
    // order. Selections are ordered by course number, which many rows share, so their key is not
    // unique.
    QTest::newRow("students") << 0 << true;
    QTest::newRow("courses") << 1 << true;
    QTest::newRow("registration headers") << 2 << true;
    QTest::newRow("all selections") << 3 << false;
    QTest::newRow("selections of one registration") << 4 << false;
}

// Every statement that reads a window or a row starts from an index on its order
// column or on the identity: no table is read whole and nothing is sorted, so a
// read costs the same at any size.
void TestRecordset::readsGoThroughIndexes()
{
    QFETCH(int, statement);
    QFETCH(bool, uniqueKey);
    const store::Query queries[] = {store::statements::students(), store::statements::courses(),
                                    store::statements::registrationHeaders(), store::statements::allSelections(),
                                    store::statements::selectionsOf("200101010001")};
    const store::Query &query = queries[statement];
    TestDb fixture;
    auto db = Database::OpenDatabase(fixture.path());
    const store::Seeker seeker(*db, query);
    for (const QString &text : seeker.readingStatements()) {
        QVariantList values = query.where.values;
        // The statement's own condition comes first with its values, and the remaining
        // placeholders get a 1. Only the plan is asked for, so these values need not match a row,
        // but their number has to fit. A text with three marks and one own value gets two more.
        while (values.size() < text.count('?'))
            values << QVariant(1);
        if (TestDb::onServer()) {
            // An empty table is read whole cheaper than through its index: the plan is
            // asked for as for a large one.
            db->Execute("SET enable_seqscan = off");
            store::Statement plan = db->Read("EXPLAIN " + text, values);
            // An index on an order key that is not unique leaves rows of an equal key to
            // sort among themselves (Incremental Sort); a unique one needs no sort at all.
            // What may be sorted whole: rows of a null key, which a required key has none
            // of, and one registration's few rows.
            static const QRegularExpression nullKey("IS NULL( AND \\S+ [<>] \\?)? ORDER BY");
            // The pattern takes the condition right before ORDER BY, either IS NULL alone or IS
            // NULL followed by one comparison with a placeholder. A query with a condition of its
            // own counts as having few rows as well.
            const bool fewRows = text.contains(nullKey) || !query.where.isEmpty();
            // Matches Sort as the name of a plan step, at the start of the line or after an arrow.
            // Incremental Sort does not match, as another word comes first, and neither does the
            // indented Sort Key line.
            static const QRegularExpression fullSort("(^|->\\s*)Sort\\b");
            while (plan.next()) {
                const QString step = plan.text(0);
                QVERIFY2(!step.contains("Seq Scan"), qPrintable(step + " in " + text));
                QVERIFY2(fewRows || !step.contains(fullSort), qPrintable(step + " in " + text));
                // For a unique key the plain word is looked for, so an Incremental Sort fails too.
                QVERIFY2(fewRows || !uniqueKey || !step.contains("Sort"), qPrintable(step + " in " + text));
            }
            continue;
        }
        store::Statement plan = db->Read("EXPLAIN QUERY PLAN " + text, values);
        while (plan.next()) {
            // SQLite gives a plan step as three numbers and then its description, so the text is
            // in column 3.
            const QString step = plan.text(3);
            // This is how SQLite names the temporary index it builds to sort rows that do not come
            // in order from an index.
            QVERIFY2(!step.contains("TEMP B-TREE"), qPrintable(step + " in " + text));
            // SEARCH steps look rows up by a key and pass. A SCAN walks everything it is given,
            // which is accepted only when the step says it goes through an index.
            QVERIFY2(!step.startsWith("SCAN") || step.contains("USING"), qPrintable(step + " in " + text));
        }
    }
}

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
