#pragma once

#include "reportreads.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace report {

// One row of `Command1`: a course as stored, with its row identity in the file.
struct CourseRow {
    QString sub_no;
    QString sub_name;
    QString credit;
    qint64 rowid = 0;
};

// One row of `Command2`: a selection whose header and student both exist.
struct SelectionRow {
    QString sub_no;
    QString register_no;
    QString cname;
    QString student_no;
    QString class_;
};

// The report's data source: the three nested row sets read with plain queries on a
// connection of its own to the database file (values as text; a null stays a null
// QString). The joins are inner, so selections without header or student appear
// nowhere; a student who selected a course under two registrations is listed and
// counted twice. A course's group is its selection rows; a course without any has
// none. Use it on the thread that made it. Every failure throws store::StoreError
// with the engine's description.
class DataEnvironment1 {
public:
    // Opens the existing file read-only and checks it holds the four tables; never
    // creates a file.
    explicit DataEnvironment1(const QString &databasePath);

    const QString &databasePath() const { return m_databasePath; }
    ReportReads &reads() { return m_reads; }

    // `Command1`: every course, in the order the database returns them.
    QList<CourseRow> Command1();
    // Part of the `Command2` rows of one course's group, in stored order: `limit`
    // rows from `offset` on (a negative limit reads to the end).
    QList<SelectionRow> Command2(const QString &subNo, int offset = 0, int limit = -1);

private:
    QString m_databasePath;
    ReportReads m_reads;
};

// Every `Command2` row of the report front to back from one query: course by course
// in `Command1`'s order, each course's rows in stored order. The engine sorts on
// disk, so memory stays flat however many rows there are.
class SelectionStream {
public:
    // courses: the report's `Command1` rows, in order.
    SelectionStream(DataEnvironment1 &data, const QList<CourseRow> &courses);
    // The place in `courses` of the course the next row belongs to; courses.size()
    // after the last row. Rows of no course are passed over.
    int course() const { return m_course; }
    // The next row, without its register_no (the report does not print it); then
    // course() tells where the one after it belongs.
    SelectionRow take();

private:
    void fetch();
    std::optional<TextRows> m_rows;
    bool m_byCourse;             // the rows carry their course's row identity
    QHash<QString, int> m_places; // sub_no or course row identity -> place in courses
    QString m_key;                // of the last row read
    int m_keyPlace = -1;
    int m_end;
    int m_course = 0;
};

// The size of every course's group, counted a part of the registrations at a time
// (each part a short read, so a writer elsewhere is never kept waiting long): the
// whole count costs about one read of every selection, a small part of what
// counting course by course would.
class GroupCounter {
public:
    explicit GroupCounter(DataEnvironment1 &data);
    // Counts the next part, if any is left; a part that fails may be counted again.
    void countPart();
    bool isDone() const { return m_done; }
    // The share of the registrations counted, 0 to 1.
    double done() const;
    // The size of a course's group, once every part is counted.
    int groupSize(const CourseRow &course) const;

private:
    DataEnvironment1 &m_data;
    qint64 m_first = 0; // the registrations' row identities
    qint64 m_last = 0;
    qint64 m_next = 0;  // the first not counted
    bool m_done = false;
    QHash<QString, int> m_sizes;
};

} // namespace report
