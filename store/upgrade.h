#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace store {

class Database;

// One step that brings a database made by an older version up to today's schema.
// A step looks at what the database holds and returns only the statements still
// missing, so running it again does nothing.
struct UpgradeStep {
    QString description;   // what it does, as `school-db upgrade` reports it
    std::function<QStringList(Database &db)> statements;
};

// The steps in the order they run; a later schema change adds its step at the end.
const QList<UpgradeStep> &upgradeSteps();

// Runs every step that has something to do, in order, in one transaction: all of
// them are applied or none. Returns the descriptions of the steps applied (none when
// the database was already up to date). Throws StoreError.
QStringList upgrade(Database &db);

} // namespace store
