#include "reportdocument.h"

#include <QDate>
#include <QLocale>
#include <QFontMetricsF>
#include <QPainter>

namespace report {

namespace {

int printableHeight(const QPageSize &pageSize)
{
    return qRound(pageSize.size(QPageSize::Inch).height() * 1440.0) - 2 * kMargin;
}

// The substitute faces set Latin text wider than the original one did, so a text
// that would overrun its box is condensed to fit rather than cut off.
void drawFitted(QPainter &painter, const QFont &font, const QRectF &box, const QString &text)
{
    painter.setFont(font);
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    if (width <= box.width()) {
        painter.drawText(box, flags, text);
        return;
    }
    painter.save();
    painter.translate(box.left(), 0);
    painter.scale(box.width() / width, 1);
    painter.drawText(QRectF(0, box.top(), width, box.height()), flags, text);
    painter.restore();
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

ReportDocument::ReportDocument(std::shared_ptr<DataEnvironment1> data,
                               std::shared_ptr<const ReportOutline> outline, QString today,
                               const QPageSize &pageSize)
    : m_data(std::move(data)),
      m_outline(std::move(outline)),
      m_today(std::move(today)),
      m_pageSize(pageSize),
      m_pagination(m_outline->groupCounts, printableHeight(pageSize))
{
}

ReportDocument ReportDocument::withPageSize(const QPageSize &pageSize) const
{
    return ReportDocument(m_data, m_outline, m_today, pageSize);
}

QSizeF ReportDocument::paperTwips() const
{
    return m_pageSize.size(QPageSize::Inch) * 1440.0;
}

std::unique_ptr<SelectionStream> ReportDocument::openStream() const
{
    return std::make_unique<SelectionStream>(*m_data, m_outline->courses);
}

QList<PrintedBand> ReportDocument::page(int index, SelectionStream *stream) const
{
    const QList<PlacedBand> bands = m_pagination.page(index);
    // A page holds at most a run of detail rows per course: read each run at once.
    QList<SelectionRow> rows;
    int runCourse = -1;
    int runFirst = 0;
    QList<PrintedBand> printed;
    printed.reserve(bands.size());
    for (const PlacedBand &band : bands) {
        const SelectionRow *row = nullptr;
        if (band.section == Section::Command2_Detail) {
            if (band.course != runCourse) {
                int runLength = 0;
                for (const PlacedBand &other : bands)
                    runLength += other.section == Section::Command2_Detail && other.course == band.course;
                const CourseRow &course = m_outline->courses[band.course];
                rows = stream ? stream->take(course, runLength)
                              : m_data->Command2(course.sub_no, band.row, runLength);
                runCourse = band.course;
                runFirst = band.row;
            }
            // Rows deleted since the count leave their lines blank rather than shift.
            const int at = band.row - runFirst;
            row = at < rows.size() ? &rows[at] : nullptr;
        }
        printed.append({band, textsOf(band, row)});
    }
    return printed;
}

QStringList ReportDocument::textsOf(const PlacedBand &band, const SelectionRow *row) const
{
    static const SelectionRow noRow;
    const SelectionRow &selection = row ? *row : noRow;
    const CourseRow *course = band.course >= 0 ? &m_outline->courses[band.course] : nullptr;
    QStringList texts;
    for (const Control &control : controlsOf(band.section)) {
        switch (control.field) {
        case Field::Label: texts << control.text; break;
        case Field::Today: texts << m_today; break;
        case Field::CourseNo: texts << textOf(course->sub_no); break;
        case Field::CourseName: texts << textOf(course->sub_name); break;
        case Field::Credit: texts << textOf(course->credit); break;
        case Field::StudentNo: texts << textOf(selection.student_no); break;
        case Field::StudentName: texts << textOf(selection.cname); break;
        case Field::StudentClass: texts << textOf(selection.class_); break;
        case Field::Aggregate1: texts << QString::number(m_outline->groupCounts[band.course]); break;
        case Field::Rule: texts << QString(); break;
        }
    }
    return texts;
}

QString shortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void paintPage(QPainter &painter, const QList<PrintedBand> &bands, const QSizeF &paperTwips,
               const QRectF &paper)
{
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(paper.width() / paperTwips.width(), paper.height() / paperTwips.height());
    painter.translate(kMargin, kMargin);
    painter.setPen(QPen(Qt::black, 15)); // one pixel at 96 dpi
    for (const PrintedBand &band : bands) {
        const QList<Control> &controls = controlsOf(band.place.section);
        for (int i = 0; i < controls.size(); ++i) {
            const Control &control = controls[i];
            const int top = band.place.top + control.top;
            if (control.field == Field::Rule) {
                painter.drawLine(control.left, top, control.left + control.width, top);
                continue;
            }
            drawFitted(painter, controlFont(control), QRectF(control.left, top, control.width, control.height),
                       band.texts[i]);
        }
    }
    painter.restore();
}

QStringList pageLines(const QList<PrintedBand> &bands)
{
    QStringList lines;
    for (const PrintedBand &band : bands) {
        if (controlsOf(band.place.section).isEmpty())
            continue;
        QStringList fields;
        // A tab or line break inside a value would split its field or line.
        for (QString text : band.texts)
            fields << text.replace(QLatin1Char('\t'), QLatin1Char(' '))
                          .replace(QLatin1Char('\n'), QLatin1Char(' '))
                          .replace(QLatin1Char('\r'), QLatin1Char(' '));
        lines << fields.join(QLatin1Char('\t'));
    }
    return lines;
}

} // namespace report
