#pragma once

#include <QString>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>

namespace store {
class Database;
class Session;
}

namespace bench {

// The session the benchmarks' editors work on, as the main window's is: one for the
// process, closed before the application ends.
store::Session &session();

// Every benchmark runs on a PostgreSQL server instead of the database files when
// SCHOOL_BENCH_POSTGRES names one: a URI of a database from which the role may
// create databases, e.g. a throwaway cluster's:
//   eval "$(scripts/test-cluster start /tmp/bench-pg)"
//   export SCHOOL_BENCH_POSTGRES=$SCHOOL_TEST_POSTGRES
bool onServer();

// The demo database of `students` students and as many registrations (about six
// selections each), 2,000 courses, seed 1: made once on first use (under the build
// tree, or on the server as school_bench_<size>) and kept for every later run.
QString demoDatabase(int students);
// The 100,000-student one.
const QString &benchDatabase();
// A copy of demoDatabase(students) for benchmarks that write, made afresh once per
// process: with the row versions every write checks, or without them, as a database
// made before them is (its writes unchecked), to measure what the check costs. On a
// server, the session's database closes first (the editors drop their record sets):
// a database is copied there only while nobody is connected to it.
QString scratchCopy(int students, bool rowVersions = true);

// Runs a benchmark at 10,000, 100,000 and 1,000,000 students (its range(0)).
void districtSizes(benchmark::internal::Benchmark *benchmark);

// A benchmark that writes, at the district sizes on a copy with row versions
// (range(1) = 1), and at 100,000 students without them (range(1) = 0): the cost of
// the check, in one run.
void withAndWithoutRowVersions(benchmark::internal::Benchmark *benchmark);

// The requests the timed part of a benchmark sends to the server, reported per
// iteration as the counter round_trips (0 on a database file): what a command costs
// over a network. start() and stop() go around the timed part; without a database,
// the session's is counted.
class RoundTrips {
public:
    explicit RoundTrips(benchmark::State &state, std::shared_ptr<store::Database> db = {});
    ~RoundTrips();
    RoundTrips(const RoundTrips &) = delete;
    RoundTrips &operator=(const RoundTrips &) = delete;
    void start();
    void stop();

private:
    qint64 now() const;

    benchmark::State &m_state;
    std::shared_ptr<store::Database> m_db;
    qint64 m_started = 0;
    qint64 m_total = 0;
};

// Kilobytes of a /proc/self/status line such as "VmRSS:" or "VmHWM:"; -1 when unknown.
double statusKb(const char *key);

// The engine's own speed: every row of `statement` read through the engine's C
// library (SQLite's, or libpq's on a server) on a connection of its own, each column
// read as text. Returns the rows.
qint64 engineRead(const QString &location, const QString &statement);
// The engine's shell running `statement` on `location` with its output discarded
// (sqlite3, or psql on a server): the program, then its arguments.
QStringList engineShell(const QString &location, const QString &statement);

// The store's own cost of a full pass: the students' set opened and every field of
// every row read as the engine's UTF-8. Returns the rows.
qint64 storeFullPass(store::Database &db);

} // namespace bench
