#pragma once

#include "reportdocument.h"

namespace report {

// The pages of a report as the preview shows them: laid out from the front as
// far as they are read (a page's worth of rows counted at a time), so the first
// page shows at once whatever the size of the report, and completed by a count of
// every course's group made a part at a time (see GroupCounter). A page's rows are
// read when the page is asked for. Opens a data source of its own: use it on one
// thread. Every failure throws store::StoreError.
class PreviewPages {
public:
    explicit PreviewPages(const ReportDocument &document);

    // Pages laid out so far; once complete, all of them.
    int knownPages() const { return m_pagination.knownPages(); }
    bool isComplete() const { return m_pagination.isFinished(); }
    // The share of the count done, 0 to 1.
    double counted() const { return isComplete() ? 1.0 : m_counter.done(); }

    // Reads from the front until page `index` is laid out or the report ends.
    void readThrough(int index);
    // Counts the next part; once the last part is counted, every page is laid out.
    // False when there is nothing left to count.
    bool countPart();
    // The bands of a laid-out page with their texts. Rows deleted since they were
    // counted leave their lines blank rather than shift the page.
    QList<PrintedBand> page(int index);

private:
    void readStep();
    void completeFromCount();

    ReportDocument m_document;
    DataEnvironment1 m_data;
    QList<CourseRow> m_courses;
    Pagination m_pagination;
    GroupCounter m_counter;
    int m_course = -1;   // the course being read, -1 between courses
    int m_rowsRead = 0;  // of that course
    qint64 m_after = 0;  // the last of its selections read
};

} // namespace report
