#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace store {
class Database;
}

namespace demo {

struct DemoOptions {
    int students = 500;
    int courses = 60;
    int registrations = 400;
    std::uint32_t seed = 1;
};

// How far a fill has come: the table being filled, rows written, rows it will hold.
using DemoProgress = std::function<void(const QString &table, qint64 done, qint64 total)>;

// Fills an empty database that holds the four tables with realistic demo data:
// Traditional Chinese names, "A08....." student numbers (A09... past 100,000),
// four-character course numbers, one-character credits, 12-digit registration
// numbers, 2 to 10 courses a registration. Deterministic for a seed; one
// transaction, statements prepared once. Throws store::StoreError.
void fillDemo(store::Database &db, const DemoOptions &options, const DemoProgress &progress = {});

// Why the options cannot make demo data (a count out of range), or an empty text.
QString demoOptionsProblem(const DemoOptions &options);

// Creates `path` with the schema and demo data unless it already exists (benchmarks
// and the run script use it). Throws store::StoreError.
void ensureDemoDatabase(const QString &path, const DemoOptions &options, const DemoProgress &progress = {});

} // namespace demo
