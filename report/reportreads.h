#pragma once

#include "statement.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace store {
class Database;
}

namespace report {

// A forward-only read of one statement's rows, each value as text (a null stays a
// null QString). The statement holds its read lock until the last row is read or
// the object goes. Throws store::StoreError with the engine's description.
class TextRows {
public:
    bool next() { return m_rows.next(); }
    QString text(int column) const { return m_rows.text(column); }
    qint64 number(int column) const { return text(column).toLongLong(); }

private:
    friend class ReportReads;
    explicit TextRows(store::Statement rows) : m_rows(std::move(rows)) {}
    store::Statement m_rows;
};

// Every read the report makes of the database, on a read-only connection of its
// own opened through the store: the one place where the report speaks SQL. Use it
// on the thread that made it. Selection rows come as sub_no, register_no, cname,
// student_no, class, inner-joined to their header and student.
class ReportReads {
public:
    // Opens an existing database file and checks its tables; throws store::StoreError.
    explicit ReportReads(const QString &databasePath);
    ~ReportReads();
    ReportReads(const ReportReads &) = delete;
    ReportReads &operator=(const ReportReads &) = delete;

    // sub_no, sub_name, credit and the row identity of every course, in stored order.
    TextRows courses();
    // One course's selection rows in stored order, `limit` of them from `offset` on.
    TextRows courseSelections(const QString &subNo, int offset, int limit);
    // How many of one course's selection rows follow the selection `after` (a row
    // identity; the lowest there is, before the first), at most `limit`, and the
    // identity of the last one counted: counted a page's worth at a time, no lock
    // is held long.
    TextRows countCourseSelections(const QString &subNo, qint64 after, int limit);
    // Every selection row of every course, course by course in the courses' stored
    // order, each course's in stored order, as the report prints them: sub_no, cname,
    // student_no, class (register_no, which it does not print, is left out; the
    // engine sorts on disk, and less to sort is sooner sorted). The first form is for
    // a catalogue stored in sub_no order, the second for any other, and gives the
    // course's row identity as a fifth value.
    TextRows allSelectionsBySubNo();
    TextRows allSelectionsByCourse();
    // The lowest and highest row identities of the registration headers (nulls when
    // there are none); the identity of the header `count` places after the one at or
    // after `from` (none past the last); sub_no with the number of selection rows of
    // the headers in a range of identities.
    TextRows headerRange();
    TextRows headerAfter(qint64 from, int count);
    TextRows groupSizes(qint64 firstHeader, qint64 lastHeader);

private:
    TextRows read(const QString &statement, const QVariantList &values = {});
    std::shared_ptr<store::Database> m_database;
};

} // namespace report
