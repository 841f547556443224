#include "pagestream.h"

namespace report {

PageStream::PageStream(const ReportDocument &document)
    : m_document(document),
      m_data(document.databasePath()),
      m_courses(m_data.Command1()),
      m_stream(m_data, m_courses),
      m_pagination(document.printableHeight())
{
}

std::optional<QList<PrintedBand>> PageStream::next()
{
    while (m_pagination.knownPages() == m_pagesDone) {
        if (m_pagination.isFinished())
            return std::nullopt;
        readMore();
    }
    return takePage(m_pagesDone++);
}

// One step of the report: the next row of the course being read, or its end and
// the start of the next course, or the end of the report.
void PageStream::readMore()
{
    if (m_course >= 0 && m_stream.course() == m_course) {
        m_unprinted.push_back(m_stream.take());
        m_pagination.addRows(1);
        return;
    }
    if (m_course >= 0)
        m_pagination.endCourse();
    if (++m_course == m_courses.size()) {
        m_pagination.finish();
        return;
    }
    m_pagination.addCourse();
}

QList<PrintedBand> PageStream::takePage(int index)
{
    QList<PrintedBand> page;
    for (const PlacedBand &band : m_pagination.page(index)) {
        const CourseRow *course = band.course >= 0 ? &m_courses[band.course] : nullptr;
        const int groupSize = band.course >= 0 ? m_pagination.groupSize(band.course) : 0;
        if (band.section != Section::Command2_Detail) {
            page.append({band, bandTexts(band, course, nullptr, groupSize, m_document.today())});
            continue;
        }
        page.append({band, bandTexts(band, course, &m_unprinted.front(), groupSize, m_document.today())});
        m_unprinted.pop_front();
    }
    return page;
}

} // namespace report
