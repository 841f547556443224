#include "dataenvironment1.h"

#include "schema.h"
#include "storeerror.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace report {

namespace {

// Selections joined inner to their header and student. One course's rows come
// off the sub_no index; CROSS JOIN fixes that order.
const char *const kCourseSelections =
    " FROM select_son AS s CROSS JOIN select_father AS f CROSS JOIN student_data AS d"
    " WHERE f.register_no = s.register_no AND f.student_no = d.student_no";
// Reading all selections (the counts, the stream below), scanning the headers and
// reaching their selections through the (register_no, sub_no) key index touches no
// select_son row at all: several times faster than going through the sub_no
// index, whose entries point all over the table. The student is looked up once
// per header, not once per selection.
const char *const kAllSelections =
    " FROM select_father AS f CROSS JOIN student_data AS d CROSS JOIN select_son AS s"
    " WHERE f.register_no = s.register_no AND f.student_no = d.student_no";
const char *const kCourses = "SELECT sub_no, sub_name, credit, rowid FROM course ORDER BY rowid";

[[noreturn]] void fail(const QSqlError &error)
{
    throw store::StoreError(error.text(), error.nativeErrorCode());
}

QString nextConnectionName()
{
    static QAtomicInt serial;
    return QStringLiteral("report-%1").arg(serial.fetchAndAddRelaxed(1));
}

void run(QSqlQuery &query)
{
    if (!query.exec())
        fail(query.lastError());
}

// True when the courses' stored order is their numbers' order as the engine sorts
// text (bytes of UTF-8), so the selections can be sorted on their own sub_no.
bool inKeyOrder(const QList<CourseRow> &courses)
{
    for (qsizetype i = 0; i < courses.size(); ++i) {
        if (courses[i].sub_no.isNull())
            return false;
        if (i > 0 && courses[i - 1].sub_no.toString().toUtf8() >= courses[i].sub_no.toString().toUtf8())
            return false;
    }
    return true;
}

} // namespace

DataEnvironment1::DataEnvironment1(const QString &databasePath)
    : m_databasePath(databasePath), m_connectionName(nextConnectionName())
{
    // SQLite would create a missing file; the report must only ever read one.
    if (!QFileInfo(databasePath).isFile())
        throw store::StoreError(QStringLiteral("unable to open database file: %1").arg(databasePath));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(databasePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    try {
        if (!db.open())
            fail(db.lastError());
        // Reading each table reports a file that is no database, or lacks a table,
        // with the engine's own words.
        for (const QString &table : store::requiredTables()) {
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(table)))
                fail(probe.lastError());
        }
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

DataEnvironment1::~DataEnvironment1()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase DataEnvironment1::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QList<CourseRow> DataEnvironment1::Command1()
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(QString::fromLatin1(kCourses)))
        fail(query.lastError());
    run(query);
    QList<CourseRow> courses;
    while (query.next())
        courses.append({query.value(0), query.value(1), query.value(2), query.value(3).toLongLong()});
    if (query.lastError().isValid())
        fail(query.lastError());
    return courses;
}

ReportOutline DataEnvironment1::readOutline()
{
    ReportOutline outline;
    outline.courses = Command1();

    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT s.sub_no, COUNT(*)") + kAllSelections
                       + QStringLiteral(" GROUP BY s.sub_no")))
        fail(query.lastError());
    run(query);
    QHash<QString, int> counts;
    while (query.next())
        counts.insert(query.value(0).toString(), query.value(1).toInt());
    if (query.lastError().isValid())
        fail(query.lastError());

    outline.groupCounts.reserve(outline.courses.size());
    for (const CourseRow &course : outline.courses)
        outline.groupCounts.append(course.sub_no.isNull() ? 0 : counts.value(course.sub_no.toString()));
    return outline;
}

QList<SelectionRow> DataEnvironment1::Command2(const QVariant &subNo, int offset, int limit)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT s.sub_no, s.register_no, d.cname, d.student_no, d.class")
                       + kCourseSelections
                       + QStringLiteral(" AND s.sub_no = ? ORDER BY s.rowid LIMIT ? OFFSET ?")))
        fail(query.lastError());
    query.addBindValue(subNo);
    query.addBindValue(limit);
    query.addBindValue(offset);
    run(query);
    QList<SelectionRow> rows;
    if (limit > 0)
        rows.reserve(limit);
    while (query.next())
        rows.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)});
    if (query.lastError().isValid())
        fail(query.lastError());
    return rows;
}

SelectionStream::SelectionStream(DataEnvironment1 &data, const QList<CourseRow> &courses)
    : m_query(data.connection())
{
    for (qsizetype place = 0; place < courses.size(); ++place)
        if (!courses[place].sub_no.isNull())
            m_places.insert(courses[place].sub_no.toString(), int(place));
    m_query.setForwardOnly(true);
    // The join order of kAllSelections. A catalogue stored in key order is read in
    // sub_no order, which spares the engine a course look-up for every row;
    // otherwise each row's course gives the order.
    const QString statement = inKeyOrder(courses)
        ? QStringLiteral("SELECT s.sub_no, s.register_no, d.cname, d.student_no, d.class") + kAllSelections
              + QStringLiteral(" ORDER BY s.sub_no, s.rowid")
        : QStringLiteral("SELECT s.sub_no, s.register_no, d.cname, d.student_no, d.class"
                         " FROM select_father AS f CROSS JOIN student_data AS d CROSS JOIN select_son AS s"
                         " CROSS JOIN course AS c"
                         " WHERE f.register_no = s.register_no AND f.student_no = d.student_no"
                         " AND c.sub_no = s.sub_no ORDER BY c.rowid, s.rowid");
    if (!m_query.prepare(statement))
        fail(m_query.lastError());
    run(m_query);
    m_hasRow = fetch();
}

bool SelectionStream::fetch()
{
    if (!m_query.next()) {
        if (m_query.lastError().isValid())
            fail(m_query.lastError());
        return false;
    }
    const QString subNo = m_query.value(0).toString();
    if (subNo != m_courseKey || subNo.isNull()) {
        m_courseKey = subNo;
        m_coursePlace = m_places.value(subNo, -1);
    }
    return true;
}

QList<SelectionRow> SelectionStream::take(const CourseRow &course, int count)
{
    QList<SelectionRow> rows;
    const int place = course.sub_no.isNull() ? -1 : m_places.value(course.sub_no.toString(), -1);
    if (place < 0)
        return rows;
    while (m_hasRow && m_coursePlace < place)
        m_hasRow = fetch();
    while (m_hasRow && m_coursePlace == place && rows.size() < count) {
        rows.append({m_query.value(0), m_query.value(1), m_query.value(2), m_query.value(3), m_query.value(4)});
        m_hasRow = fetch();
    }
    return rows;
}

} // namespace report
