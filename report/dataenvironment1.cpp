#include "dataenvironment1.h"

namespace report {

namespace {

// Registrations counted in one part: a few tenths of a second at most.
constexpr int kHeadersPerPart = 20000;

// True when the courses' stored order is their numbers' order as the engine sorts
// text (bytes of UTF-8), so the selections can be sorted on their own sub_no.
bool inKeyOrder(const QList<CourseRow> &courses)
{
    for (qsizetype i = 0; i < courses.size(); ++i) {
        if (courses[i].sub_no.isNull())
            return false;
        if (i > 0 && courses[i - 1].sub_no.toUtf8() >= courses[i].sub_no.toUtf8())
            return false;
    }
    return true;
}

} // namespace

DataEnvironment1::DataEnvironment1(const QString &databasePath)
    : m_databasePath(databasePath), m_reads(databasePath)
{
}

QList<CourseRow> DataEnvironment1::Command1()
{
    TextRows rows = m_reads.courses();
    QList<CourseRow> courses;
    while (rows.next())
        courses.append({rows.text(0), rows.text(1), rows.text(2), rows.number(3)});
    return courses;
}

QList<SelectionRow> DataEnvironment1::Command2(const QString &subNo, int offset, int limit)
{
    TextRows rows = m_reads.courseSelections(subNo, offset, limit);
    QList<SelectionRow> selections;
    if (limit > 0)
        selections.reserve(limit);
    while (rows.next())
        selections.append({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)});
    return selections;
}

SelectionStream::SelectionStream(DataEnvironment1 &data, const QList<CourseRow> &courses)
    : m_byCourse(!inKeyOrder(courses)), m_end(int(courses.size()))
{
    // Without courses there is no row to read.
    if (courses.isEmpty()) {
        m_course = m_end;
        return;
    }
    m_rows.emplace(m_byCourse ? data.reads().allSelectionsByCourse() : data.reads().allSelectionsBySubNo());
    // A catalogue stored in key order is read in sub_no order, which spares the
    // engine a course look-up for every row; otherwise each row's course gives the
    // order (and a sub_no that two courses share gives both their rows).
    for (qsizetype place = 0; place < courses.size(); ++place) {
        const QString key = m_byCourse ? QString::number(courses[place].rowid) : courses[place].sub_no;
        m_places.insert(key, int(place));
    }
    fetch();
}

void SelectionStream::fetch()
{
    while (m_rows->next()) {
        // Rows come a course at a time: look a key up only when it changes.
        const QString key = m_rows->text(m_byCourse ? 4 : 0);
        if (key != m_key || key.isNull()) {
            m_key = key;
            m_keyPlace = m_places.value(key, -1);
        }
        if (m_keyPlace >= 0) {
            m_course = m_keyPlace;
            return;
        }
    }
    m_course = m_end;
}

SelectionRow SelectionStream::take()
{
    SelectionRow row{m_byCourse ? m_rows->text(0) : m_key, QString(), m_rows->text(1), m_rows->text(2),
                     m_rows->text(3)};
    fetch();
    return row;
}

GroupCounter::GroupCounter(DataEnvironment1 &data) : m_data(data)
{
    TextRows range = data.reads().headerRange();
    m_done = !range.next() || range.text(0).isNull();
    if (!m_done) {
        m_first = m_next = range.number(0);
        m_last = range.number(1);
    }
}

void GroupCounter::countPart()
{
    if (isDone())
        return;
    // Parts hold as many registrations each however their identities are spread.
    TextRows after = m_data.reads().headerAfter(m_next, kHeadersPerPart);
    const bool lastPart = !after.next();
    const qint64 upTo = lastPart ? m_last : after.number(0) - 1;
    // Added up only once the whole part is read, so a part that fails can be read again.
    QList<std::pair<QString, int>> sizes;
    TextRows rows = m_data.reads().groupSizes(m_next, upTo);
    while (rows.next())
        if (!rows.text(0).isNull())
            sizes.append({rows.text(0), int(rows.number(1))});
    for (const auto &[subNo, size] : sizes)
        m_sizes[subNo] += size;
    m_done = lastPart;
    m_next = upTo + (lastPart ? 0 : 1);
}

double GroupCounter::done() const
{
    return isDone() ? 1.0 : double(m_next - m_first) / (double(m_last) - double(m_first) + 1);
}

int GroupCounter::groupSize(const CourseRow &course) const
{
    return course.sub_no.isNull() ? 0 : m_sizes.value(course.sub_no);
}

} // namespace report
