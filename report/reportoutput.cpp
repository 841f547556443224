#include "reportoutput.h"

#include "pagefeed.h"
#include "storeerror.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <stdexcept>

namespace report {

ReportDocument openReport(const QString &databasePath)
{
    auto data = std::make_shared<DataEnvironment1>(databasePath);
    auto outline = std::make_shared<const ReportOutline>(data->readOutline());
    return ReportDocument(std::move(data), std::move(outline), shortDateToday());
}

bool paintPages(const ReportDocument &document, QPagedPaintDevice &device, int first, int last,
                const Progress &progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("The report cannot be printed on this device.");
    painter.setRenderHint(QPainter::Antialiasing);
    const QPageLayout layout = device.pageLayout();
    const int resolution = device.logicalDpiX();
    // The painter's origin is the printable area's corner; the report places
    // itself on the whole sheet.
    QRectF paper = layout.fullRectPixels(resolution);
    paper.translate(-layout.paintRectPixels(resolution).topLeft());
    const int total = last - first + 1;
    PageFeed feed(document, first, last);
    int done = 0;
    const auto waiting = [&] { return !progress || progress(done, total); };
    while (const std::optional<QList<PrintedBand>> page = feed.next(waiting)) {
        if (done > 0)
            device.newPage();
        paintPage(painter, *page, document.paperTwips(), paper);
        ++done;
        if (progress && !progress(done, total)) {
            painter.end();
            return false;
        }
    }
    if (done < total) { // cancelled while a page was read
        painter.end();
        return false;
    }
    painter.end();
    return true;
}

bool exportPdf(const ReportDocument &document, const QString &fileName, const Progress &progress)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(fileName, file.errorString()).toStdString());
    bool finished = false;
    try {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("DataReport1"));
        writer.setPageSize(document.pageSize());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        finished = paintPages(document, writer, 0, document.pageCount() - 1, progress);
    } catch (...) {
        // A read that failed halfway leaves no truncated report behind.
        file.close();
        file.remove();
        throw;
    }
    file.close();
    if (!finished)
        file.remove();
    else if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(QStringLiteral("%1: %2").arg(fileName, file.errorString()).toStdString());
    return finished;
}

void writeText(const ReportDocument &document, QTextStream &out)
{
    const std::unique_ptr<SelectionStream> stream = document.openStream();
    for (int index = 0; index < document.pageCount(); ++index) {
        for (const QString &line : pageLines(document.page(index, stream.get())))
            out << line << '\n';
    }
    out.flush();
}

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err)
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
            if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
                throw std::runtime_error("PDF output needs a QGuiApplication.");
            exportPdf(document, args[2]);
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
