/*
 * Feeds the report's class lists to the exporter as rows of bytes. The constructor reads the
 * courses and counts every group in full, which gives the expected number of rows before the first
 * is asked for; next() then draws the selections from one stream and joins each to its course and
 * that course's count.
 */
#include "classlistsource.h"

#include "dataenvironment1.h"

namespace report {

namespace {

QByteArray text(const QString &value)
{
    return value.isNull() ? QByteArray() : value.toUtf8();
}

class ClassListSource : public exchange::RowSource {
public:
    explicit ClassListSource(const QString &databasePath)
        : m_data(databasePath), m_courses(m_data.Command1()), m_counts(countGroups(m_data)),
          m_stream(m_data, m_courses)
    {
        for (const CourseRow &course : m_courses)
            m_expected += m_counts.groupSize(course);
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
        // Read the place before take(), which moves the stream on: afterwards course() tells where
        // the following row belongs.
        const int place = m_stream.course();
        if (place >= m_courses.size())
            return false;
        const CourseRow &course = m_courses.at(place);
        const SelectionRow selection = m_stream.take();
        row = {text(course.sub_no),        text(course.sub_name), text(course.credit),
               text(selection.student_no), text(selection.cname), text(selection.class_),
               QByteArray::number(m_counts.groupSize(course))};
        return true;
    }

private:
    static GroupCounter countGroups(DataEnvironment1 &data)
    {
        // The count runs to its end here, because groupSize() is complete only once every part is
        // read.
        GroupCounter counter(data);
        while (!counter.isDone())
            counter.countPart();
        return counter;
    }

    // The order of these members matters: they are initialised as declared, the counter and the
    // stream both read through m_data, and the stream needs m_courses already filled.
    DataEnvironment1 m_data;
    QList<CourseRow> m_courses;
    GroupCounter m_counts;
    SelectionStream m_stream;
    qint64 m_expected = 0;
};

} // namespace

std::unique_ptr<exchange::RowSource> classListSource(const QString &databasePath)
{
    return std::make_unique<ClassListSource>(databasePath);
}

} // namespace report
