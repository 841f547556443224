/*
 * Feeds an export with the class list, one row for each student's selection of a course. The
 * outline read at construction fixes the courses and their group counts; next() then serves rows
 * from a buffer that fill() refills from the selection stream, going through the courses in
 * outline order. Both share m_course: it stays on the course of the buffered rows until they are
 * used up, because next() takes the course's own columns from it.
 */
#include "classlistsource.h"

#include "dataenvironment1.h"

namespace exchange {

namespace {

// Selections are read this many at a time.
constexpr int kTake = 1000;

QByteArray text(const QVariant &value)
{
    // A null stays a null QByteArray, which the workbook writer leaves as an unwritten cell.
    return value.isNull() ? QByteArray() : value.toString().toUtf8();
}

class ClassListSource : public RowSource {
public:
    explicit ClassListSource(const QString &databasePath)
        : m_data(databasePath), m_outline(m_data.readOutline()), m_stream(m_data, m_outline.courses)
    {
        for (int count : m_outline.groupCounts)
            m_expected += count;
    }

    QString name() const override { return QStringLiteral("classlist"); }
    QStringList columns() const override
    {
        return {QStringLiteral("sub_no"),     QStringLiteral("sub_name"), QStringLiteral("credit"),
                QStringLiteral("student_no"), QStringLiteral("cname"),    QStringLiteral("class"),
                QStringLiteral("count")};
    }
    qint64 expectedRows() const override { return m_expected; }

    bool next(QList<QByteArray> &row) override
    {
        while (m_next == m_rows.size()) {
            if (!fill())
                return false;
        }
        const report::CourseRow &course = m_outline.courses.at(m_course);
        const report::SelectionRow &selection = m_rows.at(m_next++);
        row = {text(course.sub_no),        text(course.sub_name), text(course.credit),
               text(selection.student_no), text(selection.cname), text(selection.class_),
               QByteArray::number(m_outline.groupCounts.at(m_course))};
        return true;
    }

private:
    // The next rows of the current course, or of the next course that has any.
    bool fill()
    {
        m_rows.clear();
        m_next = 0;
        while (m_course < m_outline.courses.size()) {
            const int left = m_outline.groupCounts.at(m_course) - m_taken;
            if (left > 0) {
                // A group of 2500 comes as blocks of 1000, 1000 and 500; m_taken is then 2500,
                // nothing is left, and the following call moves on.
                m_rows = m_stream.take(m_outline.courses.at(m_course), std::min(left, kTake));
                m_taken += int(m_rows.size());
                if (!m_rows.isEmpty())
                    return true;
            }
            // Also reached when the stream gives no rows though the count promised some, so a
            // short group cannot keep the loop here.
            ++m_course;
            m_taken = 0;
        }
        return false;
    }

    // Declaration order matters: the outline is read through m_data, and the stream is built from
    // both.
    report::DataEnvironment1 m_data;
    report::ReportOutline m_outline;
    report::SelectionStream m_stream;
    qint64 m_expected = 0;
    qsizetype m_course = 0;
    int m_taken = 0;
    QList<report::SelectionRow> m_rows;
    qsizetype m_next = 0;
};

} // namespace

std::unique_ptr<RowSource> classListSource(const QString &databasePath)
{
    return std::make_unique<ClassListSource>(databasePath);
}

} // namespace exchange
