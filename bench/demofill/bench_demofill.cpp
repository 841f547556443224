// How long school-db demo takes to build a fresh database, against SQLite's own C
// library inserting the same rows (made beforehand, outside the timing) into the
// same tables in one transaction: the tables, the rows, then the indexes and
// triggers, as the tool does; and, for comparison, into the whole schema at once.
#include "databasefile.h"
#include "demodata.h"
#include "demorows.h"
#include "dialect.h"
#include "schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

demo::DemoOptions optionsFor(const benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    return demo::DemoOptions{count, 2000, count, 1};
}

// Rows as UTF-8 values back to back, each statement's values in a row.
struct Values {
    std::string text;
    // Offsets rather than pointers, because text may move as it grows. Adding "ab" and then "cde"
    // gives (0, 2) and (2, 3).
    std::vector<std::pair<size_t, int>> cells;   // offset, size
    void add(const QByteArray &value)
    {
        // Recorded before the append, while the size of text is still the place where this value
        // will start.
        cells.push_back({text.size(), int(value.size())});
        text.append(value.constData(), size_t(value.size()));
    }
};

// The demo's rows, made by the same generator, ready to insert.
struct DemoTables {
    Values students;        // 22 a row
    Values courses;         // 3 a row
    Values headers;         // 3 a row
    Values selections;      // 2 a row

    explicit DemoTables(const demo::DemoOptions &options)
    {
        demo::DemoRows rows(options.seed);
        // One object is refilled for each row; add() copies the bytes out before the next row
        // replaces them.
        demo::DemoRows::Student student;
        for (int i = 0; i < options.students; ++i) {
            rows.student(i, student);
            for (const QByteArray &value : student)
                students.add(value);
        }
        demo::DemoRows::Course course;
        for (int i = 0; i < options.courses; ++i) {
            rows.course(i, course);
            for (const QByteArray &value : course)
                courses.add(value);
        }
        demo::DemoRows::Registration registration;
        for (int i = 0; i < options.registrations; ++i) {
            // Takes no index, unlike students and courses: registrations come in the generator's
            // own sequence.
            rows.nextRegistration(options.students, options.courses, registration);
            headers.add(registration.registerNo);
            headers.add(demo::DemoRows::studentNo(registration.student));
            headers.add(registration.registerDate);
            // The register number is repeated for each course, so a registration with six courses
            // adds three values to headers and twelve to selections.
            for (int c : registration.courses) {
                selections.add(registration.registerNo);
                selections.add(demo::DemoRows::subNo(c));
            }
        }
    }
};

// Any failing statement ends the program, so a partly filled database never yields a time.
void exec(sqlite3 *db, const QString &sql)
{
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(db));
}

// Binds and runs one prepared statement for each run of `width` cells. The width must equal the
// statement's parameters and divide the number of cells, or the last row would read past the end.
// With width 3, the second row is cells 3 to 5, bound to parameters 1 to 3.
void insertAll(sqlite3 *db, const char *sql, const Values &values, int width)
{
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &insert, nullptr);
    for (size_t first = 0; first < values.cells.size(); first += size_t(width)) {
        for (int c = 0; c < width; ++c) {
            const auto &cell = values.cells[first + size_t(c)];
            // SQLITE_STATIC makes SQLite use the bytes in place, without a copy, so `values` must
            // stay unchanged until the statement has run. An empty value is stored as an empty
            // string, not as NULL.
            sqlite3_bind_text(insert, c + 1, values.text.data() + cell.first, cell.second, SQLITE_STATIC);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db));
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}

// One transaction: `before`, every row, then `after`.
void engineFill(const QString &path, const DemoTables &tables, const QStringList &before, const QStringList &after)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // Both settings come before BEGIN, since SQLite ignores a change of foreign_keys inside a
    // transaction and refuses one of synchronous. FULL makes the commit wait for the disk, and
    // that wait is part of the measured time.
    exec(db, "PRAGMA foreign_keys=ON");
    exec(db, "PRAGMA synchronous=FULL");
    exec(db, "BEGIN IMMEDIATE");
    for (const QString &statement : before)
        exec(db, statement);
    // Students and courses go in ahead of the registrations that name them, the order that
    // enforced foreign keys call for.
    insertAll(db,
              "INSERT INTO student_data (student_no, cname, birthplace, birthday, sex, id_no, subject, year,"
              " period, class, local_address, now_address, telephone, portable_tel, graduate_year,"
              " graduate_school, graduated, guardian, occupation, relation, guardian_address, guardian_tel)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              tables.students, 22);
    insertAll(db, "INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)", tables.courses, 3);
    insertAll(db, "INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)",
              tables.headers, 3);
    insertAll(db, "INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)", tables.selections, 2);
    // Indexes created here are built over full tables, instead of being kept up to date at each
    // insert.
    for (const QString &statement : after)
        exec(db, statement);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void BM_SchoolDbDemo(benchmark::State &state)
{
    const demo::DemoOptions options = optionsFor(state);
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration, so the database file does not exist yet; making the
        // folder is not timed.
        QTemporaryDir dir;
        state.ResumeTiming();
        demo::createDatabaseFile(dir.filePath("School.MDB"), false,
                                  [&options](store::Database &db) { demo::fillDemo(db, options); });
    }
    state.SetItemsProcessed(state.iterations() * options.students);
}

void BM_EngineInsertsSameRows(benchmark::State &state)
{
    const DemoTables tables(optionsFor(state));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        engineFill(dir.filePath("School.MDB"), tables, store::tableStatements(store::sqliteDialect()), store::indexStatements(store::sqliteDialect()));
    }
}

void BM_EngineInsertsIntoWholeSchema(benchmark::State &state)
{
    const DemoTables tables(optionsFor(state));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        // Nothing is left to run after the rows: the indexes and triggers are there from the
        // start, so each insert bears their cost.
        engineFill(dir.filePath("School.MDB"), tables, store::schemaStatements(store::sqliteDialect()), {});
    }
}

void sizes(benchmark::internal::Benchmark *benchmark)
{
    // One fill per repetition, as a fixed count keeps the library from choosing its own number of
    // iterations; the reported figures are drawn from three repetitions.
    benchmark->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_SchoolDbDemo)->Apply(sizes);
BENCHMARK(BM_EngineInsertsSameRows)->Apply(sizes);
BENCHMARK(BM_EngineInsertsIntoWholeSchema)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken the flags it knows out of argv, so a mistyped one is still there and
    // ends the program before a long run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
