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

// SQLSTATE codes: the class is the first two characters.
StoreError::Kind classifyPostgres(const QString &state)
{
    if (state == QLatin1String("23505"))
        return StoreError::Kind::Duplicate;
    if (state.startsWith(QLatin1String("23")))
        return StoreError::Kind::Constraint;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01"))   // lock timeout, deadlock
        return StoreError::Kind::Locked;
    if (state == QLatin1String("25006"))
        return StoreError::Kind::ReadOnly;
    if (state == QLatin1String("53100"))
        return StoreError::Kind::DiskFull;
    if (state == QLatin1String("3D000") || state == QLatin1String("42P01"))   // no such database, table
        return StoreError::Kind::NotADatabase;
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))   // connection, shutdown
        return StoreError::Kind::ConnectionLost;
    return StoreError::Kind::Other;
}

QString quoteIdentifier(const QString &identifier)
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
        quoteIdentifier,
        // Text compares by its bytes (BINARY) unless a column says otherwise, and ours do not.
        [](const QString &expression) { return expression; },
        // Nulls sort first ascending and last descending by themselves.
        [](const QString &expression, bool descending) {
            return descending ? expression + QLatin1String(" DESC") : expression;
        },
        classifySqlite,
        // Folds A-Z itself and compares every other character as it is.
        QStringLiteral("LIKE"),
    };
    return dialect;
}

const Dialect &postgresDialect()
{
    static const Dialect dialect{
        QStringLiteral("PostgreSQL"),
        // Rows are locked as they are written; a second writer waits at most lock_timeout.
        QStringLiteral("BEGIN"),
        quoteIdentifier,
        // Every text column is COLLATE "C": compared by its bytes, through its index.
        [](const QString &expression) { return expression; },
        // Nulls would sort last ascending; the set reads them apart, and the plain term
        // keeps the index's order, so no read sorts.
        [](const QString &expression, bool descending) {
            return descending ? expression + QLatin1String(" DESC") : expression;
        },
        classifyPostgres,
        // LIKE is case-sensitive here; ILIKE under the "C" collation folds A-Z only.
        QStringLiteral("ILIKE"),
    };
    return dialect;
}

} // namespace store
