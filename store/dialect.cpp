#include "dialect.h"

namespace store {

namespace {

// SQLite's extended result codes: the primary code is the low byte.
StoreError::Kind classifySqlite(const QString &nativeCode)
{
    bool ok = false;
    const int code = nativeCode.toInt(&ok);
    if (!ok)
        return StoreError::Kind::Other;
    switch (code) {
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2067: // SQLITE_CONSTRAINT_UNIQUE
        return StoreError::Kind::Duplicate;
    }
    switch (code & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
        return StoreError::Kind::Locked;
    case 8:  // SQLITE_READONLY
        return StoreError::Kind::ReadOnly;
    case 13: // SQLITE_FULL
        return StoreError::Kind::DiskFull;
    case 19: // SQLITE_CONSTRAINT
        return StoreError::Kind::Constraint;
    case 26: // SQLITE_NOTADB
        return StoreError::Kind::NotADatabase;
    }
    return StoreError::Kind::Other;
}

} // namespace

const Dialect &sqliteDialect()
{
    static const Dialect dialect{
        QStringLiteral("QSQLITE"),
        [](bool readOnly) {
            // A writer elsewhere is waited for this long before "database is locked".
            QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
            if (readOnly)
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            return options;
        },
        [](bool exclusive) {
            // Foreign keys carry the cascades; FULL sync makes a commit survive a power cut.
            QStringList statements{QStringLiteral("PRAGMA foreign_keys=ON"),
                                   QStringLiteral("PRAGMA synchronous=FULL")};
            if (exclusive)
                statements << QStringLiteral("PRAGMA locking_mode=EXCLUSIVE");
            return statements;
        },
        // Takes the write lock at once, so a second writer is refused at the start of a save.
        QStringLiteral("BEGIN IMMEDIATE"),
        // One bound text instead of a parameter per row: binding is most of a batch's cost.
        QStringLiteral("%1 IN (SELECT value FROM json_each('[' || ? || ']'))"),
        classifySqlite,
    };
    return dialect;
}

} // namespace store
