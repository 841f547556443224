/*
 * Carries a report from its database to a printer, a PDF file or plain text. openReport checks the
 * database and gives the document the others take. paintPages draws the pages a PageFeed hands
 * over one by one, and exportPdf runs it on a partial file that is committed only after the last
 * page. writeText takes its pages from a PageStream instead. runReportCommand chooses between the
 * two outputs by its arguments and turns exceptions into exit codes.
 */
#include "reportoutput.h"

#include "pagefeed.h"
#include "pagestream.h"
#include "partialfile.h"
#include "storeerror.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <stdexcept>

namespace report {

ReportDocument openReport(const QString &databasePath)
{
    // Built for its check alone and dropped on return: a database it refuses throws here, before
    // there is a document.
    DataEnvironment1 check(databasePath);
    return ReportDocument(databasePath, shortDateToday());
}

bool paintPages(const ReportDocument &document, QPagedPaintDevice &device, int first, int last,
                const Progress &progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error(
            QCoreApplication::translate("report", "The report cannot be printed on this device.").toStdString());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    // The painter's origin is the printable area's corner; the report places
    // itself on the whole sheet.
    QRectF paper = layout.fullRectPixels(resolution);
    // With the printable corner at (100, 100) on the sheet, the sheet begins at (-100, -100) for
    // the painter; with no margins, as in exportPdf, nothing moves.
    paper.translate(-layout.paintRectPixels(resolution).topLeft());
    // Pages 2 to 4 give 3; from page 4 to the end of a known 10 gives 6; an unknown count stays 0.
    int total = 0;
    if (last >= 0)
        total = last - first + 1;
    else if (document.pageCount() > 0)
        total = qMax(0, document.pageCount() - first);
    PageFeed feed(document, first, last);
    int done = 0;
    bool cancelled = false;
    // A refusal sticks: once progress has returned false it is not asked again.
    const auto goOn = [&] {
        cancelled = cancelled || (progress && !progress(done, total));
        return !cancelled;
    };
    while (const std::optional<QList<PrintedBand>> page = feed.next(goOn)) {
        // The device starts with a page open, so a break before the first would leave a blank
        // sheet.
        if (done > 0)
            device.newPage();
        paintPage(painter, *page, document.paperTwips(), paper);
        ++done;
        // A known count may prove too low; it then grows with the pages, so that done never passes
        // total.
        if (total > 0)
            total = qMax(total, done);
        if (!goOn())
            break;
    }
    painter.end();
    return !cancelled;
}

bool exportPdf(const ReportDocument &document, const QString &fileName, const Progress &progress)
{
    store::PartialFile file(fileName);
    {
        // The block ends the writer before the commit, so nothing still uses the device when the
        // file is moved.
        QPdfWriter writer(&file.device());
        writer.setTitle(QStringLiteral("DataReport1"));
        writer.setPageSize(document.pageSize());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!paintPages(document, writer, 0, -1, progress))
            return false;
    }
    file.commit();
    return true;
}

void writeText(const ReportDocument &document, QTextStream &out)
{
    PageStream pages(document);
    while (const std::optional<QList<PrintedBand>> page = pages.next()) {
        for (const QString &line : pageLines(*page))
            out << line << '\n';
    }
    out.flush();
}

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err, const Progress &progress)
{
    const bool pdf = args.size() == 3 && args[1] == QLatin1String("--pdf");
    const bool text = args.size() == 2 && args[1] == QLatin1String("--text");
    if (!pdf && !text) {
        err << "usage: report FILE --pdf OUT.pdf | report FILE --text\n";
        err.flush();
        return 2;
    }
    try {
        const ReportDocument document = openReport(args[0]);
        if (pdf) {
            // Painting text needs the fonts a QGuiApplication sets up; without one the command
            // fails here, before an output file is begun.
            if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                throw std::runtime_error(
                    QCoreApplication::translate("report", "PDF output needs a QGuiApplication.").toStdString());
            exportPdf(document, args[2], progress);
        } else {
            writeText(document, out);
        }
        return 0;
    } catch (const store::StoreError &error) {
        err << error.description() << '\n';
    } catch (const std::exception &error) {
        err << QString::fromStdString(error.what()) << '\n';
    }
    err.flush();
    return 1;
}

} // namespace report
