/*
 * Checks the report's data access against databases built for each case. TestDb writes the rows
 * and DataEnvironment1 reads them back: courses through Command1, one course's selections through
 * Command2, group sizes through GroupCounter and the groups in one run through SelectionStream.
 * Command2 is first checked against known rows and then serves as the measure for the stream. The
 * last test covers files that cannot be opened as a school database.
 */
#include "badfile.h"
#include "dataenvironment1.h"
#include "reportfixture.h"
#include "storeerror.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using report::DataEnvironment1;

namespace {

// Keeps order and repeats, so a comparison checks the sequence of the courses as well as their
// presence.
QStringList subNos(const QList<report::CourseRow> &courses)
{
    QStringList result;
    for (const report::CourseRow &course : courses)
        result << course.sub_no;
    return result;
}

QStringList studentNos(const QList<report::SelectionRow> &rows)
{
    QStringList result;
    for (const report::SelectionRow &row : rows)
        result << row.student_no;
    return result;
}

struct Counted {
    QList<int> sizes; // per course
    int parts = 0;
    bool steady = true; // every part moved the share done on
};

// Runs the counter to its end before asking for sizes, which then come in the order of the courses
// given. A counter that is done from the start gives 0 parts and leaves steady true.
Counted countGroups(DataEnvironment1 &data, const QList<report::CourseRow> &courses)
{
    report::GroupCounter counter(data);
    Counted counted;
    for (double done = 0; !counter.isDone(); ++counted.parts) {
        counter.countPart();
        // The share has to grow strictly, from 0 on: one part that leaves done() where it was
        // makes steady false for good.
        counted.steady = counted.steady && counter.done() > done;
        done = counter.done();
    }
    for (const report::CourseRow &course : courses)
        counted.sizes << counter.groupSize(course);
    return counted;
}

} // namespace

class TestDataEnvironment1 : public QObject {
    Q_OBJECT
private slots:
    void coursesAndGroupsOfEveryCase();
    void groupRowsByOffsetAndLimit();
    void groupsCountedInParts();
    void streamCourseByCourse_data();
    void streamCourseByCourse();
    void emptyTables();
    void unusableFile_data();
    void unusableFile();
};

void TestDataEnvironment1::coursesAndGroupsOfEveryCase()
{
    TestDb db;
    fillEdgeCases(db);
    DataEnvironment1 data(db.path());
    const QList<report::CourseRow> courses = data.Command1();
    // The courses are expected in the order they were stored, not sorted by number.
    QCOMPARE(subNos(courses), QStringList({"0003", "0001", "0002", "0004"}));
    // A database NULL has to arrive as a null string, not merely an empty one.
    QVERIFY(courses[0].sub_name.isNull());
    QVERIFY(courses[0].credit.isNull());
    QCOMPARE(courses[1].sub_name, QString("Math"));
    QCOMPARE(courses[1].credit, QString("3"));
    // Two of Math's three selections are by one student; Music's are orphans.
    QCOMPARE(countGroups(data, courses).sizes, QList<int>({1, 3, 0, 0}));

    const QList<report::SelectionRow> math = data.Command2("0001");
    // A student registered twice for the course appears twice, once per registration.
    QCOMPARE(studentNos(math), QStringList({"A0800001", "A0800002", "A0800001"}));
    QCOMPARE(math[0].register_no, QString("200103010001"));
    QCOMPARE(math[0].cname, QString("王小明"));
    QCOMPARE(math[0].class_, QString("101"));
    QCOMPARE(math[2].register_no, QString("200103010003"));

    // A missing class must not drop the student from the group; it comes through as a null string.
    const QList<report::SelectionRow> noName = data.Command2("0003");
    QCOMPARE(studentNos(noName), QStringList({"A0800003"}));
    QCOMPARE(noName[0].sub_no, QString("0003"));
    QVERIFY(noName[0].class_.isNull());

    // Music has two selections in the table, but neither leads to an existing student, so its
    // group is as empty as that of Art, which has none.
    QVERIFY(data.Command2("0004").isEmpty());
    QVERIFY(data.Command2("0002").isEmpty());
}

