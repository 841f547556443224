#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace tools {

struct DemoOptions {
    int students = 500;
    int courses = 60;
    int registrations = 400;
    std::uint32_t seed = 1;
};

// Fills an empty database that holds the schema with realistic demo data:
// Traditional Chinese names, "A08....." student numbers, four-character course
// numbers, one-character credits, 12-digit registration numbers, 1 to 10 courses a
// registration. Deterministic for a seed; one transaction, prepared statements.
// Throws store::StoreError.
void fillDemo(QSqlDatabase &connection, const DemoOptions &options);

// Why the options cannot make demo data (a count out of range), or an empty text.
QString demoOptionsProblem(const DemoOptions &options);

// Creates `path` with the schema and demo data unless it already exists (benchmarks
// and the run script use it). Throws store::StoreError.
void ensureDemoDatabase(const QString &path, const DemoOptions &options);

} // namespace tools
