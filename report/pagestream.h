#pragma once

#include "reportdocument.h"

#include <deque>
#include <optional>

namespace report {

// The pages of a report read front to back from one stream of its rows and laid
// out as the rows come, so a page is handed over as soon as its rows are read and
// memory holds at most a page's rows, however long the report. Opens a data
// source of its own: use it on one thread. Throws store::StoreError when the data
// cannot be read.
class PageStream {
public:
    explicit PageStream(const ReportDocument &document);

    // The next page's bands with their texts, or nothing after the last page.
    std::optional<QList<PrintedBand>> next();

private:
    void readMore();
    QList<PrintedBand> takePage(int index);

    ReportDocument m_document;
    DataEnvironment1 m_data;
    QList<CourseRow> m_courses;
    SelectionStream m_stream;
    Pagination m_pagination;
    std::deque<SelectionRow> m_unprinted; // rows read, in order, not yet on a page handed over
    int m_course = -1;                    // the course being read
    int m_pagesDone = 0;
};

} // namespace report
