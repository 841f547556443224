#include "database.h"
#include "query.h"
#include "recordset.h"
#include "testdb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using store::Database;
using store::Recordset;
using store::StoreError;

namespace {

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
    if (count == 0)
        return;
    fixture.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                 " INSERT INTO student_data (student_no, cname) SELECT printf('S%03d', ? + 1 - i), 'name' || i FROM n",
                 {count, count});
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
    fixture.addRegistration("200101010001", "A0800001", "2001/01/01", {"0002", "0001"});
    fixture.addRegistration("200101010002", "A0899999", "2001/01/02", {"0001"});
}

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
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
};

void TestRecordset::moves_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("moves");   // F first, L last, N next, P previous
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::addColumn<int>("position");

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
    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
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
        for (int i = 0; !rs->EOF_(); rs->MoveNext(), ++i) {
            rs->Edit();
            rs->SetField("cname", QString("edited %1").arg(i));
            rs->Update();
            QCOMPARE(rs->Fields("cname").toString(), QString("edited %1").arg(i));
        }
        transaction.commit();
    }
    rs->MoveFirst();
    for (int i = 0; i < 300; ++i)
        rs->MoveNext();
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
    QCOMPARE(backward.at(300), QString("edited 301"));
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data WHERE cname LIKE 'edited %'").toInt(), 599);
}

void TestRecordset::fieldsByPositionAndName()
{
    TestDb fixture;
    fixture.insert("student_data", {"student_no", "cname", "sex", "guardian_tel"}, {"A0800001", "Wang", "1", "02-1234"});
    auto db = Database::OpenDatabase(fixture.path());
    auto rs = db->OpenRecordset(store::statements::students());
    QCOMPARE(rs->FieldCount(), 22);
    QCOMPARE(rs->FieldNames().first(), QString("student_no"));
    QCOMPARE(rs->FieldNames().last(), QString("guardian_tel"));
    QVERIFY(!rs->FieldNames().contains("id"));
    QCOMPARE(rs->Fields(4).toString(), QString("1"));
    QCOMPARE(rs->Fields("CNAME").toString(), QString("Wang"));
    QCOMPARE(rs->Fields("student_data.guardian_tel"), rs->Fields(21));
    const QVariant null = rs->Fields("birthplace");
    QVERIFY(null.isValid() && null.isNull());
    QVERIFY(throwsStoreError([&] { rs->Fields(22); }));
    QVERIFY(throwsStoreError([&] { rs->Fields("id"); }));
    QVERIFY(throwsStoreError([&] { rs->SetField(0, "x"); }));   // no buffer open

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
    QVERIFY(rs->Fields("student_no").isNull());
    rs->SetField(0, "S000");
    rs->SetField("cname", "first");
    QCOMPARE(rs->Fields(0).toString(), QString("S000"));
    rs->Update();
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(studentNo(*rs), QString("S002"));   // still where it was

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
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), interruption == "addnew" ? 3 : 2);
}

void TestRecordset::editKeepsTheCurrentRow()
{
    TestDb fixture;
    addStudents(fixture, 3);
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
    QTest::newRow("set to the value stored") << QVariantMap{{"cname", "name2"}};
    QTest::newRow("set to null") << QVariantMap{{"class", QVariant()}};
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
    const QStringList columns = db->OpenRecordset(store::statements::students())->FieldNames();
    db->Close();
    fixture.exec("CREATE TABLE written (name TEXT)");
    for (const QString &column : columns)
        fixture.exec(QString("CREATE TRIGGER written_%1 AFTER UPDATE OF %1 ON student_data"
                             " BEGIN INSERT INTO written VALUES ('%1'); END").arg(column));

    auto rs = Database::OpenDatabase(fixture.path())->OpenRecordset(store::statements::students());
    rs->Edit();
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        rs->SetField(it.key(), it.value());
    rs->Update();

    QStringList written;
    for (const QVariantList &row : fixture.read("SELECT name FROM written ORDER BY name"))
        written << row.first().toString();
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
    rs->CancelUpdate();
    QCOMPARE(rs->Fields(1).toString(), QString("name1"));
    QCOMPARE(fixture.scalar("SELECT cname FROM student_data").toString(), QString("name1"));
}

void TestRecordset::deleteThenMove_data()
{
    QTest::addColumn<int>("rows");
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
    const QString gone = studentNo(*rs);
    rs->Delete();
    QCOMPARE(rs->RecordCount(), rows - 1);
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
    QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    QVERIFY2(description.contains("UNIQUE constraint failed: student_data.student_no"), qPrintable(description));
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
    rs->Edit();
    fixture.exec("DELETE FROM student_data WHERE student_no = 'S001'");   // another connection
    QString description;
    if (edit) {
        rs->SetField(1, "late");
        QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    } else {
        QVERIFY(throwsStoreError([&] { rs->Delete(); }, &description));
    }
    QVERIFY2(description.contains("no longer exists"), qPrintable(description));
    QCOMPARE(fixture.scalar("SELECT count(*) FROM student_data").toInt(), 1);
}

void TestRecordset::findFirst_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("position");   // -1: no match
    QTest::newRow("key found") << "student_no" << "S003" << 3;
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

    db->BeginTrans();
    rs->Delete();
    db->CommitTrans();
    QCOMPARE(fixture.read("SELECT register_no FROM select_father ORDER BY register_no"),
             QList<QVariantList>({{"200101010002"}, {"200101010003"}}));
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

    QVERIFY(db->OpenRecordset(store::statements::selectionsOf("2001' OR '1'='1"))->EOF_());
    QCOMPARE(db->OpenRecordset(store::statements::allSelections())->RecordCount(), 3);

    rs->Edit();
    QVERIFY(throwsStoreError([&] { rs->SetField("credit", "9"); }));
    rs->SetField("sub_no", "0001");   // the pair must stay unique
    QString description;
    QVERIFY(throwsStoreError([&] { rs->Update(); }, &description));
    QVERIFY2(description.contains("UNIQUE constraint failed"), qPrintable(description));
    rs->CancelUpdate();

    rs->AddNew();
    rs->SetField("register_no", "200101010001");
    rs->SetField("sub_no", "0003");   // no such course: stored, but out of the join
    rs->Update();
    rs->Requery();
    QCOMPARE(rs->RecordCount(), 2);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM select_son WHERE register_no = '200101010001'").toInt(), 3);
    QCOMPARE(fixture.scalar("SELECT sub_name FROM course WHERE sub_no = '0002'").toString(), QString("Art"));
}

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
