#include "historyschema.h"

#include "dialect.h"
#include "tabledef.h"

namespace store {

namespace {

// The columns a change records: all but the hidden ones, which every write bumps
// and an undo bumps again.
QStringList recordedColumns(const TableDef &table)
{
    return table.columnNames();
}

// A JSON object of every recorded column of the row OLD or NEW.
QString allValues(const TableDef &table, const QString &row)
{
    QStringList pairs;
    for (const QString &column : recordedColumns(table))
        pairs << QStringLiteral("'%1', %2.%1").arg(column, row);
    return QStringLiteral("json_object(%1)").arg(pairs.join(QLatin1String(", ")));
}

// A JSON object of the columns an update changed, as the row OLD or NEW holds them:
// an unchanged column is set under the empty name, which is removed at the end.
QString changedValues(const TableDef &table, const QString &row)
{
    QStringList arguments;
    for (const QString &column : recordedColumns(table))
        arguments << QStringLiteral("CASE WHEN OLD.%1 IS NOT NEW.%1 THEN '$.%1' ELSE '$.\"\"' END, %2.%1")
                         .arg(column, row);
    return QStringLiteral("json_remove(json_set('{}', %1), '$.\"\"')").arg(arguments.join(QLatin1String(", ")));
}

QString anyChanged(const TableDef &table)
{
    QStringList tests;
    for (const QString &column : recordedColumns(table))
        tests << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(column);
    return tests.join(QLatin1String(" OR "));
}

// A TEMP trigger lives on one connection only: the file holds none, so a program
// that does not know the history's functions writes the file unlogged but unrefused.
// Its body names change_log unqualified (an INSERT target may not be): it is found
// in the file, as the connection has no TEMP table of that name.
QString logTrigger(const TableDef &table, const QString &action, const QString &event, const QString &when,
                   const QString &row, const QString &oldValues, const QString &newValues)
{
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_%2_log AFTER %3 ON main.%1%4 BEGIN"
                          " INSERT INTO change_log (change_group, changed_by, table_name, row_key, row_id,"
                          " action, old_values, new_values)"
                          " VALUES (change_group((SELECT coalesce(max(id), 0) + 1 FROM main.change_log)),"
                          " change_user(), '%1', %5.%6, %5.id, '%2', %7, %8);"
                          " END")
        .arg(table.name, action, event, when, row, table.key, oldValues, newValues);
}

// A change is the rows one transaction wrote (change_group: the id of its first
// row); who is the operating-system account; the time is UTC.
QStringList fileHistoryStatements()
{
    return {
        QStringLiteral("CREATE TABLE change_log (id INTEGER PRIMARY KEY, change_group INTEGER NOT NULL,"
                       " changed_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),"
                       " changed_by TEXT, table_name TEXT NOT NULL, row_key TEXT, row_id INTEGER NOT NULL,"
                       " action TEXT NOT NULL CHECK (action IN ('insert', 'update', 'delete')),"
                       " old_values TEXT, new_values TEXT)"),
        QStringLiteral("CREATE INDEX change_log_row ON change_log(table_name, row_key)"),
        QStringLiteral("CREATE INDEX change_log_group ON change_log(change_group)"),
    };
}

// The server's JSON text of the row's columns, compact and in the table's order as
// a file writes it: `{"student_no":"S001","cname":null,...}`.
QString serverAllValues(const TableDef &table, const QString &row)
{
    QStringList parts;
    for (const QString &column : recordedColumns(table))
        parts << QStringLiteral("'%1\"%2\":' || coalesce(pg_catalog.to_json(%3.%2)::text, 'null')")
                     .arg(parts.isEmpty() ? QString() : QStringLiteral(","), column, row);
    return QStringLiteral("'{' || %1 || '}'").arg(parts.join(QLatin1String(" || ")));
}

// The same of the columns an update changed, each after a comma (empty when none).
QString serverChangedValues(const TableDef &table, const QString &row)
{
    QStringList parts;
    for (const QString &column : recordedColumns(table))
        parts << QStringLiteral("CASE WHEN OLD.%1 IS DISTINCT FROM NEW.%1"
                                " THEN ',\"%1\":' || coalesce(pg_catalog.to_json(%2.%1)::text, 'null') END")
                     .arg(column, row);
    return QStringLiteral("pg_catalog.concat(%1)").arg(parts.join(QLatin1String(", ")));
}

// One table's trigger function on the server. Each table has its own, naming its
// columns, so the values are built by plain expressions: a generic one going through
// the row as JSON cost fifteen times as much per row.
//
// Who is session_user, the role the clerk logged in as: the function runs as its
// owner (SECURITY DEFINER), so a clerk's role needs no rights on change_log or its
// sequence to save, and current_user would name the owner there. Running as the
// owner, it names everything it uses by schema and searches only the catalog and
// ours (pg_temp last), so no object a clerk may make is taken for its own. The
// change group is the id of the transaction's first row, found by the transaction's
// id stored with each row: nothing a session may set decides it.
QString serverLogFunction(const TableDef &table, const Dialect &dialect)
{
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION %7.%1_log() RETURNS trigger LANGUAGE plpgsql"
               " SECURITY DEFINER SET search_path = %8 AS $$\n"
               "DECLARE\n"
               "  old_values text;\n"
               "  new_values text;\n"
               "  written_id bigint;\n"
               "  written_key text;\n"
               "  change_id bigint;\n"
               "  group_id bigint;\n"
               "  xact xid8 := pg_catalog.pg_current_xact_id();\n"
               "BEGIN\n"
               "  IF TG_OP = 'INSERT' THEN\n"
               "    new_values := %2;\n"
               "    written_id := NEW.id;\n"
               "    written_key := NEW.%3;\n"
               "  ELSIF TG_OP = 'DELETE' THEN\n"
               "    old_values := %4;\n"
               "    written_id := OLD.id;\n"
               "    written_key := OLD.%3;\n"
               "  ELSE\n"
               "    old_values := %5;\n"
               "    IF old_values = '' THEN\n"
               "      RETURN NULL;\n"
               "    END IF;\n"
               "    old_values := '{' || pg_catalog.substr(old_values, 2) || '}';\n"
               "    new_values := '{' || pg_catalog.substr(%6, 2) || '}';\n"
               "    written_id := NEW.id;\n"
               "    written_key := NEW.%3;\n"
               "  END IF;\n"
               "  change_id := pg_catalog.nextval('%7.change_log_id_seq');\n"
               "  SELECT l.change_group INTO group_id FROM %7.change_log l WHERE l.change_xact = xact LIMIT 1;\n"
               "  INSERT INTO %7.change_log (id, change_group, change_xact, changed_by, table_name, row_key, row_id,"
               " action, old_values, new_values)\n"
               "  VALUES (change_id, coalesce(group_id, change_id), xact, session_user, '%1', written_key, written_id,"
               " pg_catalog.lower(TG_OP), old_values, new_values);\n"
               "  RETURN NULL;\n"
               "END $$")
        .arg(table.name, serverAllValues(table, QStringLiteral("NEW")), table.key,
             serverAllValues(table, QStringLiteral("OLD")), serverChangedValues(table, QStringLiteral("OLD")),
             serverChangedValues(table, QStringLiteral("NEW")), dialect.schema, functionSearchPath(dialect));
}

