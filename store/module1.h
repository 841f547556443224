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
// Where the database is: what the main window opens at load, and what an editor
// opens when no database is open yet.
extern QString databasePath;

// The open database, or a StoreError saying none is open (the main window's load
// failed), so an editor's command reports that instead of failing blindly.
store::Database &database();
// The record set, or a StoreError with `notOpen` when no load opened it or a load
// that stopped early released it: a command never acts on another editor's rows.
store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset, const QString &notOpen);

// Releases every record set (an editor whose load stops early calls it for the
// sets it would have replaced; tests call it between cases).
void releaseRecordsets();
} // namespace Module1
