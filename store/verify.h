#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

class Database;

// The rows of one of the four tables.
struct TableCount {
    QString table;
    qint64 rows = 0;
};

// Rows of one kind that refer to a row that is not there.
struct Orphans {
    QString kind;        // "Selections of a missing registration", ...
    qint64 count = 0;
    QStringList listed;  // one line a row, the first kMaxListed of them
};

// What a check of a database file found.
struct VerifyReport {
    static constexpr int kMaxListed = 100;

    QStringList integrity;    // the engine's integrity check: what is wrong, empty when sound
    // Why the integrity check was not run here, empty when it was: a server checks
    // its own storage.
    QString integrityNotRun;
    QStringList foreignKeys;  // rows whose reference has no row behind it
    QString tables;           // the start-up check's complaint, empty when the four tables are there
    QList<TableCount> counts;
    QList<Orphans> orphans;

    // Damage the engine or the schema reports; orphans alone are not.
    bool damaged() const { return !integrity.isEmpty() || !foreignKeys.isEmpty() || !tables.isEmpty(); }
    bool hasOrphans() const;
};

// The engine's integrity check of the open database: empty when sound.
QStringList integrityProblems(Database &db);
// The rows of each of the four tables.
QList<TableCount> tableCounts(Database &db);

// Checks the database at `path` (a file, or a server's URI) without writing to it.
// Throws StoreError when it cannot be read at all.
VerifyReport verifyDatabase(const QString &path);

} // namespace store
