// The record store on the demo databases (10,000 to 1,000,000 students) against
// the engine itself: a full pass over the students' set, opening it, a find on a
// fresh set with Next and Previous, Bottom, Requery, memory, and one student added,
// each with the requests it sends to a server (round_trips).
// Baselines: the engine's C library in this process (SQLite's, or libpq) and its
// shell (sqlite3, or psql), reading the same rows. On a server with
// SCHOOL_BENCH_POSTGRES set (see benchsupport.h). Run the memory benchmark alone
// for a clean figure:
//   bench_store --benchmark_filter=OpenSetMemory/1000000
#include "benchsupport.h"
#include "database.h"
#include "query.h"
#include "recordset.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

namespace {

const QString kStudents = QStringLiteral("SELECT student_data.* FROM student_data ORDER BY student_data.student_no");

int students(const benchmark::State &state)
{
    return int(state.range(0));
}

void EngineFullRead(benchmark::State &state)
{
    const QString path = bench::demoDatabase(students(state));
    for (auto _ : state)
        state.counters["rows"] = double(bench::engineRead(path, kStudents));
}

void ShellFullRead(benchmark::State &state)
{
    const QString path = bench::demoDatabase(students(state));
    for (auto _ : state) {
        QStringList command = bench::engineShell(path, kStudents);
        QProcess shell;
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.start(command.takeFirst(), command);
        shell.waitForFinished(-1);
    }
}

// Every field of every row as the engine's UTF-8: the store's own cost.
void StoreFullPass(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state)
        state.counters["rows"] = double(bench::storeFullPass(*db));
    trips.stop();
}

// The same through Fields(), each value made a QString for showing.
void StoreFullPassShown(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        const int fields = rs->FieldCount();
        for (; !rs->EOF_(); rs->MoveNext())
            for (int c = 0; c < fields; ++c)
                benchmark::DoNotOptimize(rs->Fields(c));
    }
}

void OpenFirstRow(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        for (int c = 0; c < rs->FieldCount(); ++c)
            benchmark::DoNotOptimize(rs->Fields(c));
    }
    trips.stop();
}

// A student three quarters down the set, far from where a fresh set stands.
QString farStudent(store::Database &db, int count)
{
    store::Statement read = db.Read(kStudents + QStringLiteral(" LIMIT 1 OFFSET ?"), {count * 3 / 4});
    return read.next() ? read.text(0) : QString();
}

// The set opened, the student found, and the rows on either side of it shown.
void FindNextPrevious(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    const QString target = farStudent(*db, students(state));
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        rs->FindFirst(QStringLiteral("student_no"), target);
        rs->MoveNext();
        benchmark::DoNotOptimize(rs->Fields(0));
        rs->MovePrevious();
        benchmark::DoNotOptimize(rs->Fields(0));
        if (rs->NoMatch() || rs->Fields(0).toString() != target)
            state.SkipWithError("the student was not found");
    }
    trips.stop();
}

void MoveLast(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        rs->MoveLast();
        benchmark::DoNotOptimize(rs->Fields(0));
    }
    trips.stop();
}

void RequeryFirstRow(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    auto rs = db->OpenRecordset(store::statements::students());
    rs->MoveLast();
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        rs->Requery();
        benchmark::DoNotOptimize(rs->Fields(0));
    }
    trips.stop();
}

void RecordCount(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        state.counters["rows"] = rs->RecordCount();
    }
    trips.stop();
}

// The resident memory an open set and its database add: opened, first row, last
// row, a find. Once per size, in the order run.
void OpenSetMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const double before = bench::statusKb("VmRSS:");
        auto db = store::Database::OpenDatabase(bench::demoDatabase(students(state)));
        auto rs = db->OpenRecordset(store::statements::students());
        benchmark::DoNotOptimize(rs->Fields(0));
        rs->MoveLast();
        rs->FindFirst(QStringLiteral("student_no"), QStringLiteral("A0850000"));
        benchmark::DoNotOptimize(rs->Fields(0));
        state.counters["rss_growth_MB"] = (bench::statusKb("VmRSS:") - before) / 1024;
        state.counters["rss_MB"] = bench::statusKb("VmRSS:") / 1024;
        // A pass over every row holds no more than a few windows of them.
        bench::storeFullPass(*db);
        state.counters["rss_growth_after_pass_MB"] = (bench::statusKb("VmRSS:") - before) / 1024;
    }
}

// On a copy, so the shared demo database keeps its rows.
void AddStudent(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(bench::scratchCopy(students(state)));
    auto rs = db->OpenRecordset(store::statements::students());
    static int serial = 0;   // numbers stay new across repetitions on the one copy
    bench::RoundTrips trips(state, db);
    trips.start();
    for (auto _ : state) {
        store::Transaction transaction(*db);
        rs->AddNew();
        rs->SetField(0, QStringLiteral("B%1").arg(++serial, 7, 10, QLatin1Char('0')));
        for (int c = 1; c < rs->FieldCount(); ++c)
            rs->SetField(c, QStringLiteral("value %1").arg(c));
        rs->Update();
        transaction.commit();
    }
    trips.stop();
}

} // namespace

BENCHMARK(OpenSetMemory)->Apply(bench::districtSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EngineFullRead)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ShellFullRead)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StoreFullPass)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StoreFullPassShown)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenFirstRow)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FindNextPrevious)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoveLast)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RequeryFirstRow)->Apply(bench::districtSizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RecordCount)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AddStudent)->Apply(bench::districtSizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
