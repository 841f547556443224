#include "versiontriggers.h"

#include "database.h"
#include "dialect.h"
#include "tabledef.h"

namespace store {

namespace {

QString triggerName(const TableDef &table)
{
    return table.name + QLatin1String("_row_version");
}

// One function serves the four tables on a server. It needs no rights of its own, so
// it runs as the writer; its search path is pinned so that nothing a session puts
// before pg_catalog stands in for the operator it uses.
QString serverFunction(const Dialect &dialect)
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %2.row_version_moved() RETURNS trigger LANGUAGE plpgsql"
                          " SET search_path = pg_catalog, pg_temp AS $$ BEGIN NEW.%1 := OLD.%1 + 1; RETURN NEW;"
                          " END $$")
        .arg(rowVersionColumn(), dialect.schema);
}

// On a server the version is set before the row is stored, whoever wrote it, so no
// writer can leave it or put it back. A file's trigger cannot change the row being
// written: it moves the version afterwards, only when the statement did not, so the
// store's own saves write the row once.
QString trigger(const Dialect &dialect, const TableDef &table)
{
    if (dialect.triggersCallFunctions)
        return QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE ON %3.%2 FOR EACH ROW EXECUTE FUNCTION"
                              " %3.row_version_moved()")
            .arg(triggerName(table), table.name, dialect.schema);
    return QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN NEW.%3 IS OLD.%3"
                          " BEGIN UPDATE %2 SET %3 = OLD.%3 + 1 WHERE id = NEW.id; END")
        .arg(triggerName(table), table.name, rowVersionColumn());
}

// The triggers of `tables`, after the function they call where they call one.
QStringList statementsFor(const Dialect &dialect, const QList<const TableDef *> &tables)
{
    QStringList statements;
    for (const TableDef *table : tables)
        statements << trigger(dialect, *table);
    if (dialect.triggersCallFunctions && !statements.isEmpty())
        statements.prepend(serverFunction(dialect));
    return statements;
}

bool hasTrigger(Database &db, const TableDef &table)
{
    const QString query =
        db.location().isServer()
            ? QStringLiteral("SELECT count(*) FROM pg_catalog.pg_trigger WHERE tgrelid = to_regclass(?) AND tgname = ?")
            : QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'trigger' AND tbl_name = ?"
                             " AND name = ?");
    Statement found = db.Read(query, {table.name, triggerName(table)});
    return found.next() && found.integer(0) > 0;
}

} // namespace

QStringList rowVersionTriggerStatements(const Dialect &dialect)
{
    return statementsFor(dialect, allTables());
}

QStringList missingRowVersionTriggers(Database &db)
{
    QList<const TableDef *> lacking;
    for (const TableDef *table : allTables())
        if (!hasTrigger(db, *table))
            lacking << table;
    return statementsFor(db.dialect(), lacking);
}

} // namespace store
