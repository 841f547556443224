/*
 * Turns a report's placed bands into texts, then into a painted page or plain lines. bandTexts
 * makes one string per control of a band, and paintPage and pageLines take those strings in the
 * same order, so all three depend on controlsOf giving the same list for a section. Positions are
 * in twips, 1440 to the inch, and are scaled to the target rectangle only when painting.
 */
#include "reportdocument.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace report {

ReportDocument::ReportDocument(QString databasePath, QString today, const QPageSize &pageSize)
    : m_databasePath(std::move(databasePath)), m_today(std::move(today)), m_pageSize(pageSize)
{
}

ReportDocument ReportDocument::withPageSize(const QPageSize &pageSize) const
{
    // Built afresh rather than copied, so a page count set earlier by withPageCount is not carried
    // over; set the size first, then the count.
    return ReportDocument(m_databasePath, m_today, pageSize);
}

ReportDocument ReportDocument::withPageCount(int pages) const
{
    ReportDocument document = *this;
    document.m_pageCount = pages;
    return document;
}

QSizeF ReportDocument::paperTwips() const
{
    return m_pageSize.size(QPageSize::Inch) * 1440.0;
}

int ReportDocument::printableHeight() const
{
    // Letter paper, 11 inches high, gives 15840 twips less the top and bottom margins.
    return qRound(paperTwips().height()) - 2 * kMargin;
}

// Each case appends exactly one string, even an empty one for a Rule, which keeps texts[i] matched
// to control i. A null row leaves the selection's fields blank, but course must not be null for a
// section that has course fields.
QStringList bandTexts(const PlacedBand &band, const CourseRow *course, const SelectionRow *row, int groupSize,
                      const QString &today)
{
    static const SelectionRow noRow;
    const SelectionRow &selection = row ? *row : noRow;
    QStringList texts;
    for (const Control &control : controlsOf(band.section)) {
        switch (control.field) {
        case Field::Label: texts << control.text; break;
        case Field::Today: texts << today; break;
        case Field::CourseNo: texts << course->sub_no; break;
        case Field::CourseName: texts << course->sub_name; break;
        case Field::Credit: texts << course->credit; break;
        case Field::StudentNo: texts << selection.student_no; break;
        case Field::StudentName: texts << selection.cname; break;
        case Field::StudentClass: texts << selection.class_; break;
        case Field::Aggregate1: texts << QString::number(groupSize); break;
        case Field::Rule: texts << QString(); break;
        }
    }
    return texts;
}

QString shortDateToday()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// Squeezes before it cuts: text 125 wide in a room of 100 gets scale 0.8 if kNarrowestScale allows
// it. Otherwise it is elided to room / kNarrowestScale, the width that fills the room once
// squeezed.
FittedText fitText(const QFont &font, const QString &text, qreal boxWidth)
{
    const QFontMetricsF metrics(font);
    const qreal room = boxWidth - kRoomAfterText;
    const qreal width = metrics.horizontalAdvance(text);
    if (width <= room)
        return {text, 1};
    if (width * kNarrowestScale <= room)
        return {text, room / width};
    return {metrics.elidedText(text, Qt::ElideRight, room / kNarrowestScale), kNarrowestScale};
}

namespace {

void drawFitted(QPainter &painter, const QFont &font, const QRectF &box, const QString &text)
{
    painter.setFont(font);
    const FittedText fitted = fitText(font, text, box.width());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.save();
    // Moving the origin to the box's left edge first keeps that edge in place when x is scaled.
    // The width is divided by the scale to cancel it: 200 at 0.8 becomes 250, again 200 on paper.
    painter.translate(box.left(), 0);
    painter.scale(fitted.scale, 1);
    painter.drawText(QRectF(0, box.top(), box.width() / fitted.scale, box.height()), flags, fitted.text);
    painter.restore();
}

} // namespace

void paintPage(QPainter &painter, const QList<PrintedBand> &bands, const QSizeF &paperTwips,
               const QRectF &paper)
{
    painter.save();
    painter.translate(paper.topLeft());
    painter.scale(paper.width() / paperTwips.width(), paper.height() / paperTwips.height());
    // Comes after the scaling because the margin is in twips too.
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
    // A tab or line break inside a value would split its field or line.
    const auto breaksLine = [](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; };
    QStringList lines;
    for (const PrintedBand &band : bands) {
        // A band without controls gives no line, while a Rule still takes up an empty field.
        if (controlsOf(band.place.section).isEmpty())
            continue;
        QString line;
        for (qsizetype i = 0; i < band.texts.size(); ++i) {
            const QString &text = band.texts[i];
            if (i > 0)
                line += u'\t';
            if (std::none_of(text.begin(), text.end(), breaksLine)) {
                line += text;
                continue;
            }
            for (QChar c : text)
                line += breaksLine(c) ? QChar(u' ') : c;
        }
        lines << line;
    }
    return lines;
}

} // namespace report