// The trigger that calls it. A session that sets school.history=off (the demo's
// bulk fill) is passed over before the function is called, but only when its login
// is a member of the table's owner: a clerk's setting is ignored. The owner is
// written into the condition as a constant when the trigger is made, so the
// condition costs no look-up per row and stays true of a renamed owner.
QString serverLogTrigger(const TableDef &table, const Dialect &dialect)
{
    const QString qualified = dialect.schema + QLatin1Char('.') + table.name;
    return QStringLiteral(
               "DO $$ BEGIN EXECUTE pg_catalog.format("
               "'CREATE OR REPLACE TRIGGER %1_log AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW"
               " WHEN (pg_catalog.current_setting(''school.history'', true) IS DISTINCT FROM ''off''"
               " OR NOT pg_catalog.pg_has_role(session_user, %s::pg_catalog.oid, ''MEMBER''))"
               " EXECUTE FUNCTION %2_log()',"
               " (SELECT c.relowner FROM pg_catalog.pg_class c WHERE c.oid = '%2'::pg_catalog.regclass)); END $$")
        .arg(table.name, qualified);
}

// What makes the server's history safe from the roles that write the four tables:
// the functions and their triggers, and no right on the history for anyone but its
// owner (a right granted to a role is taken back by the upgrade that brings this).
QStringList serverHistoryCode(const Dialect &dialect)
{
    QStringList statements;
    for (const TableDef *table : allTables()) {
        statements << serverLogFunction(*table, dialect) << serverLogTrigger(*table, dialect)
                   << QStringLiteral("REVOKE ALL ON FUNCTION %1.%2_log() FROM PUBLIC").arg(dialect.schema, table->name);
    }
    statements << QStringLiteral("REVOKE ALL ON TABLE %1.change_log FROM PUBLIC").arg(dialect.schema)
               << QStringLiteral("REVOKE ALL ON SEQUENCE %1.change_log_id_seq FROM PUBLIC").arg(dialect.schema);
    return statements;
}