void TestDataEnvironment1::groupRowsByOffsetAndLimit()
{
    TestDb db;
    fillEdgeCases(db);
    // Adds a fourth row to Math, making the students A0800001, A0800002, A0800001, A0800009.
    // Offset 1 with limit 2 gives the middle two, offset 3 with limit 10 just the last, and offset
    // 4 lies past the end and gives an empty list.
    db.addStudent("A0800009", "陳美玲");
    db.addRegistration("200103010009", "A0800009", "2001/03/03", {"0001"});
    DataEnvironment1 data(db.path());
    QCOMPARE(studentNos(data.Command2("0001", 1, 2)), QStringList({"A0800002", "A0800001"}));
    QCOMPARE(studentNos(data.Command2("0001", 3, 10)), QStringList({"A0800009"}));
    QVERIFY(data.Command2("0001", 4, 10).isEmpty());
    QVERIFY(data.Command2("0001", 3, 1)[0].class_.isNull());
}

// Registrations whose row identities lie far apart, and more of them than one part
// counts: every selection is counted once, whatever the parts.
void TestDataEnvironment1::groupsCountedInParts()
{
    TestDb db;
    db.addCourse("0001", "Math", "3");
    db.addCourse("0002", "Art", "2");
    db.addStudent("A0800001", "王小明", "101");
    // Makes 45000 registrations, i from 0 to 44999. Every third id is raised by 4000000000000, so
    // i = 1 gives 1000010 and i = 3 gives 4000003000009. The cast keeps the product in 64 bits,
    // since 44999 * 1000003 is beyond 32.
    db.exec("INSERT INTO select_father (register_no, student_no, id)"
            " WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 44999)"
            " SELECT 'R' || i, 'A0800001', CAST(i AS BIGINT) * 1000003 + CASE WHEN i % 3 = 0 THEN 4000000000000 ELSE 7 END FROM n");
    db.exec("INSERT INTO select_son (register_no, sub_no) SELECT register_no, '0001' FROM select_father");
    // Even ids occur for i = 0, 1 and 5 in each run of six, so half of the registrations, 22500,
    // also select Art.
    db.exec("INSERT INTO select_son (register_no, sub_no) SELECT register_no, '0002' FROM select_father"
            " WHERE id % 2 = 0");
    const int art = db.scalar("SELECT COUNT(*) FROM select_son WHERE sub_no = '0002'").toInt();
    // Makes sure that the condition picked a real share of the rows, neither nearly none nor
    // nearly all.
    QVERIFY(art > 10000 && art < 35000);

    DataEnvironment1 data(db.path());
    const Counted counted = countGroups(data, data.Command1());
    QCOMPARE(counted.sizes, QList<int>({45000, art}));
    // The wide gaps between ids must not add parts: 45000 registrations are expected to take
    // three.
    QCOMPARE(counted.parts, 3);
    QVERIFY(counted.steady);
}

// The stream gives each course's group as Command2 does, whether the catalogue is
// stored in key order or not, with selections of no course in between.
void TestDataEnvironment1::streamCourseByCourse_data()
{
    QTest::addColumn<QStringList>("catalogue");
    QTest::newRow("key order") << QStringList{"0001", "0003", "0005"};
    QTest::newRow("stored out of key order") << QStringList{"0005", "0001", "0003"};
}

