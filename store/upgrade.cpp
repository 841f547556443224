#include "upgrade.h"

#include <QCoreApplication>

#include "database.h"
#include "dialect.h"
#include "schema.h"
#include "statement.h"
#include "versiontriggers.h"

namespace store {

namespace {

QStringList addRowVersions(Database &db)
{
    QStringList statements;
    for (const QString &table : requiredTables()) {
        if (!db.tableColumns(table).contains(rowVersionColumn(), Qt::CaseInsensitive))
            statements << addRowVersionStatement(db.dialect(), table);
    }
    return statements;
}

QStringList addHistory(Database &db)
{
    if (db.hasTable(QStringLiteral("change_log")))
        return {};
    return historyStatements(db.dialect());
}

// What the tables' triggers call, as a database made before the schema holds them.
const char *const kFunctionsMoved[] = {"student_no_carry", "sub_no_carry", "student_data_log", "course_log",
                                       "select_father_log", "select_son_log"};

// Whether public holds the table or function `name`, as `lookup` (to_regclass or
// to_regprocedure) finds it.
bool inPublic(Database &db, const QString &lookup, const QString &name)
{
    Statement found = db.Read(QStringLiteral("SELECT %1(?) IS NOT NULL").arg(lookup), {QStringLiteral("public.") + name});
    return found.next() && found.integer(0);
}

// A server database made before the program had a schema of its own holds its
// tables, their sequences and the triggers' functions in public: moved whole, so
// nothing is copied and every grant and trigger goes with them.
QStringList moveIntoSchema(Database &db)
{
    const QString &schema = db.dialect().schema;
    if (schema.isEmpty())
        return {};
    const QStringList held = requiredTables() << QStringLiteral("change_log");
    QStringList tables;
    for (const QString &table : held) {
        if (inPublic(db, QStringLiteral("to_regclass"), table))
            tables << table;
    }
    if (tables.isEmpty())
        return {};
    QStringList statements{QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema)};
    for (const QString &table : tables)
        statements << QStringLiteral("ALTER TABLE public.%1 SET SCHEMA %2").arg(table, schema);
    for (const char *function : kFunctionsMoved) {
        if (inPublic(db, QStringLiteral("to_regprocedure"), QLatin1String(function) + QStringLiteral("()")))
            statements << QStringLiteral("ALTER FUNCTION public.%1 SET SCHEMA %2").arg(QLatin1String(function), schema);
    }
    // The history's functions search the path they were made with, which held public:
    // given the connection's, as init gives them.
    if (tables.contains(QStringLiteral("change_log"))) {
        for (const TableDef *table : allTables())
            statements << QStringLiteral("ALTER FUNCTION %1.%2_log() SET search_path FROM CURRENT").arg(schema, table->name);
    }
    return statements;
}

// The functions' names as an array's text, '{student_no_carry,...}'.
QString functionArray()
{
    QStringList names;
    for (const char *function : kFunctionsMoved)
        names << QLatin1String(function);
    return QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Whether a function of the program's on the server searches another path than
// functionSearchPath(), as those made before it did.
bool functionsUnpinned(Database &db)
{
    Statement found = db.Read(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_proc"
                                             " WHERE pronamespace = ?::regnamespace AND proname = ANY (?::text[])"
                                             " AND (proconfig IS NULL OR NOT proconfig @> ARRAY[?])"),
                              {db.dialect().schema, functionArray(),
                               QStringLiteral("search_path=") + functionSearchPath(db.dialect())});
    return found.next() && found.integer(0) > 0;
}

// Whether a role other than the history's owner may write it or its sequence.
bool historyWritable(Database &db)
{
    Statement found = db.Read(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c, pg_catalog.aclexplode(c.relacl) a"
                                             " WHERE c.oid IN (to_regclass(?), to_regclass(?)) AND a.grantee <> c.relowner"
                                             " AND a.privilege_type <> 'SELECT'"),
                              {db.dialect().schema + QStringLiteral(".change_log"),
                               db.dialect().schema + QStringLiteral(".change_log_id_seq")});
    return found.next() && found.integer(0) > 0;
}

// A server's history made before it was kept from the roles that write the tables:
// writable by them where the office granted every table, switched off by any
// session's setting, its change group and search path open to a session's own.
QStringList secureHistory(Database &db)
{
    const Dialect &dialect = db.dialect();
    if (dialect.schema.isEmpty() || !db.hasTable(QStringLiteral("change_log")))
        return {};
    const bool transactionKept = db.tableColumns(QStringLiteral("change_log")).contains(QStringLiteral("change_xact"));
    if (transactionKept && !functionsUnpinned(db) && !historyWritable(db))
        return {};
    return carryStatements(dialect) + historySecuringStatements(dialect);
}

} // namespace

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {QCoreApplication::translate("store", "Added the row version that lets several clerks edit at once without overwriting"
                        " each other's changes"),
         addRowVersions},
        // Before the history is added, which is made in the schema.
        {QCoreApplication::translate("store", "Moved the tables, their history and functions into the program's own schema"),
         moveIntoSchema},
        {QCoreApplication::translate("store", "Added the history of changes (school-db history, and History in the application's"
                        " Data menu); it starts with the next change"),
         addHistory},
        {QCoreApplication::translate("store", "Kept the history from the clerks' roles: only the program writes it, only the"
                        " database's owner may write without it"),
         secureHistory},
        {QCoreApplication::translate("store", "Added the triggers that move the row version whatever program changes a row, so that"
                        " a clerk's save sees changes made outside the application too"),
         missingRowVersionTriggers},
    };
    return steps;
}

QStringList upgrade(Database &db)
{
    QStringList applied;
    {
        Transaction transaction(db);
        for (const QString &check : schemaChecks(db.dialect()))
            db.Execute(check);
        for (const UpgradeStep &step : upgradeSteps()) {
            const QStringList statements = step.statements(db);
            if (statements.isEmpty())
                continue;
            for (const QString &statement : statements)
                db.Execute(statement);
            applied << step.description;
        }
        transaction.commit();
    }
    db.m_rowVersions.reset();
    return applied;
}

} // namespace store
