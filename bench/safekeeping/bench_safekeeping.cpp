// What keeping things safe costs, on the 100,000-student demo:
// - the history on a save: the writes of a registration Add save of ten courses and
//   of a student Modify, each one durable transaction as the editors commit it, on a
//   connection that writes the history (/1) and on one opened without it (/0);
// - the history on opening: a connection that makes its history triggers (/1)
//   against one that makes none (/0);
// - a backup through the store against the sqlite3 shell's .backup of the same file.
#include "backup.h"
#include "benchsupport.h"
#include "database.h"
#include "statement.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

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

void BM_AddSaveTenCourses(benchmark::State &state)
{
    const std::shared_ptr<store::Database> db = openCopy(state.range(0));
    const QStringList courses = firstValues(*db, "SELECT sub_no FROM course ORDER BY id LIMIT 10");
    const QString student = firstValues(*db, "SELECT student_no FROM student_data LIMIT 1").value(0);
    int serial = 0;
    for (auto _ : state) {
        const QString registerNo = QStringLiteral("9%1").arg(++serial, 11, 10, QLatin1Char('0'));
        store::Transaction save(*db);
        db->Execute("INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)",
                    {registerNo, student, "2026/12/16"});
        for (const QString &course : courses)
            db->Execute("INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)", {registerNo, course});
        save.commit();
    }
}

void BM_StudentModify(benchmark::State &state)
{
    const std::shared_ptr<store::Database> db = openCopy(state.range(0));
    int serial = 0;
    for (auto _ : state) {
        ++serial;
        store::Transaction save(*db);
        db->Execute("UPDATE student_data SET cname = ?, now_address = ?, telephone = ? WHERE id = ?",
                    {QStringLiteral("王%1").arg(serial), QStringLiteral("台北市%1號").arg(serial),
                     QStringLiteral("02-%1").arg(serial, 8, 10, QLatin1Char('0')), 1 + serial % kStudents});
        save.commit();
    }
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
    if (bench::onServer()) {
        std::fprintf(stderr, "bench_safekeeping: backups are the database files'; unset SCHOOL_BENCH_POSTGRES\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
