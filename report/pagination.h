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

// The page breaks of the report. Band heights are fixed, so they follow from the
// size of each course's group alone: pages are known before any selection row is
// read, and a page's rows are fetched only when it is drawn. Bands never split; a
// course group may go on over the next page, which opens with the page header.
class Pagination {
public:
    // groupCounts: per course in report order, its `Aggregate1` (0: no group).
    // pageHeight: the printable height between the top and bottom margins.
    Pagination(QList<int> groupCounts, int pageHeight);

    int pageCount() const { return int(m_pageStarts.size()); }
    // The bands of one page, top to bottom: the report header (first page only),
    // the page header, the body bands, the report footer (last page only) and the
    // page footer at the foot of the page.
    QList<PlacedBand> page(int index) const;

private:
    // A place in the stream of body bands: a course and the step within its bands;
    // course == courses means the report footer.
    struct Cursor {
        int course = 0;
        int step = 0;
        auto operator<=>(const Cursor &) const = default;
    };
    int stepsOf(int course) const;
    bool atEnd(const Cursor &cursor) const;
    void advance(Cursor &cursor) const;
    PlacedBand bandAt(const Cursor &cursor) const;
    int bodyTop(int pageIndex) const;
    int bodyLimit() const;

    QList<int> m_counts;
    int m_pageHeight;
    QList<Cursor> m_pageStarts;
};

} // namespace report
