// The course selection report on the big demo database (about 600,000
// selections): the data source's full read against the sqlite3 shell running one
// plain query for the same rows, the time to the preview's first page, and PDF
// export speed and peak memory at two report lengths.
#include "benchsupport.h"
#include "datareport1.h"
#include "guibench.h"
#include "reportoutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Starts a new peak-RSS measurement (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Every row of the three row sets, through the data source, as printing and
// export read them.
void DataSourceRead(benchmark::State &state)
{
    for (auto _ : state) {
        report::DataEnvironment1 data(bench::benchDatabase());
        const report::ReportOutline outline = data.readOutline();
        report::SelectionStream stream(data, outline.courses);
        qint64 rows = 0;
        for (int i = 0; i < outline.courses.size(); ++i)
            rows += stream.take(outline.courses[i], outline.groupCounts[i]).size();
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(DataSourceRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The courses and their counts alone, as the preview reads them before its first page.
void OutlineRead(benchmark::State &state)
{
    for (auto _ : state) {
        report::DataEnvironment1 data(bench::benchDatabase());
        benchmark::DoNotOptimize(data.readOutline());
    }
}
BENCHMARK(OutlineRead)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The rows of one course by offset, as the preview reads a page.
void PageRowsOfOneCourse(benchmark::State &state)
{
    report::DataEnvironment1 data(bench::benchDatabase());
    const report::ReportOutline outline = data.readOutline();
    int course = 0;
    for (auto _ : state) {
        course = (course + 7) % int(outline.courses.size());
        benchmark::DoNotOptimize(data.Command2(outline.courses[course].sub_no, 100, 49));
    }
}
BENCHMARK(PageRowsOfOneCourse)->Unit(benchmark::kMicrosecond);

// Runs statements in the sqlite3 shell on the benchmark database, output discarded.
void runShell(benchmark::State &state, const QString &sql)
{
    for (auto _ : state) {
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        shell.start(QStringLiteral("sqlite3"), {bench::benchDatabase(), sql});
        shell.waitForFinished(-1);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// The same selection rows from one plain query in the sqlite3 shell.
void SqliteShellPlainQuery(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT select_son.sub_no, select_son.register_no, student_data.cname,"
                                   " student_data.student_no, student_data.class"
                                   " FROM select_father, select_son, student_data"
                                   " WHERE select_father.register_no = select_son.register_no"
                                   " AND select_father.student_no = student_data.student_no;"));
}
BENCHMARK(SqliteShellPlainQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The data source's own two statements (the counts, then the rows in report
// order) in the sqlite3 shell: what the engine alone needs for the full read.
void SqliteShellReportQueries(benchmark::State &state)
{
    runShell(state, QStringLiteral("SELECT s.sub_no, COUNT(*)"
                                   " FROM select_father AS f CROSS JOIN student_data AS d CROSS JOIN select_son AS s"
                                   " WHERE f.register_no = s.register_no AND f.student_no = d.student_no"
                                   " GROUP BY s.sub_no;"
                                   " SELECT c.rowid, s.sub_no, s.register_no, d.cname, d.student_no, d.class"
                                   " FROM select_father AS f CROSS JOIN student_data AS d"
                                   " CROSS JOIN select_son AS s CROSS JOIN course AS c"
                                   " WHERE f.register_no = s.register_no AND f.student_no = d.student_no"
                                   " AND c.sub_no = s.sub_no ORDER BY c.rowid, s.rowid;"));
}
BENCHMARK(SqliteShellReportQueries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// From the menu command to the first page on screen.
void FirstPreviewPage(benchmark::State &state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        report::showDataReport1(bench::benchDatabase(), nullptr);
        report::DataReport1 *window = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<report::DataReport1 *>(widget))
                window = candidate;
        if (!window) {
            state.SkipWithError("the preview did not open");
            return;
        }
        QEventLoop loop;
        QObject::connect(window, &report::DataReport1::ready, &loop, &QEventLoop::quit);
        if (!window->isReady())
            loop.exec();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["pages"] = window->pageCount();
        delete window;
    }
}
BENCHMARK(FirstPreviewPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The first N pages to PDF, one page at a time.
void PdfExport(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const report::ReportDocument document = report::openReport(bench::benchDatabase());
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("report.pdf"));
    resetPeakRss();
    const double before = bench::statusKb("VmRSS:");
    // The longest the painting thread goes without a progress call, in which the
    // window handles its events: how long it would seem frozen.
    qint64 longestGap = 0;
    for (auto _ : state) {
        QPdfWriter writer(fileName);
        writer.setPageSize(document.pageSize());
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QElapsedTimer sinceLastCall;
        sinceLastCall.start();
        report::paintPages(document, writer, 0, pages - 1, [&](int, int) {
            longestGap = qMax(longestGap, sinceLastCall.restart());
            return true;
        });
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_growth_MB"] = (bench::statusKb("VmHWM:") - before) / 1024.0;
    state.counters["longest_gap_ms"] = double(longestGap);
}
BENCHMARK(PdfExport)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return bench::runGuiBenchmarks(argc, argv);
}
