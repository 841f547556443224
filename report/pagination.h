#pragma once

#include "bandlayout.h"

#include <QList>

namespace report {

// A band placed on a page: its section, the course and selection row it prints
// (-1 where none), and its top in twips below the top margin.
struct PlacedBand {
    Section section;
    int course = -1;
    int row = -1;
    int top = 0;
};

// The page breaks of the report, laid out as its rows are read: courses and their
// selection rows are added in report order, and a page is known as soon as the
// band after it is placed. Band heights are fixed, so the breaks follow from the
// size of each course's group alone, whether the rows are added one by one or a
// whole group at once. Bands never split; a course group may go on over the next
// page, which opens with the page header.
class Pagination {
public:
    // pageHeight: the printable height between the top and bottom margins.
    explicit Pagination(int pageHeight);

    // The next course (its header band).
    void addCourse();
    // Selection rows of the course added last (its group's header comes with the first).
    void addRows(int count);
    // The end of the course added last: its group's footer when it had rows, its rule.
    void endCourse();
    // The end of the report (its footer): every page is then known.
    void finish();

    bool isFinished() const { return m_finished; }
    // Pages whose bands are all placed: every page once finished.
    int knownPages() const { return int(m_pageStarts.size()) - (m_finished ? 0 : 1); }
    int courses() const { return int(m_counts.size()); }
    // The rows added to a course so far: its `Aggregate1` once the course has ended.
    int groupSize(int course) const { return m_counts[course]; }
    // The bands of a known page, top to bottom: the report header (first page only),
    // the page header, the body bands, the report footer (last page only) and the
    // page footer at the foot of the page.
    QList<PlacedBand> page(int index) const;

private:
    // A place in the stream of body bands: a course and the step within its bands;
    // course == courses() after finish() is the report footer.
    struct Cursor {
        int course = 0;
        int step = 0;
        auto operator<=>(const Cursor &) const = default;
    };
    void place(Section section, Cursor cursor);
    int stepsOf(int course) const;
    void advance(Cursor &cursor) const;
    PlacedBand bandAt(const Cursor &cursor) const;
    int bodyTop(int pageIndex) const;
    int bodyLimit() const;

    int m_pageHeight;
    QList<int> m_counts;
    QList<Cursor> m_pageStarts;
    int m_y;                  // where the next band goes on the last page
    bool m_placedAny = false;
    bool m_finished = false;
};

} // namespace report
