#include "dialect.h"

namespace store {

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
    };
    return dialect;
}

} // namespace store
