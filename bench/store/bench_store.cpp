// The record store on the big demo database: opening the students' set, a full
// pass, a find, a requery and one student added, against a plain forward-only read.
#include "benchsupport.h"
#include "database.h"
#include "query.h"
#include "recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

const QString kStudents = QStringLiteral("SELECT student_data.* FROM student_data ORDER BY student_data.student_no");

void PlainForwardOnlyRead(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    for (auto _ : state) {
        QSqlQuery q(db->connection());
        q.setForwardOnly(true);
        q.exec(kStudents);
        const int columns = q.record().count();
        int rows = 0;
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++rows;
        }
        state.counters["rows"] = rows;
    }
}

double heapInUseKb()
{
    return double(mallinfo2().uordblks) / 1024;
}

// Runs first, in a fresh process, so the figures belong to the set alone. The heap
// in use is the exact measure: the resident set hides memory the allocator reuses.
void OpenMemory(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    for (auto _ : state) {
        const double rssBefore = bench::statusKb("VmRSS:");
        const double peakBefore = bench::statusKb("VmHWM:");
        const double heapBefore = heapInUseKb();
        auto rs = db->OpenRecordset(store::statements::students());
        benchmark::DoNotOptimize(rs->Fields(0));
        state.counters["rss_before_kB"] = rssBefore;
        state.counters["rss_after_kB"] = bench::statusKb("VmRSS:");
        state.counters["peak_before_kB"] = peakBefore;
        state.counters["peak_after_kB"] = bench::statusKb("VmHWM:");
        state.counters["heap_held_kB"] = heapInUseKb() - heapBefore;
    }
}

void OpenAndFirstRow(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        for (int c = 0; c < rs->FieldCount(); ++c)
            benchmark::DoNotOptimize(rs->Fields(c));
    }
}

void FullMoveNextPass(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        const int fields = rs->FieldCount();
        for (; !rs->EOF_(); rs->MoveNext())
            for (int c = 0; c < fields; ++c)
                benchmark::DoNotOptimize(rs->Fields(c));
        state.counters["rows"] = rs->RecordCount();
    }
}

void FindFirstLastStudent(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    auto rs = db->OpenRecordset(store::statements::students());
    rs->MoveLast();
    const QString last = rs->Fields(0).toString();
    rs->MoveFirst();
    for (auto _ : state) {
        rs->FindFirst(QStringLiteral("student_no"), last);
        if (rs->NoMatch())
            state.SkipWithError("last student not found");
        state.PauseTiming();
        rs->MoveFirst();
        state.ResumeTiming();
    }
}

// The first find on a freshly opened set, which also builds the set's identity index.
void FindFirstOnFreshSet(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    for (auto _ : state) {
        state.PauseTiming();
        auto rs = db->OpenRecordset(store::statements::students());
        rs->MoveLast();
        const QString last = rs->Fields(0).toString();
        rs->MoveFirst();
        state.ResumeTiming();
        rs->FindFirst(QStringLiteral("student_no"), last);
        if (rs->NoMatch())
            state.SkipWithError("last student not found");
    }
}

void Requery(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::benchDatabase());
    auto rs = db->OpenRecordset(store::statements::students());
    for (auto _ : state) {
        rs->Requery();
        benchmark::DoNotOptimize(rs->Fields(0));
    }
}

// On a copy, so the shared demo database keeps its rows.
void AddStudent(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("School.MDB"));
    QFile::copy(bench::benchDatabase(), copy);
    auto db = store::Database::OpenDatabase(copy);
    auto rs = db->OpenRecordset(store::statements::students());
    int serial = 0;
    for (auto _ : state) {
        store::Transaction transaction(*db);
        rs->AddNew();
        rs->SetField(0, QStringLiteral("B%1").arg(++serial, 7, 10, QLatin1Char('0')));
        for (int c = 1; c < rs->FieldCount(); ++c)
            rs->SetField(c, QStringLiteral("value %1").arg(c));
        rs->Update();
        transaction.commit();
    }
}

} // namespace

BENCHMARK(OpenMemory)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainForwardOnlyRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenAndFirstRow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FullMoveNextPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FindFirstLastStudent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FindFirstOnFreshSet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Requery)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AddStudent)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
