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

// Selections joined inner to their header and student, driven from select_son so
// each course's rows come straight off the sub_no index (CROSS JOIN fixes the
// order: the planner's own choice is several times slower here).
const char *const kSelectionJoin =
    " FROM select_son AS s CROSS JOIN select_father AS f CROSS JOIN student_data AS d"
    " WHERE f.register_no = s.register_no AND f.student_no = d.student_no";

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

} // namespace

DataEnvironment1::DataEnvironment1(const QString &databasePath)
    : m_connectionName(nextConnectionName())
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
    if (!query.prepare(QStringLiteral("SELECT sub_no, sub_name, credit FROM course")))
        fail(query.lastError());
    run(query);
    QList<CourseRow> courses;
    while (query.next())
        courses.append({query.value(0), query.value(1), query.value(2)});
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
    if (!query.prepare(QStringLiteral("SELECT s.sub_no, COUNT(d.student_no)") + kSelectionJoin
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
                       + kSelectionJoin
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

} // namespace report