// The transaction that wrote a row, by which its change group is found.
const QString kTransactionColumn = QStringLiteral("change_xact xid8");
const QString kTransactionIndex = QStringLiteral("change_log_xact ON %1.change_log(change_xact)");

// The same record on a server, written by the database's own triggers, so every
// session's changes are in it, whatever program it is. The values are JSON text
// and the time the same ISO 8601 UTC text as a file's, so both read alike.
QStringList serverHistoryStatements(const Dialect &dialect)
{
    QStringList statements = schemaChecks(dialect);
    statements << QStringLiteral("CREATE TABLE %1.change_log (id bigint GENERATED BY DEFAULT AS IDENTITY"
                                 " (SEQUENCE NAME change_log_id_seq) PRIMARY KEY, change_group bigint NOT NULL,"
                                 " changed_at text COLLATE \"C\" NOT NULL DEFAULT"
                                 " to_char(statement_timestamp() AT TIME ZONE 'UTC',"
                                 " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'),"
                                 " changed_by text, table_name text COLLATE \"C\" NOT NULL, row_key text COLLATE \"C\","
                                 " row_id bigint NOT NULL,"
                                 " action text NOT NULL CHECK (action IN ('insert', 'update', 'delete')),"
                                 " old_values text, new_values text, %2)")
                      .arg(dialect.schema, kTransactionColumn)
               << QStringLiteral("CREATE INDEX change_log_row ON %1.change_log(table_name, row_key)").arg(dialect.schema)
               << QStringLiteral("CREATE INDEX change_log_group ON %1.change_log(change_group)").arg(dialect.schema)
               << QStringLiteral("CREATE INDEX ") + kTransactionIndex.arg(dialect.schema);
    return statements + serverHistoryCode(dialect);
}

// The TEMP triggers of a file's connection, one script for all four tables.
QByteArray fileTriggerScript()
{
    QStringList statements;
    for (const TableDef *table : allTables()) {
        const TableDef &t = *table;
        statements << logTrigger(t, QStringLiteral("insert"), QStringLiteral("INSERT"), QString(), QStringLiteral("NEW"),
                                 QStringLiteral("NULL"), allValues(t, QStringLiteral("NEW")))
                   << logTrigger(t, QStringLiteral("update"), QStringLiteral("UPDATE"),
                                 QStringLiteral(" WHEN ") + anyChanged(t), QStringLiteral("NEW"),
                                 changedValues(t, QStringLiteral("OLD")), changedValues(t, QStringLiteral("NEW")))
                   << logTrigger(t, QStringLiteral("delete"), QStringLiteral("DELETE"), QString(), QStringLiteral("OLD"),
                                 allValues(t, QStringLiteral("OLD")), QStringLiteral("NULL"));
    }
    return (statements.join(QLatin1String(";\n")) + QLatin1Char(';')).toUtf8();
}