void TestDataEnvironment1::streamCourseByCourse()
{
    QFETCH(QStringList, catalogue);
    TestDb db;
    for (const QString &subNo : catalogue)
        db.addCourse(subNo, "Course " + subNo, "1");
    for (int i = 1; i <= 6; ++i) {
        // Students count up while registration numbers count down: student 1 has 200103010006 and
        // student 6 has 200103010001. Course 0001 gets all six students, 0005 the odd ones and
        // 0003 the even ones.
        const QString studentNo = QString("A080000%1").arg(i);
        db.addStudent(studentNo, QString("學生%1").arg(i), "101");
        // "0002" and "0004" are no course; the newest registration comes first.
        const QStringList picks = i % 2 ? QStringList{"0005", "0002", "0001"} : QStringList{"0004", "0003", "0001"};
        db.addRegistration(QString("20010301000%1").arg(7 - i), studentNo, "2001/03/01", picks);
    }
    // A selection with no course number at all, under an existing registration; it must not turn
    // up in any group.
    db.insert("select_son", {"register_no", "sub_no"}, {"200103010001", QVariant()});

    DataEnvironment1 data(db.path());
    const QList<report::CourseRow> courses = data.Command1();
    QCOMPARE(subNos(courses), catalogue);
    // course() tells the index, within the list passed in, of the course the next row belongs to,
    // and take() hands that row out. Draining course i therefore ends when course() moves on.
    report::SelectionStream stream(data, courses);
    for (int i = 0; i < courses.size(); ++i) {
        const QList<report::SelectionRow> expected = data.Command2(courses[i].sub_no);
        // Keeps two empty lists from counting as agreement.
        QVERIFY(!expected.isEmpty());
        QList<report::SelectionRow> streamed;
        while (stream.course() == i)
            streamed << stream.take();
        // Also proves that both lists are equally long, so the index into expected below stays in
        // range.
        QCOMPARE(studentNos(streamed), studentNos(expected));
        for (int row = 0; row < streamed.size(); ++row) {
            QCOMPARE(streamed[row].cname, expected[row].cname);
            QCOMPARE(streamed[row].class_, expected[row].class_);
            QCOMPARE(streamed[row].sub_no, courses[i].sub_no);
        }
    }
    // Once the rows are used up, course() equals the number of courses, one past the last index.
    QCOMPARE(stream.course(), int(courses.size()));
}

void TestDataEnvironment1::emptyTables()
{
    TestDb db;
    DataEnvironment1 data(db.path());
    QVERIFY(data.Command1().isEmpty());
    report::GroupCounter counter(data);
    // With nothing to count the counter is finished at once and reports a full share, so a caller
    // looping until isDone never calls countPart.
    QVERIFY(counter.isDone());
    QCOMPARE(counter.done(), 1.0);

    db.addStudent("A0800001", "王小明", "101");
    db.addRegistration("200103010001", "A0800001", "2001/03/01", {"0001"});
    QVERIFY(data.Command1().isEmpty());
    // A selection exists now but no course does. With an empty course list the end index is 0, so
    // the stream starts out finished.
    report::SelectionStream stream(data, {});
    QCOMPARE(stream.course(), 0);
}

void TestDataEnvironment1::unusableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    // The kind "missing" matches neither branch of the test, so no file is made for it.
    QTest::newRow("missing file") << "missing" << "Could not find the database file";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("missing table") << "partial" << "no such table: student_data";
}

void TestDataEnvironment1::unusableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    if (kind == "text") {
        QVERIFY(makeBadFile(kind, path));
    } else if (kind == "partial") {
        // Builds a valid database that has just the course table, so opening it gets past the file
        // checks and fails on the first table it lacks.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "partial");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery(db).exec("CREATE TABLE course (sub_no TEXT, sub_name TEXT, credit TEXT)");
        db.close();
        // Drops the last handle before removeDatabase, which otherwise warns that the connection
        // is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("partial");
    }
    try {
        // Construction alone has to throw; no query is made.
        DataEnvironment1 data(path);
        QFAIL("the file was accepted");
    } catch (const store::StoreError &error) {
        QVERIFY2(error.description().contains(description), qPrintable(error.description()));
    }
    // The report never creates a file it cannot find.
    QCOMPARE(QFile::exists(path), kind != "missing");
    // A constructor that throws must leave no connection registered, as its destructor will not
    // run to remove one.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

// Reading the data needs no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDataEnvironment1)
#include "tst_dataenvironment1.moc"
