// How long school-db demo takes to build a fresh database: schema, students,
// courses, registrations and their selections in one transaction.
#include "databasefile.h"
#include "demodata.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// range(0) students and as many registrations (about six selections each), 2,000 courses.
void BM_fillDemo(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const tools::DemoOptions options{count, 2000, count, 1};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        tools::createDatabaseFile(dir.filePath("School.MDB"), false,
                                  [&options](QSqlDatabase &connection) { tools::fillDemo(connection, options); });
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_fillDemo)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
