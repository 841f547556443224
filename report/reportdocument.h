#pragma once

#include "dataenvironment1.h"
#include "pagination.h"

#include <QPageSize>
#include <QStringList>
#include <memory>

class QPainter;

namespace report {

// A band ready to print: where it stands and the text of each of its controls
// (aligned with controlsOf(section)).
struct PrintedBand {
    PlacedBand place;
    QStringList texts;
};

// The report laid out on pages of one size. Holds the courses and their counts;
// the selection rows of a page are read from the data source when the page is
// asked for, so a page costs the same whatever the size of the report.
// Copies share the data source and the outline.
class ReportDocument {
public:
    ReportDocument(std::shared_ptr<DataEnvironment1> data, std::shared_ptr<const ReportOutline> outline,
                   QString today, const QPageSize &pageSize = QPageSize(QPageSize::A4));

    // The same report repaginated for another paper size (a printer's).
    ReportDocument withPageSize(const QPageSize &pageSize) const;

    int pageCount() const { return m_pagination.pageCount(); }
    const QPageSize &pageSize() const { return m_pageSize; }
    const QString &databasePath() const { return m_data->databasePath(); }
    std::shared_ptr<const ReportOutline> outline() const { return m_outline; }
    const QString &today() const { return m_today; }
    // The paper size in twips.
    QSizeF paperTwips() const;
    // The bands of a page with their texts; reads the page's selection rows, from
    // the stream when one is given (pages asked for in order, from the first).
    QList<PrintedBand> page(int index, SelectionStream *stream = nullptr) const;
    // A stream of the report's rows for reading it front to back.
    std::unique_ptr<SelectionStream> openStream() const;

private:
    QStringList textsOf(const PlacedBand &band, const SelectionRow *row) const;

    std::shared_ptr<DataEnvironment1> m_data;
    std::shared_ptr<const ReportOutline> m_outline;
    QString m_today;
    QPageSize m_pageSize;
    Pagination m_pagination;
};

// Today's date as the page header prints it: the system's short date format.
QString shortDateToday();

// Paints a page on a painter whose device shows the whole sheet in `paper`
// (device coordinates): the bands in twips inside the one-inch margins.
void paintPage(QPainter &painter, const QList<PrintedBand> &bands, const QSizeF &paperTwips,
               const QRectF &paper);

// The page as lines of text, one per band that prints something, the controls'
// texts separated by tabs; the rule is an empty line.
QStringList pageLines(const QList<PrintedBand> &bands);

} // namespace report
