// The registration model without a window: its refusals and which one wins, and its
// save, on the engine the run names.
#include "database.h"
#include "query.h"
#include "recordset.h"
#include "registration.h"
#include "testdb.h"

#include <QtTest>
#include <optional>

using selection::CourseRefused;
using selection::Refusal;
using selection::Registration;
using selection::SelectedCourse;
using Rule = Refusal::Rule;
using Kind = store::StoreError::Kind;

Q_DECLARE_METATYPE(Rule)
Q_DECLARE_METATYPE(Kind)

namespace {

const QString kStored = QStringLiteral("200103010001");
const QString kNew = QStringLiteral("200103020001");

// Two students, four courses (Z100 is none of them: no longer in the catalogue), and
// one registration of two courses.
void schoolRows(TestDb &db)
{
    db.addStudent("A0800001", QStringLiteral("王小明"), "101");
    db.addStudent("A0800002", QStringLiteral("李大同"), "102");
    db.addCourse("M101", "Algebra", "3");
    db.addCourse("M102", "Geometry", "3");
    db.addCourse("M103", "Calculus", "4");
    db.addCourse("E201", "Reading", "2");
    db.addRegistration(kStored, "A0800001", "2001/3/1", {"M101", "M102"});
}

QList<SelectedCourse> added(const QStringList &subNos)
{
    QList<SelectedCourse> courses;
    for (const QString &subNo : subNos)
        courses << SelectedCourse(subNo);
    return courses;
}

QStringList coursesOf(const TestDb &db, const QString &registerNo)
{
    QStringList courses;
    for (const QVariantList &row :
         db.read("SELECT sub_no FROM select_son WHERE register_no = ? ORDER BY sub_no", {registerNo}))
        courses << row.at(0).toString();
    return courses;
}

QVariantList headerOf(const TestDb &db, const QString &registerNo)
{
    const QList<QVariantList> rows =
        db.read("SELECT student_no, register_date FROM select_father WHERE register_no = ?", {registerNo});
    return rows.isEmpty() ? QVariantList() : rows.first();
}

// The checks in the order the editor runs them; the first refusal.
std::optional<Refusal> firstRefusal(Registration &registration, const selection::CreditLimits &limits, int credits)
{
    if (auto refusal = registration.checkHeader())
        return refusal;
    if (auto refusal = registration.checkCourses())
        return refusal;
    return registration.checkCredits(limits, credits);
}

// The stored registration as a Modify sees it: its header and course rows as read,
// the courses in their stored order.
struct ReadRegistration {
    store::RowStamp header;
    QList<SelectedCourse> courses;
};

ReadRegistration readBack(store::Database &db, const QString &registerNo)
{
    ReadRegistration read;
    const auto headers = db.OpenRecordset(store::statements::registrationHeaders());
    headers->FindFirst(QStringLiteral("register_no"), registerNo);
    read.header = headers->Stamp();
    const auto courses = db.OpenRecordset(store::statements::selectionsOf(registerNo));
    for (; !courses->EOF_(); courses->MoveNext())
        read.courses << SelectedCourse(courses->Fields(QStringLiteral("sub_no")).toString(), courses->Stamp());
    return read;
}

} // namespace

class RegistrationTest : public QObject {
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void studentIsSavedAsStored();
    void addRoundTrips();
    void modifyRoundTrips();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void removeTakesItsCourses_data();
    void removeTakesItsCourses();
};

void RegistrationTest::refusals_data()
{
    QTest::addColumn<QString>("registerNo");
    QTest::addColumn<QString>("studentNo");
    QTest::addColumn<QStringList>("courses");
    QTest::addColumn<int>("storedRows");   // the first rows are stored, unchanged
    QTest::addColumn<bool>("refused");
    QTest::addColumn<Rule>("rule");
    QTest::addColumn<int>("course");
    QTest::addColumn<QString>("subNo");

    const QStringList good{"M101", "M103"};
    QTest::newRow("accepted") << kNew << "A0800002" << good << 0 << false << Rule{} << -1 << "";
    QTest::newRow("no numbers") << "" << "" << good << 0 << true << Rule::RegisterNoMissing << -1 << "";
    QTest::newRow("no student number") << kNew << "" << good << 0 << true << Rule::StudentNoMissing << -1 << "";
    QTest::newRow("no such student, bad courses too")
        << kNew << "B0000000" << QStringList{"M101", "M101"} << 0 << true << Rule::NoSuchStudent << -1 << "";
    QTest::newRow("removed course above a doubled one")
        << kNew << "A0800002" << QStringList{"M101", "Z100", "M102", "M102"} << 0 << true
        << Rule::CourseNotInCatalogue << 1 << "Z100";
    QTest::newRow("doubled course above a removed one")
        << kNew << "A0800002" << QStringList{"M101", "M102", "M101", "Z100"} << 0 << true << Rule::CourseTwice << 2
        << "M101";
    QTest::newRow("a blank row is no course")
        << kNew << "A0800002" << QStringList{"M101", "", "", "M103"} << 0 << false << Rule{} << -1 << "";
    // A stored row left as it was is not written, so the catalogue is not asked about it.
    QTest::newRow("removed course stored before")
        << kStored << "A0800001" << QStringList{"Z100", "M101"} << 1 << false << Rule{} << -1 << "";
    QTest::newRow("stored course picked again below")
        << kStored << "A0800001" << QStringList{"M101", "M101"} << 1 << true << Rule::CourseTwice << 1 << "M101";
}

