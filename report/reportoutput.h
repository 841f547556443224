#pragma once

#include "reportdocument.h"

#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QTextStream;

namespace report {

// Called after each page, and at short intervals while the next page's rows are
// read, with the pages done and the pages in all (0 while that is not known);
// false cancels.
using Progress = std::function<bool(int done, int total)>;

// The report of a database file as of today on A4 sheets, once the file is found
// to hold the report's tables. Throws store::StoreError when it cannot be read.
ReportDocument openReport(const QString &databasePath);

// Paints pages first..last (0-based, inclusive; a negative last paints to the end)
// on a paged device, one page at a time as the rows are read, so memory stays flat
// however many pages there are. The rows are read on a worker thread (see
// PageFeed), so the painting thread is never held up by the database for longer
// than a progress interval. False when cancelled.
bool paintPages(const ReportDocument &document, QPagedPaintDevice &device, int first, int last,
                const Progress &progress = {});

// Writes the whole report as a PDF file, beside the file's place and moved there
// when complete (see PartialFile): a file of that name stays as it was until then.
// False when cancelled; throws std::runtime_error when the file cannot be written
// and store::StoreError when the rows cannot be read.
bool exportPdf(const ReportDocument &document, const QString &fileName, const Progress &progress = {});

// Writes every page's lines (see pageLines), page after page as the rows are read.
void writeText(const ReportDocument &document, QTextStream &out);

// The command-line entry: args are "FILE --pdf OUT.pdf" or "FILE --text" (without
// the program and command names). Returns 0 on success, 1 when the database cannot
// be used or the output cannot be written (the description on err), 2 for bad
// arguments. The PDF form needs a QGuiApplication (the offscreen platform will do)
// and tells `progress` of its pages as exportPdf does.
int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err, const Progress &progress = {});

} // namespace report
