#include "schema.h"

#include "database.h"

namespace store {

namespace {

// Counts the writes of a row, so a write can check that the row is still as it was read.
constexpr char kRowVersionDefinition[] = "INTEGER NOT NULL DEFAULT 0";

struct ColumnDefinition {
    const char *name;
    const char *definition;
};

struct TableDefinition {
    const char *name;
    QList<ColumnDefinition> columns;
    const char *constraints;   // after the columns, or empty
};

// Every table ends with a hidden surrogate row identity `id` and the row's version,
// so the columns the editors address by position keep their places. Natural keys are unique and
// required. Course numbers and credits are cut out of pick-list lines by position,
// hence the exact widths checked on `course`. Selections follow their header:
// deleting it removes them, renumbering it carries the new number over.
const QList<TableDefinition> &tables()
{
    static const QList<TableDefinition> list = {
        {"student_data",
         {{"student_no", "TEXT NOT NULL UNIQUE"}, {"cname", "TEXT NOT NULL"}, {"birthplace", "TEXT"},
          {"birthday", "TEXT"}, {"sex", "TEXT"}, {"id_no", "TEXT"}, {"subject", "TEXT"}, {"year", "TEXT"},
          {"period", "TEXT"}, {"class", "TEXT"}, {"local_address", "TEXT"}, {"now_address", "TEXT"},
          {"telephone", "TEXT"}, {"portable_tel", "TEXT"}, {"graduate_year", "TEXT"},
          {"graduate_school", "TEXT"}, {"graduated", "TEXT"}, {"guardian", "TEXT"}, {"occupation", "TEXT"},
          {"relation", "TEXT"}, {"guardian_address", "TEXT"}, {"guardian_tel", "TEXT"},
          {"id", "INTEGER PRIMARY KEY"}, {"row_version", kRowVersionDefinition}},
         ""},
        {"course",
         {{"sub_no", "TEXT NOT NULL UNIQUE CONSTRAINT \"sub_no must be exactly 4 characters\""
                     " CHECK (length(sub_no) = 4)"},
          {"sub_name", "TEXT"},
          {"credit", "TEXT CONSTRAINT \"credit must be 1 character\" CHECK (length(credit) = 1)"},
          {"id", "INTEGER PRIMARY KEY"}, {"row_version", kRowVersionDefinition}},
         ""},
        {"select_father",
         {{"register_no", "TEXT NOT NULL UNIQUE"}, {"student_no", "TEXT NOT NULL"}, {"register_date", "TEXT"},
          {"id", "INTEGER PRIMARY KEY"}, {"row_version", kRowVersionDefinition}},
         ""},
        {"select_son",
         {{"register_no", "TEXT NOT NULL REFERENCES select_father(register_no) ON UPDATE CASCADE ON DELETE CASCADE"},
          {"sub_no", "TEXT"},
          {"id", "INTEGER PRIMARY KEY"}, {"row_version", kRowVersionDefinition}},
         "UNIQUE (register_no, sub_no)"},
    };
    return list;
}

QString createTable(const TableDefinition &table)
{
    QStringList parts;
    for (const ColumnDefinition &column : table.columns)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(column.name), QLatin1String(column.definition));
    if (*table.constraints)
        parts << QLatin1String(table.constraints);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(table.name), parts.join(QLatin1String(", ")));
}

} // namespace

const QList<TableShape> &tableShapes()
{
    static const QList<TableShape> shapes = [] {
        QList<TableShape> list;
        for (const TableDefinition &table : tables()) {
            TableShape shape{QLatin1String(table.name), {}};
            for (const ColumnDefinition &column : table.columns)
                shape.columns << QLatin1String(column.name);
            list << shape;
        }
        return list;
    }();
    return shapes;
}

QStringList requiredTables()
{
    QStringList names;
    for (const TableShape &table : tableShapes())
        names << table.name;
    return names;
}

QStringList tableStatements()
{
    QStringList statements;
    for (const TableDefinition &table : tables())
        statements << createTable(table);
    return statements;
}

// The record sets seek on student_no, sub_no and register_no through their unique
// keys' indexes, and on select_son.sub_no through its own; the joins reach a
// header's selections through the (register_no, sub_no) key and a student's
// registrations through select_father(student_no).
QStringList indexStatements()
{
    return {
        "CREATE INDEX select_son_sub_no ON select_son(sub_no)",
        "CREATE INDEX select_father_student_no ON select_father(student_no)",
        // A corrected student or course number keeps its registrations in view.
        "CREATE TRIGGER student_no_carry AFTER UPDATE OF student_no ON student_data"
        " WHEN OLD.student_no IS NOT NEW.student_no BEGIN"
        " UPDATE select_father SET student_no = NEW.student_no WHERE student_no = OLD.student_no;"
        " END",
        "CREATE TRIGGER sub_no_carry AFTER UPDATE OF sub_no ON course"
        " WHEN OLD.sub_no IS NOT NEW.sub_no BEGIN"
        " UPDATE select_son SET sub_no = NEW.sub_no WHERE sub_no = OLD.sub_no;"
        " END",
    };
}

