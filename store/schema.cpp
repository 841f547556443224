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

QStringList schemaStatements()
{
    return tableStatements() + indexStatements();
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
