// What keeping things safe costs, on the 100,000-student demo:
// - the history on a save: the writes of a registration Add save of ten courses and
//   of a student Modify, each one durable transaction as the editors commit it, on a
//   connection that writes the history (/1) and on one opened without it (/0);
// - the history on opening: a connection that makes its history triggers (/1)
//   against one that makes none (/0);
// - a backup through the store against the sqlite3 shell's .backup of the same file;
// - the same saves on a PostgreSQL server, when SCHOOL_BENCH_POSTGRES names one (a
//   URI of a database the role may create databases from), on a 100,000-student demo
//   made there once (school_history_bench): with the history's triggers disabled,
//   as a database made before the history (/0), writing the history (/1), and on a
//   session that asks for none (/2, the demo's way), e.g.
//     eval "$(scripts/test-cluster start /tmp/bench-pg)"
//     SCHOOL_BENCH_POSTGRES=$SCHOOL_TEST_POSTGRES build/bench/safekeeping/bench_safekeeping
#include "backup.h"
#include "benchsupport.h"
#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "schema.h"
#include "statement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStudents = 100000;

store::Database::OpenOptions withHistory(bool history)
{
    store::Database::OpenOptions options;
    options.history = history;
    return options;
}

// A copy of the demo for the saves, opened with its history written or not.
std::shared_ptr<store::Database> openCopy(bool history)
{
    const QString path = QStringLiteral(SCHOOL_BENCH_DIR "/history-%1.MDB").arg(history ? "on" : "off");
    QFile::remove(path);
    QFile::copy(bench::demoDatabase(kStudents), path);
    return store::Database::Open(path, withHistory(history));
}

QStringList firstValues(store::Database &db, const QString &statement)
{
    QStringList values;
    store::Statement read = db.Read(statement);
    while (read.next())
        values << read.text(0);
    return values;
}

// What a registration is saved with, read once before the saves are timed.
struct Registration {
    explicit Registration(store::Database &db)
        : courses(firstValues(db, "SELECT sub_no FROM course ORDER BY id LIMIT 10")),
          student(firstValues(db, "SELECT student_no FROM student_data ORDER BY id LIMIT 1").value(0))
    {
    }
    QStringList courses;
    QString student;
};

// The writes of a registration Add save of ten courses (the registration numbered
// by `serial`), as one durable transaction.
void addRegistration(store::Database &db, const Registration &rows, int serial)
{
    const QString registerNo = QStringLiteral("9%1").arg(serial, 11, 10, QLatin1Char('0'));
    store::Transaction save(db);
    db.Execute("INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)",
               {registerNo, rows.student, "2026/12/16"});
    for (const QString &course : rows.courses)
        db.Execute("INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)", {registerNo, course});
    save.commit();
}

// The write of a student Modify of three boxes, as one durable transaction.
void modifyStudent(store::Database &db, const Registration &, int serial)
{
    store::Transaction save(db);
    db.Execute("UPDATE student_data SET cname = ?, now_address = ?, telephone = ? WHERE id = ?",
               {QStringLiteral("王%1").arg(serial), QStringLiteral("台北市%1號").arg(serial),
                QStringLiteral("02-%1").arg(serial, 8, 10, QLatin1Char('0')), 1 + serial % kStudents});
    save.commit();
}

using Save = void (*)(store::Database &, const Registration &, int);

void repeatSave(benchmark::State &state, const std::shared_ptr<store::Database> &db, Save save)
{
    const Registration rows(*db);
    int serial = 0;
    for (auto _ : state)
        save(*db, rows, ++serial);
}

void addSaveTenCourses(benchmark::State &state, const std::shared_ptr<store::Database> &db)
{
    repeatSave(state, db, addRegistration);
}

void studentModify(benchmark::State &state, const std::shared_ptr<store::Database> &db)
{
    repeatSave(state, db, modifyStudent);
}

void BM_AddSaveTenCourses(benchmark::State &state)
{
    addSaveTenCourses(state, openCopy(state.range(0)));
}

void BM_StudentModify(benchmark::State &state)
{
    studentModify(state, openCopy(state.range(0)));
}

QString serverDatabase()
{
    QUrl url(QString::fromUtf8(qgetenv("SCHOOL_BENCH_POSTGRES")));
    url.setPath(QStringLiteral("/school_history_bench"));
    return url.toString(QUrl::FullyEncoded);
}

