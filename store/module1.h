#pragma once

#include "database.h"
#include "recordset.h"

#include <QString>
#include <memory>

// The globals the editors share: the open database and the record sets that each
// editor's load replaces. Lives with the store because every editor reads it and
// editors may not depend on the application folder.
namespace Module1 {
extern std::shared_ptr<store::Database> db;
extern std::shared_ptr<store::Recordset> rs1;
extern std::shared_ptr<store::Recordset> rs2;
extern std::shared_ptr<store::Recordset> rsCourse;
extern std::shared_ptr<store::Recordset> rsStudent;
extern QString pickedLine;

// Releases every record set (an editor whose load stops early calls it for the
// sets it would have replaced; tests call it between cases).
void releaseRecordsets();
} // namespace Module1
