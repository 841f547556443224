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
        parts << QStringLiteral("'%1\"%2\":' || coalesce(to_json(%3.%2)::text, 'null')")
                     .arg(parts.isEmpty() ? QString() : QStringLiteral(","), column, row);
    return QStringLiteral("'{' || %1 || '}'").arg(parts.join(QLatin1String(" || ")));
}

// The same of the columns an update changed, each after a comma (empty when none).
QString serverChangedValues(const TableDef &table, const QString &row)
{
    QStringList parts;
    for (const QString &column : recordedColumns(table))
        parts << QStringLiteral("CASE WHEN OLD.%1 IS DISTINCT FROM NEW.%1"
                                " THEN ',\"%1\":' || coalesce(to_json(%2.%1)::text, 'null') END")
                     .arg(column, row);
    return QStringLiteral("concat(%1)").arg(parts.join(QLatin1String(", ")));
}

// One table's trigger function on the server. Each table has its own, naming its
// columns, so the values are built by plain expressions: a generic one going through
// the row as JSON cost fifteen times as much per row.
//
// Who is session_user, the role the clerk logged in as: the function runs as its
// owner (SECURITY DEFINER), so a clerk's role needs no rights on change_log or its
// sequence to save, and current_user would name the owner there. The change group
// is the id of the transaction's first row, kept in a setting local to the
// transaction.
QString serverLogFunction(const TableDef &table)
{
    return QStringLiteral(
               "CREATE FUNCTION %1_log() RETURNS trigger LANGUAGE plpgsql"
               " SECURITY DEFINER SET search_path FROM CURRENT AS $$\n"
               "DECLARE\n"
               "  old_values text;\n"
               "  new_values text;\n"
               "  written_id bigint;\n"
               "  written_key text;\n"
               "  change_id bigint;\n"
               "  group_id text;\n"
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
               "    old_values := '{' || substr(old_values, 2) || '}';\n"
               "    new_values := '{' || substr(%6, 2) || '}';\n"
               "    written_id := NEW.id;\n"
               "    written_key := NEW.%3;\n"
               "  END IF;\n"
               "  change_id := nextval('change_log_id_seq');\n"
               "  group_id := nullif(current_setting('school.change_group', true), '');\n"
               "  IF group_id IS NULL THEN\n"
               "    group_id := change_id::text;\n"
               "    PERFORM set_config('school.change_group', group_id, true);\n"
               "  END IF;\n"
               "  INSERT INTO change_log (id, change_group, changed_by, table_name, row_key, row_id, action,"
               " old_values, new_values)\n"
               "  VALUES (change_id, group_id::bigint, session_user, '%1', written_key, written_id, lower(TG_OP),"
               " old_values, new_values);\n"
               "  RETURN NULL;\n"
               "END $$")
        .arg(table.name, serverAllValues(table, QStringLiteral("NEW")), table.key,
             serverAllValues(table, QStringLiteral("OLD")), serverChangedValues(table, QStringLiteral("OLD")),
             serverChangedValues(table, QStringLiteral("NEW")));
}

// The same record on a server, written by the database's own triggers, so every
// session's changes are in it, whatever program it is. A session that sets
// school.history=off (the demo's bulk fill) is passed over by the trigger's
// condition, before its function is called. The values are JSON text and the time
// the same ISO 8601 UTC text as a file's, so both read alike.
QStringList serverHistoryStatements()
{
    QStringList statements{
        QStringLiteral("CREATE TABLE change_log (id bigint GENERATED BY DEFAULT AS IDENTITY"
                       " (SEQUENCE NAME change_log_id_seq) PRIMARY KEY, change_group bigint NOT NULL,"
                       " changed_at text COLLATE \"C\" NOT NULL DEFAULT"
                       " to_char(statement_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"'),"
                       " changed_by text, table_name text COLLATE \"C\" NOT NULL, row_key text COLLATE \"C\","
                       " row_id bigint NOT NULL,"
                       " action text NOT NULL CHECK (action IN ('insert', 'update', 'delete')),"
                       " old_values text, new_values text)"),
        QStringLiteral("CREATE INDEX change_log_row ON change_log(table_name, row_key)"),
        QStringLiteral("CREATE INDEX change_log_group ON change_log(change_group)"),
    };
    for (const TableDef *table : allTables()) {
        statements << serverLogFunction(*table)
                   << QStringLiteral("CREATE TRIGGER %1_log AFTER INSERT OR UPDATE OR DELETE ON %1 FOR EACH ROW"
                                     " WHEN (current_setting('school.history', true) IS DISTINCT FROM 'off')"
                                     " EXECUTE FUNCTION %1_log()")
                          .arg(table->name);
    }
    return statements;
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
    return dialect.triggersCallFunctions ? serverHistoryStatements() : fileHistoryStatements();
}

const FileHistory &fileHistory()
{
    static const FileHistory history{keepsHistoryQuery(), fileTriggerScript()};
    return history;
}

} // namespace store
