/*
 * Fills an empty database with generated students, courses and registrations in one transaction.
 * fillDemo checks the options and the tables first, then runs the three fills in a fixed order.
 * They share one DemoRows, so another order would give other rows for the same seed, and
 * registrations refer to the student and course numbers inserted before them. Each fill prepares
 * its inserts once, binds them anew for each row and reports through a Reporter.
 */
#include "demodata.h"

#include "database.h"
#include "databasefile.h"
#include "demorows.h"
#include "statement.h"
#include "storeerror.h"

#include <QCoreApplication>

namespace demo {

namespace {

// Progress is told this many times per table.
constexpr int kProgressSteps = 100;

// Tells `progress` about every hundredth of a table's rows, and the last.
class Reporter {
public:
    // 500 rows give a step of 5. For 60 rows the division gives 0, and the lower bound of 1 keeps
    // row() from taking a remainder by zero.
    Reporter(const DemoProgress &progress, const QString &table, qint64 total)
        : m_progress(progress), m_table(table), m_total(total), m_step(std::max<qint64>(1, total / kProgressSteps))
    {
        tell(0);
    }
    void row(qint64 done)
    {
        // The second test catches a last row that is off the step: 350 rows have a step of 3, so
        // the last regular report is at 348 and this one adds 350.
        if (done % m_step == 0 || done == m_total)
            tell(done);
    }

private:
    void tell(qint64 done)
    {
        if (m_progress)
            m_progress(m_table, done, m_total);
    }
    // Held by reference, so the callback must outlive the Reporter, as fillDemo's argument does.
    const DemoProgress &m_progress;
    QString m_table;
    qint64 m_total;
    qint64 m_step;
};

void requireEmpty(store::Database &db)
{
    // Adds the four counts into one number, so a single row in any of the tables is enough to
    // refuse.
    store::Statement rows = db.Read("SELECT (SELECT count(*) FROM student_data) + (SELECT count(*) FROM course)"
                                    " + (SELECT count(*) FROM select_father) + (SELECT count(*) FROM select_son)");
    if (rows.next() && rows.integer(0) != 0)
        throw store::StoreError(
            QCoreApplication::translate("demo", "The database already holds rows; demo data goes into an empty database."));
}

void fillStudents(store::Database &db, DemoRows &rows, int count, const DemoProgress &progress)
{
    // The loop below binds by position, so the columns must stay in the order DemoRows::student
    // fills them, from row[0] for student_no to row[21] for guardian_tel.
    store::Statement insert = db.Prepare("INSERT INTO student_data (student_no, cname, birthplace, birthday, sex,"
                                         " id_no, subject, year, period, class, local_address, now_address,"
                                         " telephone, portable_tel, graduate_year, graduate_school, graduated,"
                                         " guardian, occupation, relation, guardian_address, guardian_tel)"
                                         " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Reporter reporter(progress, "students", count);
    DemoRows::Student row;
    for (int i = 0; i < count; ++i) {
        rows.student(i, row);
        for (int c = 0; c < DemoRows::studentColumns; ++c)
            insert.bindText(c, row[size_t(c)]);
        insert.execute();
        reporter.row(i + 1);
    }
}

void fillCourses(store::Database &db, DemoRows &rows, int count, const DemoProgress &progress)
{
    store::Statement insert = db.Prepare("INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)");
    Reporter reporter(progress, "courses", count);
    DemoRows::Course row;
    for (int i = 0; i < count; ++i) {
        rows.course(i, row);
        insert.bindText(0, row[0]).bindText(1, row[1]).bindText(2, row[2]).execute();
        reporter.row(i + 1);
    }
}

void fillRegistrations(store::Database &db, DemoRows &rows, const DemoOptions &options, const DemoProgress &progress)
{
    store::Statement header =
        db.Prepare("INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)");
    store::Statement selection = db.Prepare("INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)");
    Reporter reporter(progress, "registrations", options.registrations);
    DemoRows::Registration registration;
    for (int i = 0; i < options.registrations; ++i) {
        rows.nextRegistration(options.students, options.courses, registration);
        header.bindText(0, registration.registerNo)
            .bindText(1, DemoRows::studentNo(registration.student))
            .bindText(2, registration.registerDate)
            .execute();
        // Bound once for each registration: the inner loop changes only sub_no and relies on this
        // value lasting from one execute to the next. A registration of 6 courses makes one header
        // row and 6 selections.
        selection.bindText(0, registration.registerNo);
        for (int course : registration.courses)
            selection.bindText(1, DemoRows::subNo(course)).execute();
        reporter.row(i + 1);
    }
}

} // namespace

QString demoOptionsProblem(const DemoOptions &options)
{
    if (options.students < 0 || options.students > DemoRows::maxStudents)
        return QCoreApplication::translate("demo", "The number of students must be 0 to %1.").arg(DemoRows::maxStudents);
    if (options.courses < 0 || options.courses > DemoRows::maxCourses)
        return QCoreApplication::translate("demo", "The number of courses must be 0 to %1.").arg(DemoRows::maxCourses);
    if (options.registrations < 0)
        return QCoreApplication::translate("demo", "The number of registrations must not be negative.");
    // Otherwise 0 courses would make registrations without a course, and 0 students would ask for
    // a random index out of none. With no registrations, both counts may be 0.
    if (options.registrations > 0 && (options.students == 0 || options.courses == 0))
        return QCoreApplication::translate("demo", "Registrations need at least one student and one course.");
    return QString();
}

void fillDemo(store::Database &db, const DemoOptions &options, const DemoProgress &progress)
{
    const QString problem = demoOptionsProblem(options);
    if (!problem.isEmpty())
        throw store::StoreError(problem);
    requireEmpty(db);
    DemoRows rows(options.seed);
    // An exception in any of the fills skips the commit, so no table keeps part of its rows.
    // createDatabaseFile can run this as its fill because it calls it between its own two
    // transactions, not inside one.
    store::Transaction transaction(db);
    fillStudents(db, rows, options.students, progress);
    fillCourses(db, rows, options.courses, progress);
    fillRegistrations(db, rows, options, progress);
    transaction.commit();
}

void ensureDemoDatabase(const QString &path, const DemoOptions &options, const DemoProgress &progress)
{
    // The result is dropped on purpose: false means that path already exists, and that file stays
    // as it is, whatever the options ask for.
    createDatabaseFile(path, false, [&](store::Database &db) { fillDemo(db, options, progress); });
}

} // namespace demo