void RegistrationTest::refusals()
{
    QFETCH(QString, registerNo);
    QFETCH(QString, studentNo);
    QFETCH(QStringList, courses);
    QFETCH(int, storedRows);
    QFETCH(bool, refused);
    TestDb fixture;
    schoolRows(fixture);
    const auto db = store::Database::OpenDatabase(fixture.path());
    Registration registration(*db, {registerNo, studentNo, "2001/3/2"});
    QList<SelectedCourse> selected = added(courses);
    for (int i = 0; i < storedRows; ++i)
        selected[i].stored = store::RowStamp{i + 1, 0};
    registration.setCourses(selected);

    const std::optional<Refusal> refusal = firstRefusal(registration, {}, 0);
    QCOMPARE(refusal.has_value(), refused);
    if (!refused)
        return;
    QTEST(refusal->rule, "rule");
    QTEST(refusal->course, "course");
    QTEST(refusal->subNo, "subNo");
}

// The student the typed number stands for is the one saved; credits outside the
// limits are refused last, with the values the question needs.
void RegistrationTest::studentIsSavedAsStored()
{
    TestDb fixture;
    schoolRows(fixture);
    const auto db = store::Database::OpenDatabase(fixture.path());
    Registration registration(*db, {kNew, "a0800002", "2001/3/2"});
    registration.setCourses(added({"M101", "M103"}));
    QVERIFY(!registration.checkHeader());
    QCOMPARE(registration.header().studentNo, QString("A0800002"));

    const std::optional<Refusal> tooMany = firstRefusal(registration, {std::nullopt, 6}, 7);
    QVERIFY(tooMany);
    QCOMPARE(tooMany->rule, Rule::TooManyCredits);
    QCOMPARE(tooMany->credits, 7);
    QCOMPARE(tooMany->limit, 6);
    const std::optional<Refusal> tooFew = registration.checkCredits({8, 12}, 7);
    QVERIFY(tooFew);
    QCOMPARE(tooFew->rule, Rule::TooFewCredits);
    QCOMPARE(tooFew->limit, 8);
    QVERIFY(!registration.checkCredits({7, 7}, 7));

    registration.save();
    QCOMPARE(headerOf(fixture, kNew), (QVariantList{"A0800002", "2001/3/2"}));
}

void RegistrationTest::addRoundTrips()
{
    TestDb fixture;
    schoolRows(fixture);
    const auto db = store::Database::OpenDatabase(fixture.path());
    Registration registration(*db, {kNew, "A0800002", "2001/3/2"});
    registration.setCourses(added({"M103", "E201", "M101"}));
    QVERIFY(!registration.checkHeader());
    QVERIFY(!registration.checkCourses());
    registration.save();

    QCOMPARE(headerOf(fixture, kNew), (QVariantList{"A0800002", "2001/3/2"}));
    QCOMPARE(coursesOf(fixture, kNew), (QStringList{"E201", "M101", "M103"}));
    QCOMPARE(coursesOf(fixture, kStored), (QStringList{"M101", "M102"}));
}

// Only what changed is written: the header's changed values, the stored courses marked
// changed, and the courses added below them; a renumbering carries every course.
void RegistrationTest::modifyRoundTrips()
{
    TestDb fixture;
    schoolRows(fixture);
    const auto db = store::Database::OpenDatabase(fixture.path());
    ReadRegistration read = readBack(*db, kStored);
    QCOMPARE(read.courses.size(), 2);
    read.courses[1].subNo = "E201";   // M102 becomes E201
    read.courses[1].changed = true;
    read.courses[0].subNo = "M103";   // typed over, but not marked changed: stays M101
    read.courses << SelectedCourse("M103");
    // The student box differs but is not marked changed: the stored student stays.
    Registration registration(*db, {kNew, "A0800002", "2001/4/1"});
    registration.modifies(read.header, {true, false, true});
    registration.setCourses(read.courses);
    registration.save();

    QCOMPARE(headerOf(fixture, kStored), QVariantList());
    QCOMPARE(headerOf(fixture, kNew), (QVariantList{"A0800001", "2001/4/1"}));
    QCOMPARE(coursesOf(fixture, kNew), (QStringList{"E201", "M101", "M103"}));
}

