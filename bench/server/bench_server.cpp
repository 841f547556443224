// The record store on a PostgreSQL server, on the same demo data as the file
// benchmarks (100,000 students; 1,000,000 where time allows), against the engine
// itself: libpq in this process and psql (output to /dev/null) reading the same
// rows. Also Find with Next and Previous, Bottom, a registration of 10 courses
// saved, and the requests each command sends (round_trips).
//
// The server is named by SCHOOL_BENCH_POSTGRES (a URI of a database the role may
// create databases from), e.g. a throwaway one:
//   eval "$(scripts/test-cluster start /tmp/bench-pg)"
//   SCHOOL_BENCH_POSTGRES=$SCHOOL_TEST_POSTGRES build-bench/bench/server/bench_server
// The demo database (school_bench_100k) is made on first use, with school-db's
// demo rows, and kept on the server for later runs.
#include "benchsupport.h"
#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "query.h"
#include "recordset.h"
#include "statement.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>

namespace {

const QString kStudents = QStringLiteral("SELECT student_data.* FROM student_data ORDER BY student_data.student_no");

int students(const benchmark::State &state)
{
    return int(state.range(0));
}

QString serverUri()
{
    return QString::fromUtf8(qgetenv("SCHOOL_BENCH_POSTGRES"));
}

QString databaseUri(const QString &name)
{
    QUrl url(serverUri());
    url.setPath(QLatin1Char('/') + name);
    return url.toString(QUrl::FullyEncoded);
}

// The demo database of `count` students on the server, made once.
QString serverDemo(int count)
{
    static QMap<int, QString> made;
    if (made.contains(count))
        return made.value(count);
    const QString name = QStringLiteral("school_bench_%1k").arg(count / 1000);
    store::Database::OpenOptions unchecked;
    unchecked.checkTables = false;
    auto admin = store::Database::Open(serverUri(), unchecked);
    store::Statement exists = admin->Read(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name});
    const bool there = exists.next() && exists.integer(0) > 0;
    exists.reset();
    if (!there) {
        std::fprintf(stderr, "Making %s once on the server; later runs reuse it.\n", qPrintable(name));
        admin->Execute(QStringLiteral("CREATE DATABASE ") + name);
        tools::createServerSchema(databaseUri(name), false);
        tools::DemoOptions options;
        options.students = count;
        options.courses = 2000;
        options.registrations = count;
        options.seed = 1;
        tools::fillDemo(*store::Database::OpenDatabase(databaseUri(name)), options);
        store::Database::Open(databaseUri(name), unchecked)->Execute(QStringLiteral("VACUUM ANALYZE"));
    }
    made.insert(count, databaseUri(name));
    return made.value(count);
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(100000)->Arg(1000000);
}

qint64 roundTrips(store::Database &db)
{
    return db.connection().roundTrips();
}

// libpq's own read of every row, each value touched.
void LibpqFullRead(benchmark::State &state)
{
    const QByteArray uri = serverDemo(students(state)).toUtf8();
    PGconn *conn = PQconnectdb(uri.constData());
    const QByteArray sql = kStudents.toUtf8();
    for (auto _ : state) {
        PGresult *result = PQexec(conn, sql.constData());
        qint64 bytes = 0;
        const int rows = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                bytes += PQgetlength(result, r, c);
            }
        benchmark::DoNotOptimize(bytes);
        state.counters["rows"] = rows;
        PQclear(result);
    }
    PQfinish(conn);
}

void PsqlFullRead(benchmark::State &state)
{
    const QString uri = serverDemo(students(state));
    for (auto _ : state) {
        QProcess psql;
        psql.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), QStringLiteral("-c"), kStudents, uri});
        psql.waitForFinished(-1);
    }
}

// Every field of every row as the engine's UTF-8: the store's own cost.
void StoreFullPass(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(serverDemo(students(state)));
    for (auto _ : state)
        state.counters["rows"] = double(bench::storeFullPass(*db));
}

