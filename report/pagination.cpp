/*
 * Works out a report's page breaks from fixed band heights and the rows in each course. Calls must
 * follow report order: addCourse(), addRows(), endCourse() for each course, then finish(). They
 * hand their bands to place(), which stores only the cursor where each page starts; page()
 * rebuilds the bands by walking from one start to the next. The step numbers passed to place()
 * must therefore agree with stepsOf() and bandAt().
 */
#include "pagination.h"

namespace report {

// The first page's start is stored at once, so knownPages() begins at 1 - 1 = 0.
Pagination::Pagination(int pageHeight) : m_pageHeight(pageHeight), m_pageStarts{Cursor{}}, m_y(bodyTop(0))
{
}

void Pagination::place(Section section, Cursor cursor)
{
    const int height = sectionHeight(section);
    // With a limit of 1000 and m_y at 900, a band of 100 still fits and one of 101 opens a page.
    // The very first band never does, or page 0 would be left without a body.
    if (m_placedAny && m_y + height > bodyLimit()) {
        m_pageStarts.append(cursor);
        m_y = bodyTop(int(m_pageStarts.size()) - 1);
    }
    m_y += height;
    m_placedAny = true;
}

void Pagination::addCourse()
{
    m_counts.append(0);
    place(Section::Command1_Header, {courses() - 1, 0});
}

void Pagination::addRows(int count)
{
    const int course = courses() - 1;
    for (int i = 0; i < count; ++i) {
        int &rows = m_counts[course];
        if (rows == 0)
            place(Section::Command2_Grouping_Header, {course, 1});
        place(Section::Command2_Detail, {course, 2 + rows});
        ++rows;
    }
}

void Pagination::endCourse()
{
    const int course = courses() - 1;
    const int rows = m_counts[course];
    if (rows > 0)
        place(Section::Command2_Grouping_Footer, {course, rows + 2});
    place(Section::Command1_Footer, {course, rows > 0 ? rows + 3 : 1});
}

void Pagination::finish()
{
    place(Section::ReportFooter, {courses(), 0});
    m_finished = true;
}

QList<PlacedBand> Pagination::page(int index) const
{
    QList<PlacedBand> bands;
    if (index < 0 || index >= knownPages())
        return bands;
    int y = 0;
    if (index == 0) {
        bands.append({Section::ReportHeader, -1, -1, y});
        y += sectionHeight(Section::ReportHeader);
    }
    bands.append({Section::PageHeader, -1, -1, y});
    y = bodyTop(index);

    const bool last = index + 1 == int(m_pageStarts.size());
    // The report footer sits at step 0 after the last course, so step 1 is the end just past it.
    const Cursor end = last ? Cursor{courses(), 1} : m_pageStarts[index + 1];
    for (Cursor cursor = m_pageStarts[index]; cursor < end; advance(cursor)) {
        PlacedBand band = bandAt(cursor);
        band.top = y;
        y += sectionHeight(band.section);
        bands.append(band);
    }
    bands.append({Section::PageFooter, -1, -1, bodyLimit()});
    return bands;
}

// With 3 rows: header 0, group header 1, details 2 to 4, group footer 5, course footer 6, so 7
// steps.
int Pagination::stepsOf(int course) const
{
    const int rows = m_counts[course];
    // Command1_Header, [Grouping_Header, rows x Detail, Grouping_Footer], Command1_Footer
    return rows > 0 ? rows + 4 : 2;
}

void Pagination::advance(Cursor &cursor) const
{
    // The step is raised inside the condition; reaching the course's end moves on to step 0 of the
    // next.
    if (cursor.course < courses() && ++cursor.step == stepsOf(cursor.course)) {
        ++cursor.course;
        cursor.step = 0;
    } else if (cursor.course == courses()) {
        ++cursor.step;
    }
}

// Leaves top at 0; page() fills it in.
PlacedBand Pagination::bandAt(const Cursor &cursor) const
{
    if (cursor.course >= courses())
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