void RegistrationTest::failedSaveStoresNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("course");   // the refused course, -1 for the header
    QTest::newRow("add: number used") << "number used" << Kind::Duplicate << -1;
    QTest::newRow("add: a course twice past the checks") << "course twice" << Kind::Duplicate << 2;
    QTest::newRow("modify: header changed meanwhile") << "header changed" << Kind::Conflict << -1;
    QTest::newRow("modify: course deleted meanwhile") << "course deleted" << Kind::Conflict << 1;
    QTest::newRow("modify: course changed meanwhile by another program") << "course changed" << Kind::Conflict << 1;
}

// A refused write leaves the database as it was: no header, no course, no change of
// either, and the refusal says which course the store refused.
void RegistrationTest::failedSaveStoresNothing()
{
    QFETCH(QString, failure);
    QFETCH(Kind, kind);
    QFETCH(int, course);
    TestDb fixture;
    schoolRows(fixture);
    const auto db = store::Database::OpenDatabase(fixture.path());

    const bool adding = failure == "number used" || failure == "course twice";
    const QString registerNo = failure == "number used" ? kStored : kNew;
    Registration registration(*db, {registerNo, "A0800002", "2001/4/1"});
    if (adding) {
        registration.setCourses(added({"M103", "E201", failure == "course twice" ? "M103" : "M101"}));
    } else {
        ReadRegistration read = readBack(*db, kStored);
        for (SelectedCourse &selected : read.courses)
            selected.changed = true;
        read.courses << SelectedCourse("M103");
        registration.modifies(read.header, {});
        registration.setCourses(read.courses);
        if (failure == "header changed")
            fixture.anotherClerkWrites(store::statements::registrationHeaders(), "register_no", kStored,
                                       "register_date", "2001/5/5");
        else if (failure == "course changed")
            fixture.anotherProgramWrites("UPDATE select_son SET sub_no = 'E201' WHERE register_no = ? AND sub_no = 'M102'",
                                         {kStored});
        else
            fixture.exec("DELETE FROM select_son WHERE register_no = ? AND sub_no = 'M102'", {kStored});
    }
    const QString headers = "SELECT register_no, student_no, register_date FROM select_father ORDER BY register_no";
    const QList<QVariantList> before = fixture.read(headers);
    const QList<QVariantList> coursesBefore =
        fixture.read("SELECT register_no, sub_no FROM select_son ORDER BY register_no, sub_no");

    try {
        registration.save();
        QFAIL("the save was not refused");
    } catch (const CourseRefused &refused) {
        QCOMPARE(refused.kind(), kind);
        QCOMPARE(refused.course(), course);
        QCOMPARE(refused.subNo(), registration.courses().at(course).subNo);
    } catch (const store::StoreError &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(course, -1);
    }
    QVERIFY(!db->inTransaction());
    QCOMPARE(fixture.read(headers), before);
    QCOMPARE(fixture.read("SELECT register_no, sub_no FROM select_son ORDER BY register_no, sub_no"),
             coursesBefore);
}

void RegistrationTest::removeTakesItsCourses_data()
{
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::newRow("as read") << false;
    QTest::newRow("changed meanwhile") << true;
}

// A registration goes with its courses, and only while it is as read: otherwise the
// delete is refused and everything stays.
void RegistrationTest::removeTakesItsCourses()
{
    QFETCH(bool, changedMeanwhile);
    TestDb fixture;
    schoolRows(fixture);
    fixture.addRegistration(kNew, "A0800002", "2001/3/2", {"M103"});
    const auto db = store::Database::OpenDatabase(fixture.path());
    const store::RowStamp header = readBack(*db, kStored).header;
    if (changedMeanwhile)
        fixture.anotherClerkWrites(store::statements::registrationHeaders(), "register_no", kStored,
                                   "register_date", "2001/5/5");

    std::optional<Kind> refused;
    try {
        selection::removeRegistration(*db, header);
    } catch (const store::StoreError &error) {
        refused = error.kind();
    }
    QCOMPARE(refused, changedMeanwhile ? std::optional<Kind>(Kind::Conflict) : std::nullopt);
    QCOMPARE(coursesOf(fixture, kStored), changedMeanwhile ? QStringList({"M101", "M102"}) : QStringList());
    QCOMPARE(headerOf(fixture, kStored).isEmpty(), !changedMeanwhile);
    QCOMPARE(coursesOf(fixture, kNew), QStringList{"M103"});
}

QTEST_GUILESS_MAIN(RegistrationTest)
#include "tst_registration.moc"