// The demo on the server, made once and kept for later runs.
void makeServerDemo()
{
    store::Database::OpenOptions unchecked;
    unchecked.checkTables = false;
    const auto admin = store::Database::Open(QString::fromUtf8(qgetenv("SCHOOL_BENCH_POSTGRES")), unchecked);
    store::Statement exists =
        admin->Read(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = 'school_history_bench'"));
    const bool there = exists.next() && exists.integer(0) > 0;
    exists.reset();
    if (there)
        return;
    std::fprintf(stderr, "Making school_history_bench once on the server; later runs reuse it.\n");
    admin->Execute(QStringLiteral("CREATE DATABASE school_history_bench"));
    demo::createServerSchema(serverDatabase(), false);
    demo::DemoOptions options;
    options.students = kStudents;
    options.courses = 2000;
    options.registrations = kStudents;
    store::Database::OpenOptions unlogged;
    unlogged.history = false;
    demo::fillDemo(*store::Database::Open(serverDatabase(), unlogged), options);
    store::Database::Open(serverDatabase(), unchecked)->Execute(QStringLiteral("VACUUM ANALYZE"));
}

// The history's triggers switched off for the whole database while it lives, as on
// a database made before them.
class TriggersOff {
public:
    TriggersOff() { set(QStringLiteral("DISABLE")); }
    ~TriggersOff() { set(QStringLiteral("ENABLE")); }
    TriggersOff(const TriggersOff &) = delete;
    TriggersOff &operator=(const TriggersOff &) = delete;

private:
    static void set(const QString &how)
    {
        const auto db = store::Database::OpenDatabase(serverDatabase());
        for (const QString &table : store::requiredTables())
            db->Execute(QStringLiteral("ALTER TABLE %1 %2 TRIGGER %1_log").arg(table, how));
    }
};

// 0: no history triggers; 1: the history written; 2: a session without history.
// The registrations an earlier run added go, as the file's fresh copy has none.
void removeAddedRegistrations()
{
    store::Database::Open(serverDatabase(), withHistory(false))
        ->Execute(QStringLiteral("DELETE FROM select_father WHERE register_no >= '9'"));
}

void onServer(benchmark::State &state,
              void (*measure)(benchmark::State &, const std::shared_ptr<store::Database> &))
{
    removeAddedRegistrations();
    std::unique_ptr<TriggersOff> off;
    if (state.range(0) == 0)
        off = std::make_unique<TriggersOff>();
    measure(state, store::Database::Open(serverDatabase(), withHistory(state.range(0) != 2)));
}

void BM_ServerAddSaveTenCourses(benchmark::State &state)
{
    onServer(state, addSaveTenCourses);
}

// The same save on two sessions, one writing the history and one without, taking
// turns (which goes first alternates), so a server whose commits slow down or speed
// up meanwhile (a shared disk) weighs on both alike: with_ms and without_ms are the
// mean saves, ratio their quotient.
void historyCost(benchmark::State &state, Save save)
{
    removeAddedRegistrations();
    const auto with = store::Database::Open(serverDatabase(), withHistory(true));
    const auto without = store::Database::Open(serverDatabase(), withHistory(false));
    const Registration rows(*with);
    qint64 withNs = 0;
    qint64 withoutNs = 0;
    int serial = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        const bool withFirst = serial % 4 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool history = (turn == 0) == withFirst;
            timer.start();
            save(history ? *with : *without, rows, ++serial);
            (history ? withNs : withoutNs) += timer.nsecsElapsed();
        }
    }
    const double saves = double(state.iterations());
    state.counters["with_ms"] = double(withNs) / 1e6 / saves;
    state.counters["without_ms"] = double(withoutNs) / 1e6 / saves;
    state.counters["ratio"] = double(withNs) / double(withoutNs);
}

void BM_ServerHistoryCost(benchmark::State &state)
{
    historyCost(state, state.range(0) == 0 ? addRegistration : modifyStudent);
}

void BM_ServerStudentModify(benchmark::State &state)
{
    onServer(state, studentModify);
}

// Opening as the application does, the start-up check of the tables included.
void BM_Open(benchmark::State &state)
{
    const QString path = bench::demoDatabase(kStudents);
    const store::Database::OpenOptions options = withHistory(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(store::Database::Open(path, options));
}

const QString &backupTarget()
{
    static const QString path = QStringLiteral(SCHOOL_BENCH_DIR "/backup-copy.MDB");
    return path;
}

void BM_Backup(benchmark::State &state)
{
    const QString source = bench::demoDatabase(kStudents);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backupTarget());
        state.ResumeTiming();
        store::backupDatabase(source, backupTarget());
    }
}

void BM_SqliteShellBackup(benchmark::State &state)
{
    const QString source = bench::demoDatabase(kStudents);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backupTarget());
        state.ResumeTiming();
        if (QProcess::execute("sqlite3", {source, ".backup '" + backupTarget() + "'"}) != 0)
            state.SkipWithError("the sqlite3 shell failed");
    }
}

} // namespace

BENCHMARK(BM_AddSaveTenCourses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_StudentModify)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_SqliteShellBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

int main(int argc, char **argv)
{
    // On a server only the history's cost is measured: the backups here are the
    // database files' (the server's are pg_dump's own), so their cases are left out.
    std::vector<char *> arguments(argv, argv + argc);
    static char serverOnly[] = "--benchmark_filter=Server";
    if (bench::onServer())
        arguments.push_back(serverOnly);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (bench::onServer()) {
        makeServerDemo();
        benchmark::RegisterBenchmark("BM_ServerAddSaveTenCourses", BM_ServerAddSaveTenCourses)
            ->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
        benchmark::RegisterBenchmark("BM_ServerStudentModify", BM_ServerStudentModify)
            ->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
        // 0: the registration Add save; 1: the student Modify.
        benchmark::RegisterBenchmark("BM_ServerHistoryCost", BM_ServerHistoryCost)
            ->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
