/*
 * Fills an empty database with generated rows inside one transaction. fillDemo checks the options
 * and the tables first, then writes students, courses and registrations in that order, taking the
 * values from one shared DemoRows. Registrations refer to students and courses by index, so they
 * rely on the earlier fills having used the same counts. A failed statement throws
 * store::StoreError, and the unwinding through FillTransaction undoes the partial fill.
 */
#include "demodata.h"

#include "databasefile.h"
#include "demorows.h"
#include "storeerror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tools {

namespace {

[[noreturn]] void fail(const QSqlError &error)
{
    throw store::StoreError(error.text(), error.nativeErrorCode());
}

// The fill's one transaction, rolled back unless committed.
class FillTransaction {
public:
    explicit FillTransaction(QSqlDatabase &database)
        : m_database(database)
    {
        // If this throws, the destructor does not run, so no rollback is tried for a transaction
        // that never began.
        if (!m_database.transaction())
            fail(m_database.lastError());
    }
    ~FillTransaction()
    {
        if (m_open)
            m_database.rollback();
    }
    FillTransaction(const FillTransaction &) = delete;
    FillTransaction &operator=(const FillTransaction &) = delete;

    void commit()
    {
        if (!m_database.commit())
            fail(m_database.lastError());
        // Cleared only after a successful commit; when commit fails, the destructor still rolls
        // back.
        m_open = false;
    }

private:
    QSqlDatabase &m_database;
    bool m_open = true;
};

// One INSERT prepared once and run for every row with bound values.
class Insert {
public:
    Insert(QSqlDatabase &database, const QString &statement)
        : m_query(database)
    {
        if (!m_query.prepare(statement))
            fail(m_query.lastError());
    }

    // Binds by position: values.at(0) goes to the first placeholder, so a row list must keep the
    // column order of its INSERT.
    void run(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            fail(m_query.lastError());
    }

    void finish() { m_query.finish(); }

private:
    QSqlQuery m_query;
};

// Adds four counts in one query; none can be negative, so the sum is 0 only when every one of
// these tables is empty.
void requireEmpty(QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!query.exec("SELECT (SELECT count(*) FROM student_data) + (SELECT count(*) FROM course)"
                    " + (SELECT count(*) FROM select_father) + (SELECT count(*) FROM select_son)"))
        fail(query.lastError());
    if (query.next() && query.value(0).toLongLong() != 0)
        throw store::StoreError("The database already holds rows; demo data goes into an empty database.");
}

void fillStudents(QSqlDatabase &database, DemoRows &rows, int count)
{
    Insert insert(database,
                  "INSERT INTO student_data (student_no, cname, birthplace, birthday, sex, id_no,"
                  " subject, year, period, class, local_address, now_address, telephone,"
                  " portable_tel, graduate_year, graduate_school, graduated, guardian, occupation,"
                  " relation, guardian_address, guardian_tel)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < count; ++i)
        insert.run(rows.student(i));
    insert.finish();
}

void fillCourses(QSqlDatabase &database, DemoRows &rows, int count)
{
    Insert insert(database, "INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)");
    for (int i = 0; i < count; ++i)
        insert.run(rows.course(i));
    insert.finish();
}

// Writes the header row before the selections that carry its register_no. The drawn indexes lie
// below options.students and options.courses, so studentNo() and subNo() give keys the earlier
// fills stored.
void fillRegistrations(QSqlDatabase &database, DemoRows &rows, const DemoOptions &options)
{
    Insert header(database, "INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)");
    Insert selection(database, "INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)");
    for (int i = 0; i < options.registrations; ++i) {
        const DemoRows::Registration registration = rows.nextRegistration(options.students, options.courses);
        header.run({registration.registerNo, DemoRows::studentNo(registration.student), registration.registerDate});
        for (int course : registration.courses)
            selection.run({registration.registerNo, DemoRows::subNo(course)});
    }
    header.finish();
    selection.finish();
}

} // namespace

QString demoOptionsProblem(const DemoOptions &options)
{
    if (options.students < 0 || options.students > DemoRows::maxStudents)
        return QString("The number of students must be 0 to %1.").arg(DemoRows::maxStudents);
    if (options.courses < 0 || options.courses > DemoRows::maxCourses)
        return QString("The number of courses must be 0 to %1.").arg(DemoRows::maxCourses);
    if (options.registrations < 0)
        return "The number of registrations must not be negative.";
    // Zero students or courses are fine without registrations; a registration must draw from both.
    if (options.registrations > 0 && (options.students == 0 || options.courses == 0))
        return "Registrations need at least one student and one course.";
    return QString();
}

void fillDemo(QSqlDatabase &connection, const DemoOptions &options)
{
    const QString problem = demoOptionsProblem(options);
    if (!problem.isEmpty())
        throw store::StoreError(problem);
    requireEmpty(connection);
    // The fills draw from this one generator in turn, so a different student count also changes
    // the courses and registrations for the same seed.
    DemoRows rows(options.seed);
    FillTransaction transaction(connection);
    fillStudents(connection, rows, options.students);
    fillCourses(connection, rows, options.courses);
    fillRegistrations(connection, rows, options);
    transaction.commit();
}

// Ignores the result: a file already at path stays as it is, with the options unchecked. When
// fillDemo throws, the exception leaves createDatabaseFile before anything is moved to path.
void ensureDemoDatabase(const QString &path, const DemoOptions &options)
{
    createDatabaseFile(path, false, [&options](QSqlDatabase &connection) { fillDemo(connection, options); });
}

} // namespace tools
