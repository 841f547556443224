// Import and export of spreadsheets at district scale: 100,000 students from CSV
// into an empty database, the same students exported to CSV and XLSX, and the
// import preview showing the first rows of a 100,000-row file. Memory is read as
// the resident set; run one benchmark a process (--benchmark_filter) for memory.
// The engine's own time for the same work is taken on whole commands, side by side:
//   farm-bench --vs "sh -c 'rm -f b.db; exec sqlite3 b.db \".import --csv s.csv t\"'"
//     -- sh -c 'rm -f a.db; school-db init a.db; exec school-db import a.db --students s.csv'
//   farm-bench --vs "sh -c 'exec sqlite3 -csv -header DB \"SELECT <22 columns> FROM student_data
//     ORDER BY id\" > b.csv'" -- school-db export DB student_data --csv a.csv
#include "benchsupport.h"
#include "database.h"
#include "databasefile.h"
#include "exchangestore.h"
#include "exporter.h"
#include "guibench.h"
#include "importer.h"
#include "importpreview.h"
#include "recordset.h"
#include "session.h"
#include "tables.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The demo database's students as a CSV file of `rows` rows, made once.
QString studentsCsv(int rows)
{
    const QString path = folder().filePath(QStringLiteral("students-%1.csv").arg(rows));
    if (QFile::exists(path))
        return path;
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    exchange::ExchangeStore store(*db);
    auto source = exchange::tableSource(store, exchange::studentTable());
    struct Limited : exchange::RowSource {
        exchange::RowSource &source;
        qint64 left;
        Limited(exchange::RowSource &s, qint64 n) : source(s), left(n) {}
        QString name() const override { return source.name(); }
        QStringList columns() const override { return source.columns(); }
        bool next(QList<QByteArray> &row) override { return left-- > 0 && source.next(row); }
    } limited(*source, rows);
    exchange::writeCsv(path, limited);
    return path;
}

QString emptyDatabase()
{
    const QString path = folder().filePath(QStringLiteral("empty.MDB"));
    demo::createDatabaseFile(path, true);
    return path;
}

void ImportStudentsCsv(benchmark::State &state)
{
    const QString csv = studentsCsv(int(state.range(0)));
    exchange::ImportListener quiet;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = emptyDatabase();
        state.ResumeTiming();
        auto db = store::Database::OpenDatabase(path);
        exchange::ExchangeStore store(*db);
        const exchange::ImportSummary summary =
            exchange::importFile(store, exchange::ImportKind::Students, csv, {}, quiet);
        if (!summary.stored)
            state.SkipWithError("not stored");
        state.counters["rows"] = summary.added;
    }
    state.counters["file_MB"] = double(QFile(csv).size()) / 1e6;
    state.counters["rss_kB"] = bench::statusKb("VmRSS:");
    state.counters["peak_kB"] = bench::statusKb("VmHWM:");
}

void ExportStudents(benchmark::State &state, bool xlsx)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    const QString out = folder().filePath(xlsx ? QStringLiteral("out.xlsx") : QStringLiteral("out.csv"));
    for (auto _ : state) {
        exchange::ExchangeStore store(*db);
        auto source = exchange::tableSource(store, exchange::studentTable());
        if (xlsx)
            exchange::writeXlsx(out, {source.get()});
        else
            exchange::writeCsv(out, *source);
    }
    state.counters["file_MB"] = double(QFile(out).size()) / 1e6;
    state.counters["peak_kB"] = bench::statusKb("VmHWM:");
}

void ExportStudentsCsv(benchmark::State &state)
{
    ExportStudents(state, false);
}

void ExportStudentsXlsx(benchmark::State &state)
{
    ExportStudents(state, true);
}

// From the preview's opening to its table painted with the file's first rows.
class FirstRowsPainted : public QObject {
public:
    FirstRowsPainted(app::ImportPreview &preview, QElapsedTimer &clock) : m_preview(preview), m_clock(clock) {}
    qint64 at = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && at < 0 && m_preview.model()->rowCount() > 0)
            at = m_clock.elapsed();
        return false;
    }

private:
    app::ImportPreview &m_preview;
    QElapsedTimer &m_clock;
};

void PreviewFirstRows(benchmark::State &state)
{
    const QString csv = studentsCsv(100000);
    bench::openInSession(emptyDatabase());
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        app::ImportPreview preview(exchange::ImportKind::Students, csv, bench::session());
        FirstRowsPainted painted(preview, clock);
        preview.view()->viewport()->installEventFilter(&painted);
        preview.show();
        preview.check();
        state.counters["first_rows_ms"] = double(painted.at);
        state.counters["whole_check_ms"] = double(clock.elapsed());
        state.counters["rows_shown"] = preview.model()->rowCount();
    }
}

} // namespace

BENCHMARK(ImportStudentsCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportStudentsCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ExportStudentsXlsx)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PreviewFirstRows)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return bench::runGuiBenchmarks(argc, argv);
}
