#include "reportreads.h"

#include "database.h"

#include <limits>

namespace report {

namespace {

// The joins name their tables in the order the engine is to visit them (CROSS JOIN
// fixes it), each the cheapest found for its read:
// - one course's rows come off the sub_no index, in stored order without a sort;
// - reading all rows, the headers are scanned in stored order and their selections
//   reached through the (register_no, sub_no) key, which holds every selection
//   value: no selection row is visited, and each student is looked up once per
//   header, not once per selection. Several times faster than the sub_no index,
//   whose entries point all over the table.
const QString kSelectionColumns = QStringLiteral("s.sub_no, s.register_no, d.cname, d.student_no, d.class");
const QString kPrintedColumns = QStringLiteral("s.sub_no, d.cname, d.student_no, d.class");
const QString kOneCourse =
    QStringLiteral(" FROM select_son AS s CROSS JOIN select_father AS f CROSS JOIN student_data AS d"
                   " WHERE f.register_no = s.register_no AND f.student_no = d.student_no AND s.sub_no = ?");
const QString kAllTables =
    QStringLiteral(" FROM select_father AS f CROSS JOIN student_data AS d CROSS JOIN select_son AS s");
const QString kAllJoined = QStringLiteral(" WHERE f.register_no = s.register_no AND f.student_no = d.student_no");

} // namespace

ReportReads::ReportReads(const QString &databasePath)
    : m_database(store::Database::OpenDatabase(databasePath, false, true))
{
}

ReportReads::~ReportReads() = default;

TextRows ReportReads::read(const QString &statement, const QVariantList &values)
{
    return TextRows(m_database->Read(statement, values));
}

TextRows ReportReads::courses()
{
    return read(QStringLiteral("SELECT sub_no, sub_name, credit, id FROM course ORDER BY id"));
}

TextRows ReportReads::courseSelections(const QString &subNo, int offset, int limit)
{
    // "To the end" as every engine takes it: a server refuses a negative LIMIT.
    const qint64 rows = limit < 0 ? std::numeric_limits<qint64>::max() : limit;
    return read("SELECT " + kSelectionColumns + kOneCourse + " ORDER BY s.id LIMIT ? OFFSET ?",
                {subNo, rows, offset});
}

TextRows ReportReads::countCourseSelections(const QString &subNo, qint64 after, int limit)
{
    return read("SELECT COUNT(*), MAX(id) FROM (SELECT s.id AS id" + kOneCourse
                    + " AND s.id > ? ORDER BY s.id LIMIT ?) AS page",
                {subNo, after, limit});
}

TextRows ReportReads::allSelectionsBySubNo()
{
    return read("SELECT " + kPrintedColumns + kAllTables + kAllJoined + " ORDER BY s.sub_no, s.id");
}

TextRows ReportReads::allSelectionsByCourse()
{
    return read("SELECT " + kPrintedColumns + ", c.id" + kAllTables + " CROSS JOIN course AS c" + kAllJoined
                + " AND c.sub_no = s.sub_no ORDER BY c.id, s.id");
}

TextRows ReportReads::headerRange()
{
    // Apart, each is one look-up at an end of the table; together, a scan of it.
    return read(QStringLiteral(
        "SELECT (SELECT MIN(id) FROM select_father), (SELECT MAX(id) FROM select_father)"));
}

TextRows ReportReads::headerAfter(qint64 from, int count)
{
    return read(QStringLiteral("SELECT id FROM select_father WHERE id >= ? ORDER BY id LIMIT 1 OFFSET ?"),
                {from, count});
}

TextRows ReportReads::groupSizes(qint64 firstHeader, qint64 lastHeader)
{
    return read("SELECT s.sub_no, COUNT(*)" + kAllTables + kAllJoined
                    + " AND f.id BETWEEN ? AND ? GROUP BY s.sub_no",
                {firstHeader, lastHeader});
}

} // namespace report
