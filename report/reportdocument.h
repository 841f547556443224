#pragma once

#include "dataenvironment1.h"
#include "pagination.h"

#include <QFont>
#include <QPageSize>
#include <QStringList>

class QPainter;

namespace report {

// A band ready to print: where it stands and the text of each of its controls
// (aligned with controlsOf(section)).
struct PrintedBand {
    PlacedBand place;
    QStringList texts;
};

// A report to print: the database it reads, the date it carries and its paper.
// Its pages are laid out as its rows are read (see PageStream and PreviewPages).
class ReportDocument {
public:
    ReportDocument(QString databasePath, QString today, const QPageSize &pageSize = QPageSize(QPageSize::A4));

    // The same report on another paper (a printer's).
    ReportDocument withPageSize(const QPageSize &pageSize) const;
    // The same report with its number of pages, for progress, when a caller has it.
    ReportDocument withPageCount(int pages) const;

    const QString &databasePath() const { return m_databasePath; }
    const QString &today() const { return m_today; }
    const QPageSize &pageSize() const { return m_pageSize; }
    // The number of pages when known, else 0.
    int pageCount() const { return m_pageCount; }
    // The paper size in twips, and the height between the top and bottom margins.
    QSizeF paperTwips() const;
    int printableHeight() const;

private:
    QString m_databasePath;
    QString m_today;
    QPageSize m_pageSize;
    int m_pageCount = 0;
};

// The texts of a band's controls. course: the course the band belongs to (none for
// page and report bands); row: the selection row of a detail band; groupSize: the
// course's `Aggregate1`.
QStringList bandTexts(const PlacedBand &band, const CourseRow *course, const SelectionRow *row, int groupSize,
                      const QString &today);

// Today's date as the page header prints it: the system's short date format.
QString shortDateToday();

// How a text is set in its control's box (in the font's units). The substitute
// faces set Latin text wider than the original one did, so a text that would
// overrun its box is condensed to fit, down to a width still easy to read, and cut
// with an ellipsis beyond that; a little room is kept at the box's right so that
// no text runs into the next control's.
struct FittedText {
    QString text;
    qreal scale = 1; // horizontal, 1 when the text fits as it is
};
constexpr qreal kNarrowestScale = 0.7;
constexpr int kRoomAfterText = 90; // twips: half an em of the report font
FittedText fitText(const QFont &font, const QString &text, qreal boxWidth);

// Paints a page on a painter whose device shows the whole sheet in `paper`
// (device coordinates): the bands in twips inside the one-inch margins.
void paintPage(QPainter &painter, const QList<PrintedBand> &bands, const QSizeF &paperTwips,
               const QRectF &paper);

// The page as lines of text, one per band that prints something, the controls'
// texts separated by tabs; the rule is an empty line.
QStringList pageLines(const QList<PrintedBand> &bands);

} // namespace report
