#include "previewpages.h"

#include <limits>

namespace report {

namespace {

// About a page's rows: reading from the front, the pages are known a page at a time.
constexpr int kRowsPerRead = 64;

} // namespace

PreviewPages::PreviewPages(const ReportDocument &document)
    : m_document(document),
      m_data(document.databasePath()),
      m_courses(m_data.Command1()),
      m_pagination(document.printableHeight()),
      m_counter(m_data)
{
}

void PreviewPages::readThrough(int index)
{
    while (!isComplete() && knownPages() <= index)
        readStep();
}

// The next rows of the course being read, or the start of the next course, or
// the end of the report.
void PreviewPages::readStep()
{
    if (m_course < 0) {
        if (m_pagination.courses() == m_courses.size()) {
            m_pagination.finish();
            return;
        }
        m_course = m_pagination.courses();
        m_rowsRead = 0;
        m_after = std::numeric_limits<qint64>::min();
        m_pagination.addCourse();
        return;
    }
    TextRows counted = m_data.reads().countCourseSelections(m_courses[m_course].sub_no, m_after, kRowsPerRead);
    const int rows = counted.next() ? int(counted.number(0)) : 0;
    if (rows > 0) {
        m_pagination.addRows(rows);
        m_rowsRead += rows;
        m_after = counted.number(1);
    }
    if (rows < kRowsPerRead) {
        m_pagination.endCourse();
        m_course = -1;
    }
}

bool PreviewPages::countPart()
{
    if (isComplete())
        return false;
    m_counter.countPart();
    if (m_counter.isDone())
        completeFromCount();
    return !isComplete();
}

// The courses not yet read get their groups from the count; the course being read
// gets the rest of its group.
void PreviewPages::completeFromCount()
{
    if (m_course >= 0) {
        m_pagination.addRows(qMax(0, m_counter.groupSize(m_courses[m_course]) - m_rowsRead));
        m_pagination.endCourse();
        m_course = -1;
    }
    for (int course = m_pagination.courses(); course < m_courses.size(); ++course) {
        m_pagination.addCourse();
        m_pagination.addRows(m_counter.groupSize(m_courses[course]));
        m_pagination.endCourse();
    }
    m_pagination.finish();
}

QList<PrintedBand> PreviewPages::page(int index)
{
    const QList<PlacedBand> bands = m_pagination.page(index);
    // A page holds at most a run of detail rows per course: read each run at once.
    QList<SelectionRow> rows;
    int runCourse = -1;
    int runFirst = 0;
    QList<PrintedBand> printed;
    printed.reserve(bands.size());
    for (const PlacedBand &band : bands) {
        const CourseRow *course = band.course >= 0 ? &m_courses[band.course] : nullptr;
        const SelectionRow *row = nullptr;
        if (band.section == Section::Command2_Detail) {
            if (band.course != runCourse) {
                int runLength = 0;
                for (const PlacedBand &other : bands)
                    runLength += other.section == Section::Command2_Detail && other.course == band.course;
                rows = m_data.Command2(course->sub_no, band.row, runLength);
                runCourse = band.course;
                runFirst = band.row;
            }
            const int at = band.row - runFirst;
            row = at < rows.size() ? &rows[at] : nullptr;
        }
        const int groupSize = band.course >= 0 ? m_pagination.groupSize(band.course) : 0;
        printed.append({band, bandTexts(band, course, row, groupSize, m_document.today())});
    }
    return printed;
}

} // namespace report