void OpenFirstRow(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(serverDemo(students(state)));
    const qint64 before = roundTrips(*db);
    for (auto _ : state) {
        auto rs = db->OpenRecordset(store::statements::students());
        for (int c = 0; c < rs->FieldCount(); ++c)
            benchmark::DoNotOptimize(rs->Fields(c));
    }
    state.counters["round_trips"] = double(roundTrips(*db) - before) / double(state.iterations());
}

// The set opened, a student three quarters down found, and the rows on either side shown.
void FindNextPrevious(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(serverDemo(students(state)));
    store::Statement far = db->Read(kStudents + QStringLiteral(" LIMIT 1 OFFSET ?"), {students(state) * 3 / 4});
    const QString target = far.next() ? far.text(0) : QString();
    far.reset();
    auto rs = db->OpenRecordset(store::statements::students());
    const qint64 before = roundTrips(*db);
    for (auto _ : state) {
        rs->FindFirst(QStringLiteral("student_no"), target);
        rs->MoveNext();
        benchmark::DoNotOptimize(rs->Fields(0));
        rs->MovePrevious();
        benchmark::DoNotOptimize(rs->Fields(0));
        if (rs->NoMatch() || rs->Fields(0).toString() != target)
            state.SkipWithError("the student was not found");
        // Away again, so the next find reads from the server.
        state.PauseTiming();
        rs->MoveFirst();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = double(roundTrips(*db) - before) / double(state.iterations());
}

void MoveLast(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(serverDemo(students(state)));
    auto rs = db->OpenRecordset(store::statements::students());
    const qint64 before = roundTrips(*db);
    for (auto _ : state) {
        rs->MoveLast();
        benchmark::DoNotOptimize(rs->Fields(0));
        state.PauseTiming();
        rs->MoveFirst();
        state.ResumeTiming();
    }
    state.counters["round_trips"] = double(roundTrips(*db) - before) / double(state.iterations());
}

// A registration of 10 courses saved whole, as the selection editor's Add saves
// it: the header and its courses through the record sets, in one transaction.
// Removed again outside the timed region.
void RegistrationAddSave(benchmark::State &state)
{
    auto db = store::Database::OpenDatabase(serverDemo(students(state)));
    auto headers = db->OpenRecordset(store::statements::registrationHeaders());
    store::Statement courses = db->Read(QStringLiteral("SELECT sub_no FROM course ORDER BY sub_no LIMIT 10"));
    QStringList subNos;
    while (courses.next())
        subNos << courses.text(0);
    courses.reset();
    const QString registerNo = QStringLiteral("299912319999");
    db->Execute(QStringLiteral("DELETE FROM select_father WHERE register_no = ?"), {registerNo});
    qint64 trips = 0;
    for (auto _ : state) {
        const qint64 before = roundTrips(*db);
        {
            store::Transaction transaction(*db);
            headers->AddNew();
            headers->SetField(QStringLiteral("register_no"), registerNo);
            headers->SetField(QStringLiteral("student_no"), QStringLiteral("A0800001"));
            headers->SetField(QStringLiteral("register_date"), QStringLiteral("2026/12/16"));
            headers->Update();
            auto selections = db->OpenRecordset(store::statements::selectionsOf(registerNo));
            for (const QString &subNo : subNos) {
                selections->AddNew();
                selections->SetField(QStringLiteral("register_no"), registerNo);
                selections->SetField(QStringLiteral("sub_no"), subNo);
                selections->Update();
            }
            transaction.commit();
        }
        trips += roundTrips(*db) - before;
        state.PauseTiming();
        db->Execute(QStringLiteral("DELETE FROM select_father WHERE register_no = ?"), {registerNo});
        state.ResumeTiming();
    }
    state.counters["round_trips"] = double(trips) / double(state.iterations());
}

} // namespace

BENCHMARK(LibpqFullRead)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PsqlFullRead)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(StoreFullPass)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenFirstRow)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FindNextPrevious)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(MoveLast)->Apply(sizes)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RegistrationAddSave)->Apply(sizes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("SCHOOL_BENCH_POSTGRES")) {
        std::fprintf(stderr, "bench_server: set SCHOOL_BENCH_POSTGRES to a server's URI (see the source's head)\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
