#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace report {

// One row of `Command1`: a course as stored, with its row identity in the file.
struct CourseRow {
    QVariant sub_no;
    QVariant sub_name;
    QVariant credit;
    qint64 rowid = 0;
};

// One row of `Command2`: a selection whose header and student both exist.
struct SelectionRow {
    QVariant sub_no;
    QVariant register_no;
    QVariant cname;
    QVariant student_no;
    QVariant class_;
};

// The courses with, for each, the size of its group (`Aggregate1`); 0 means the
// course has no group. Band heights are fixed, so this is all the pagination needs.
struct ReportOutline {
    QList<CourseRow> courses;
    QList<int> groupCounts; // aligned with courses
};

// The report's data source: the three nested row sets read with plain queries on a
// connection of its own to the database file. The joins are inner, so selections
// without header or student appear nowhere; a student who selected a course under
// two registrations is listed and counted twice. Every failure throws
// store::StoreError with the engine's description.
class DataEnvironment1 {
public:
    // Opens the existing file read-only and checks it holds the four tables; never
    // creates a file.
    explicit DataEnvironment1(const QString &databasePath);
    ~DataEnvironment1();
    DataEnvironment1(const DataEnvironment1 &) = delete;
    DataEnvironment1 &operator=(const DataEnvironment1 &) = delete;

    const QString &databasePath() const { return m_databasePath; }

    // `Command1`: every course, in the order the database returns them.
    QList<CourseRow> Command1();
    // The courses and the size of each one's group, from one grouped count.
    ReportOutline readOutline();
    // Part of the `Command2` rows of one course's group, in stored order: `limit`
    // rows from `offset` on (a negative limit reads to the end).
    QList<SelectionRow> Command2(const QVariant &subNo, int offset = 0, int limit = -1);

private:
    friend class SelectionStream;
    QSqlDatabase connection() const;
    QString m_databasePath;
    QString m_connectionName;
};

// Every `Command2` row of the report front to back from one query: course by course
// in `Command1`'s order, each course's rows in stored order. What printing and
// export read, instead of one query per page. The engine sorts on disk, so memory
// stays flat however many rows there are. Throws store::StoreError.
class SelectionStream {
public:
    // courses: the report's `Command1` rows, in order.
    SelectionStream(DataEnvironment1 &data, const QList<CourseRow> &courses);
    // The next rows of one course, at most `count`; rows of courses before it that
    // were never asked for, and rows of no course, are passed over.
    QList<SelectionRow> take(const CourseRow &course, int count);

private:
    bool fetch();
    QSqlQuery m_query;
    bool m_hasRow = false;
    QString m_courseKey;   // the current row's sub_no
    int m_coursePlace = -1; // its course's place in Command1's order; -1: no course
    QHash<QString, int> m_places; // sub_no -> place in Command1's order
};

} // namespace report
