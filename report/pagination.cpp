#include "pagination.h"

namespace report {

Pagination::Pagination(QList<int> groupCounts, int pageHeight)
    : m_counts(std::move(groupCounts)), m_pageHeight(pageHeight)
{
    Cursor cursor;
    m_pageStarts.append(cursor);
    int y = bodyTop(0);
    bool pageEmpty = true;
    for (; !atEnd(cursor); advance(cursor)) {
        const int height = sectionHeight(bandAt(cursor).section);
        if (!pageEmpty && y + height > bodyLimit()) {
            m_pageStarts.append(cursor);
            y = bodyTop(int(m_pageStarts.size()) - 1);
        }
        y += height;
        pageEmpty = false;
    }
}

QList<PlacedBand> Pagination::page(int index) const
{
    QList<PlacedBand> bands;
    if (index < 0 || index >= pageCount())
        return bands;
    int y = 0;
    if (index == 0) {
        bands.append({Section::ReportHeader, -1, -1, y});
        y += sectionHeight(Section::ReportHeader);
    }
    bands.append({Section::PageHeader, -1, -1, y});
    y = bodyTop(index);

    const bool last = index + 1 == pageCount();
    for (Cursor cursor = m_pageStarts[index];
         !atEnd(cursor) && (last || cursor < m_pageStarts[index + 1]); advance(cursor)) {
        PlacedBand band = bandAt(cursor);
        band.top = y;
        y += sectionHeight(band.section);
        bands.append(band);
    }
    bands.append({Section::PageFooter, -1, -1, bodyLimit()});
    return bands;
}

int Pagination::stepsOf(int course) const
{
    if (course >= m_counts.size())
        return 1; // the report footer
    const int rows = m_counts[course];
    // Command1_Header, [Grouping_Header, rows x Detail, Grouping_Footer], Command1_Footer
    return rows > 0 ? rows + 4 : 2;
}

bool Pagination::atEnd(const Cursor &cursor) const
{
    return cursor.course >= m_counts.size() && cursor.step >= 1;
}

void Pagination::advance(Cursor &cursor) const
{
    if (++cursor.step == stepsOf(cursor.course) && cursor.course < m_counts.size()) {
        ++cursor.course;
        cursor.step = 0;
    }
}

PlacedBand Pagination::bandAt(const Cursor &cursor) const
{
    if (cursor.course >= m_counts.size())
        return {Section::ReportFooter};
    const int rows = m_counts[cursor.course];
    const int step = cursor.step;
    Section section;
    int row = -1;
    if (step == 0)
        section = Section::Command1_Header;
    else if (rows == 0 || step == rows + 3)
        section = Section::Command1_Footer;
    else if (step == 1)
        section = Section::Command2_Grouping_Header;
    else if (step == rows + 2)
        section = Section::Command2_Grouping_Footer;
    else {
        section = Section::Command2_Detail;
        row = step - 2;
    }
    return {section, cursor.course, row};
}

int Pagination::bodyTop(int pageIndex) const
{
    const int reportHeader = pageIndex == 0 ? sectionHeight(Section::ReportHeader) : 0;
    return reportHeader + sectionHeight(Section::PageHeader);
}

int Pagination::bodyLimit() const
{
    return m_pageHeight - sectionHeight(Section::PageFooter);
}

} // namespace report