// A file keeps a history when it holds change_log beside the four tables.
QByteArray keepsHistoryQuery()
{
    const QStringList tables = requiredTables() << QStringLiteral("change_log");
    return QStringLiteral("SELECT count(*) = %1 FROM main.sqlite_master WHERE type = 'table' AND name IN ('%2')")
        .arg(tables.size())
        .arg(tables.join(QLatin1String("', '")))
        .toUtf8();
}

} // namespace

QStringList historyStatements(const Dialect &dialect)
{
    return dialect.triggersCallFunctions ? serverHistoryStatements(dialect) : fileHistoryStatements();
}

QString functionSearchPath(const Dialect &dialect)
{
    return QStringLiteral("pg_catalog, %1, pg_temp").arg(dialect.schema);
}

QStringList schemaChecks(const Dialect &dialect)
{
    if (dialect.schema.isEmpty())
        return {};
    // A schema every role may create in would let a clerk put there a function or
    // table of a name the program's own code uses.
    return {QStringLiteral(
                "DO $$ DECLARE open_schema text; BEGIN"
                " SELECT n.nspname INTO open_schema FROM pg_catalog.pg_namespace n"
                " WHERE n.nspname IN ('%1', 'public') AND pg_catalog.has_schema_privilege('public', n.oid, 'CREATE')"
                " ORDER BY n.nspname LIMIT 1;"
                " IF open_schema IS NOT NULL THEN RAISE EXCEPTION USING MESSAGE = pg_catalog.format("
                "'Every role may create objects in schema %s of this database, where they could be taken for"
                " the program''s own: as its owner, run REVOKE CREATE ON SCHEMA %s FROM PUBLIC, then try again.',"
                " open_schema, open_schema); END IF; END $$")
                .arg(dialect.schema)};
}

QStringList historySecuringStatements(const Dialect &dialect)
{
    const QString &schema = dialect.schema;
    QStringList statements{
        QStringLiteral("ALTER TABLE %1.change_log ADD COLUMN IF NOT EXISTS %2").arg(schema, kTransactionColumn),
        QStringLiteral("CREATE INDEX IF NOT EXISTS ") + kTransactionIndex.arg(schema),
    };
    statements << serverHistoryCode(dialect);
    // Rights the office's set-up gave clerks on every table, the history's included;
    // reading stays (a backup by any role reads where the numbering stands).
    statements << QStringLiteral(
                      "DO $$ DECLARE writer regrole; BEGIN"
                      " FOR writer IN SELECT DISTINCT a.grantee::regrole FROM pg_catalog.pg_class c,"
                      " pg_catalog.aclexplode(c.relacl) a WHERE c.oid IN ('%1.change_log'::regclass,"
                      " '%1.change_log_id_seq'::regclass) AND a.grantee NOT IN (0, c.relowner) LOOP"
                      " EXECUTE pg_catalog.format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER"
                      " ON %1.change_log FROM %s', writer);"
                      " EXECUTE pg_catalog.format('REVOKE USAGE, UPDATE ON SEQUENCE %1.change_log_id_seq FROM %s',"
                      " writer);"
                      " END LOOP; END $$")
                      .arg(schema);
    return statements;
}

const FileHistory &fileHistory()
{
    static const FileHistory history{keepsHistoryQuery(), fileTriggerScript()};
    return history;
}

} // namespace store
