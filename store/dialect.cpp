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

QString quoteSqlite(const QString &identifier)
{
    QString quoted = identifier;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

const Dialect &sqliteDialect()
{
    static const Dialect dialect{
        QStringLiteral("SQLite"),
        // Takes the write lock at once, so a second writer is refused at the start of a save.
        QStringLiteral("BEGIN IMMEDIATE"),
        quoteSqlite,
        // Text compares by its bytes (BINARY) unless a column says otherwise, and ours do not.
        [](const QString &expression) { return expression; },
        // Nulls sort first ascending and last descending by themselves.
        [](const QString &expression, bool descending) {
            return descending ? expression + QLatin1String(" DESC") : expression;
        },
        classifySqlite,
    };
    return dialect;
}

} // namespace store
