// The course selection report at 10,000, 100,000 and 1,000,000 students (2,000
// courses, one registration a student, about six selections a registration):
// - the preview's first page painted, from the menu command on, and its last page;
// - `school-db report --text` as a whole command, against the engine alone running
//   the plain join of the same rows and the report's own sorted read (the sqlite3
//   shell or psql, output discarded; on a file also the C API in this process);
// - the text written in this process, with its peak memory (RSS);
// - PDF export speed and peak memory at two report lengths.
// Ratios are of medians measured in one run: run the whole program at once. On a
// server with SCHOOL_BENCH_POSTGRES set (see benchsupport.h), on its demo databases.
#include "benchsupport.h"
#include "datareport1.h"
#include "demodata.h"
#include "guibench.h"
#include "reportoutput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The benchmark database of a size (students, in thousands), made on first use.
const QString &database(int thousands)
{
    static QHash<int, QString> paths;
    if (paths.contains(thousands))
        return paths[thousands];
    QString path = QStringLiteral(REPORT_BENCH_DIR "/School-report-%1k.MDB").arg(thousands);
    if (bench::onServer()) {
        path = bench::demoDatabase(thousands * 1000);
    } else if (thousands == 100) {
        path = bench::benchDatabase();
    } else if (thousands == 1000) {
        if (!QFile::exists(path))
            QProcess::execute(QStringLiteral(MAKE_BIG_DEMO), {QStringLiteral(SCHOOL_DB), path});
    } else {
        demo::DemoOptions options;
        options.students = options.registrations = thousands * 1000;
        options.courses = 2000;
        demo::ensureDemoDatabase(path, options);
    }
    return paths[thousands] = path;
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(10)->Arg(100)->Arg(1000);
}

// Starts a new peak-RSS measurement (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeakRss()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

const char kPlainJoin[] =
    "SELECT course.sub_no, course.sub_name, course.credit, student_data.student_no, student_data.cname,"
    " student_data.class FROM course, select_son, select_father, student_data"
    " WHERE course.sub_no = select_son.sub_no AND select_father.register_no = select_son.register_no"
    " AND select_father.student_no = student_data.student_no";
// The report's read of every row (a catalogue stored in sub_no order).
const char kReportStream[] =
    "SELECT s.sub_no, d.cname, d.student_no, d.class"
    " FROM select_father AS f CROSS JOIN student_data AS d CROSS JOIN select_son AS s"
    " WHERE f.register_no = s.register_no AND f.student_no = d.student_no ORDER BY s.sub_no, s.id";

report::DataReport1 *openedPreview()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<report::DataReport1 *>(widget))
            return window;
    return nullptr;
}

// From the menu command to a page painted on screen: the first, or the last (Last
// page pressed as soon as the first shows, so the whole count is inside).
void previewPage(benchmark::State &state, bool last)
{
    const QString path = database(int(state.range(0)));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        report::showDataReport1(path, nullptr);
        report::DataReport1 *window = openedPreview();
        if (!window) {
            state.SkipWithError("the preview did not open");
            return;
        }
        QEventLoop loop;
        QObject::connect(window, &report::DataReport1::pageShown, &loop, [&](int index) {
            if (index == 0 || (window->isPageCountFinal() && index == window->pageCount() - 1))
                loop.quit();
        });
        if (!window->isReady())
            loop.exec();
        if (last && !(window->isPageCountFinal() && window->currentPage() == window->pageCount() - 1)) {
            window->showLastPage();
            loop.exec();
        }
        benchmark::DoNotOptimize(window->grab());
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["pages_known"] = window->pageCount();
        delete window;
    }
}

void FirstPreviewPage(benchmark::State &state)
{
    previewPage(state, false);
}
BENCHMARK(FirstPreviewPage)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void LastPreviewPage(benchmark::State &state)
{
    previewPage(state, true);
}
BENCHMARK(LastPreviewPage)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// Runs a program with its output discarded; the time it took.
double runDiscarding(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

// `school-db report FILE --text > /dev/null`.
void ReportTextCommand(benchmark::State &state)
{
    const QString path = database(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(runDiscarding(QStringLiteral(SCHOOL_DB), {QStringLiteral("report"), path,
                                                                          QStringLiteral("--text")}));
}
BENCHMARK(ReportTextCommand)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// A statement in the engine's shell (sqlite3, or psql on a server), output discarded.
void inShell(benchmark::State &state, const char *statement)
{
    const QString path = database(int(state.range(0)));
    for (auto _ : state) {
        QStringList command = bench::engineShell(path, QString::fromLatin1(statement));
        state.SetIterationTime(runDiscarding(command.takeFirst(), command));
    }
}

// The engine's plain four-table join of the same rows.
void ShellPlainJoin(benchmark::State &state)
{
    inShell(state, kPlainJoin);
}
BENCHMARK(ShellPlainJoin)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The report's own sorted read of every row.
void ShellReportStream(benchmark::State &state)
{
    inShell(state, kReportStream);
}
BENCHMARK(ShellReportStream)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// A statement stepped through the C API in this process, every value read as text.
void stepThrough(benchmark::State &state, const char *statement)
{
    if (bench::onServer()) {
        state.SkipWithError("SQLite's C API reads database files; on a server the shell is the baseline");
        return;
    }
    const QByteArray path = QFile::encodeName(database(int(state.range(0))));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, statement, -1, &query, nullptr);
        std::size_t bytes = 0;
        qint64 rows = 0;
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                benchmark::DoNotOptimize(sqlite3_column_text(query, column));
                bytes += std::size_t(sqlite3_column_bytes(query, column));
            }
            ++rows;
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        state.counters["rows"] = double(rows);
        benchmark::DoNotOptimize(bytes);
    }
}

void CApiPlainJoin(benchmark::State &state)
{
    stepThrough(state, kPlainJoin);
}
BENCHMARK(CApiPlainJoin)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void CApiReportStream(benchmark::State &state)
{
    stepThrough(state, kReportStream);
}
BENCHMARK(CApiReportStream)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// The text written in this process to a discarding device, and its peak memory.
void ReportTextInProcess(benchmark::State &state)
{
    const QString path = database(int(state.range(0)));
    QFile discard(QProcess::nullDevice());
    discard.open(QIODevice::WriteOnly);
    resetPeakRss();
    const double before = bench::statusKb("VmRSS:");
    for (auto _ : state) {
        QTextStream out(&discard);
        report::writeText(report::openReport(path), out);
    }
    state.counters["peak_rss_growth_MB"] = (bench::statusKb("VmHWM:") - before) / 1024.0;
}
BENCHMARK(ReportTextInProcess)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

// The first N pages to PDF, one page at a time, at 100,000 students.
void PdfExport(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const report::ReportDocument document = report::openReport(database(100));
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
