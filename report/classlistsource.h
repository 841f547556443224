#pragma once

#include "exporter.h"

#include <QString>
#include <memory>

namespace report {

// The class lists as the course selection report prints them, one record per
// selection in the report's order (course by course, each course's selections in
// stored order; courses nobody selected give none): course number, name and
// credit, the student's number, name and class, and the course's count. Read by
// the report's own data source, so the two never disagree. Throws store::StoreError.
std::unique_ptr<exchange::RowSource> classListSource(const QString &databasePath);

} // namespace report
