#pragma once

#include "reportdocument.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QTextStream;

namespace report {

// Called after each page, and at short intervals while the next page's rows are
// read, with the pages done and the pages in all; false cancels.
using Progress = std::function<bool(int done, int total)>;

// Opens the report's data on the database file and lays it out on A4 sheets.
// Throws store::StoreError when the data cannot be opened.
ReportDocument openReport(const QString &databasePath);

// Paints pages first..last (0-based, inclusive) on a paged device, one page at a
// time, so memory stays flat however many pages there are. The rows are read on
// a worker thread (see PageFeed), so the painting thread is never held up by the
// database for longer than a progress interval. False when cancelled.
bool paintPages(const ReportDocument &document, QPagedPaintDevice &device, int first, int last,
                const Progress &progress = {});

// Writes the whole report as a PDF file. False when cancelled; throws
// std::runtime_error when the file cannot be written and store::StoreError when
// the rows cannot be read. A cancelled or failed export leaves no file.
bool exportPdf(const ReportDocument &document, const QString &fileName, const Progress &progress = {});

// Writes every page's lines (see pageLines), page after page.
void writeText(const ReportDocument &document, QTextStream &out);

// The command-line entry: args are "FILE --pdf OUT.pdf" or "FILE --text" (without
// the program and command names). Returns 0 on success, 1 when the database cannot
// be used or the output cannot be written (the description on err), 2 for bad
// arguments. The PDF form needs a QGuiApplication (the offscreen platform will do).
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace report