QString rowVersionColumn()
{
    return QStringLiteral("row_version");
}

QString addRowVersionStatement(const QString &table)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(table, rowVersionColumn(), QLatin1String(kRowVersionDefinition));
}

QString historyKeyColumn(const QString &table)
{
    if (table == QLatin1String("student_data"))
        return QStringLiteral("student_no");
    if (table == QLatin1String("course"))
        return QStringLiteral("sub_no");
    return QStringLiteral("register_no");
}

namespace {

// The columns a change records: all but the row identity and its version, which
// every write bumps and an undo bumps again.
QStringList recordedColumns(const TableShape &table)
{
    QStringList columns = table.columns;
    columns.removeAll(QStringLiteral("id"));
    columns.removeAll(rowVersionColumn());
    return columns;
}

// A JSON object of every recorded column of the row OLD or NEW.
QString allValues(const TableShape &table, const QString &row)
{
    QStringList pairs;
    for (const QString &column : recordedColumns(table))
        pairs << QStringLiteral("'%1', %2.%1").arg(column, row);
    return QStringLiteral("json_object(%1)").arg(pairs.join(QLatin1String(", ")));
}

// A JSON object of the columns an update changed, as the row OLD or NEW holds them:
// an unchanged column is set under the empty name, which is removed at the end.
QString changedValues(const TableShape &table, const QString &row)
{
    QStringList arguments;
    for (const QString &column : recordedColumns(table))
        arguments << QStringLiteral("CASE WHEN OLD.%1 IS NOT NEW.%1 THEN '$.%1' ELSE '$.\"\"' END, %2.%1")
                         .arg(column, row);
    return QStringLiteral("json_remove(json_set('{}', %1), '$.\"\"')").arg(arguments.join(QLatin1String(", ")));
}

QString anyChanged(const TableShape &table)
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
QString logTrigger(const TableShape &table, const QString &action, const QString &event, const QString &when,
                   const QString &row, const QString &oldValues, const QString &newValues)
{
    return QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_%2_log AFTER %3 ON main.%1%4 BEGIN"
                          " INSERT INTO change_log (change_group, changed_by, table_name, row_key, row_id,"
                          " action, old_values, new_values)"
                          " VALUES (change_group((SELECT coalesce(max(id), 0) + 1 FROM main.change_log)),"
                          " change_user(), '%1', %5.%6, %5.id, '%2', %7, %8);"
                          " END")
        .arg(table.name, action, event, when, row, historyKeyColumn(table.name), oldValues, newValues);
}

} // namespace

// A change is the rows one transaction wrote (change_group: the id of its first
// row); who is the operating-system account; the time is UTC.
QStringList historyStatements()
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

QString historyTriggerScript()
{
    QStringList statements;
    for (const TableShape &table : tableShapes()) {
        statements << logTrigger(table, QStringLiteral("insert"), QStringLiteral("INSERT"), QString(),
                                 QStringLiteral("NEW"), QStringLiteral("NULL"), allValues(table, QStringLiteral("NEW")))
                   << logTrigger(table, QStringLiteral("update"), QStringLiteral("UPDATE"),
                                 QStringLiteral(" WHEN ") + anyChanged(table), QStringLiteral("NEW"),
                                 changedValues(table, QStringLiteral("OLD")), changedValues(table, QStringLiteral("NEW")))
                   << logTrigger(table, QStringLiteral("delete"), QStringLiteral("DELETE"), QString(),
                                 QStringLiteral("OLD"), allValues(table, QStringLiteral("OLD")), QStringLiteral("NULL"));
    }
    return statements.join(QLatin1String(";\n")) + QLatin1Char(';');
}

QStringList schemaStatements()
{
    return tableStatements() + indexStatements() + historyStatements();
}

void runInTransaction(Database &db, const QStringList &statements)
{
    Transaction transaction(db);
    for (const QString &statement : statements)
        db.Execute(statement);
    transaction.commit();
}

void createSchema(Database &db)
{
    runInTransaction(db, schemaStatements());
}

} // namespace store
