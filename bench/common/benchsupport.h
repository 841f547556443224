#pragma once

#include <QString>
#include <benchmark/benchmark.h>

namespace store {
class Database;
}

namespace bench {

// The demo database of `students` students and as many registrations (about six
// selections each), 2,000 courses, seed 1: made once under the build tree, on
// first use, and kept for every later run.
QString demoDatabase(int students);
// The 100,000-student one.
const QString &benchDatabase();
// A copy of demoDatabase(students) for benchmarks that write, made afresh once per
// process: with the row versions every write checks, or without them, as a database
// made before them is (its writes unchecked), to measure what the check costs.
QString scratchCopy(int students, bool rowVersions = true);

// Runs a benchmark at 10,000, 100,000 and 1,000,000 students (its range(0)).
void districtSizes(benchmark::internal::Benchmark *benchmark);

// A benchmark that writes, at the district sizes on a copy with row versions
// (range(1) = 1), and at 100,000 students without them (range(1) = 0): the cost of
// the check, in one run.
void withAndWithoutRowVersions(benchmark::internal::Benchmark *benchmark);

// Kilobytes of a /proc/self/status line such as "VmRSS:" or "VmHWM:"; -1 when unknown.
double statusKb(const char *key);

// The engine's own speed: every row of `statement` stepped through SQLite's C
// library on a connection of its own, each column read as text. Returns the rows.
qint64 engineRead(const QString &path, const QString &statement);

// The store's own cost of a full pass: the students' set opened and every field of
// every row read as the engine's UTF-8. Returns the rows.
qint64 storeFullPass(store::Database &db);

} // namespace bench
