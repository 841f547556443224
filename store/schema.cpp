#include "schema.h"

#include "dialect.h"
#include "versiontriggers.h"

namespace store {

namespace {

// The engine's own message for a value of another width names the rule broken, as
// a clerk reads it.
QString widthCheck(const FieldDef &column)
{
    const QString rule = column.width == 1 ? QStringLiteral("must be 1 character")
                                           : QStringLiteral("must be exactly %1 characters").arg(column.width);
    return QStringLiteral(" CONSTRAINT \"%1 %2\" CHECK (length(%1) = %3)").arg(column.name, rule).arg(column.width);
}

QString columnDefinition(const FieldDef &column, const Dialect &dialect)
{
    QString definition = column.name + QLatin1Char(' ') + dialect.typeText(column.type);
    if (column.required)
        definition += QLatin1String(" NOT NULL");
    if (column.unique)
        definition += QLatin1String(" UNIQUE");
    if (column.checkedWidth)
        definition += widthCheck(column);
    if (!column.references.isEmpty())
        definition += QStringLiteral(" REFERENCES %1 ON UPDATE CASCADE ON DELETE CASCADE").arg(column.references);
    return definition;
}

QString createTable(const TableDef &table, const Dialect &dialect)
{
    QStringList parts;
    for (const FieldDef &column : table.columns + hiddenColumns())
        parts << columnDefinition(column, dialect);
    if (!table.uniqueTogether.isEmpty())
        parts << QStringLiteral("UNIQUE (%1)").arg(table.uniqueTogether.join(QLatin1String(", ")));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, parts.join(QLatin1String(", ")));
}

// A corrected number (`column` of `table`) is carried over to the rows of `target`
// that held the old one.
struct Carry {
    const char *trigger;
    const TableDef &table;
    const TableDef &target;
};

// On a server the function runs as whoever writes, yet names the table it writes by
// schema and searches no schema a clerk may create in before the program's.
QStringList carryOf(const Carry &carry, const Dialect &dialect)
{
    const QString &column = carry.table.key;
    if (!dialect.triggersCallFunctions) {
        return {QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN OLD.%2 IS NOT NEW.%2 BEGIN"
                               " UPDATE %4 SET %2 = NEW.%2 WHERE %2 = OLD.%2; END")
                    .arg(QLatin1String(carry.trigger), column, carry.table.name, carry.target.name)};
    }
    const QString target = dialect.schema + QLatin1Char('.') + carry.target.name;
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql SET search_path = %3"
                           " AS $$ BEGIN UPDATE %4 SET %5 = NEW.%5 WHERE %5 = OLD.%5; RETURN NULL; END $$")
                .arg(dialect.schema, QLatin1String(carry.trigger), functionSearchPath(dialect), target, column),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER UPDATE OF %2 ON %3.%4 FOR EACH ROW"
                           " WHEN (OLD.%2 IS DISTINCT FROM NEW.%2) EXECUTE FUNCTION %3.%1()")
                .arg(QLatin1String(carry.trigger), column, dialect.schema, carry.table.name)};
}

} // namespace

QString addRowVersionStatement(const Dialect &dialect, const QString &table)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
        .arg(table, rowVersionColumn(), dialect.typeText(ColumnType::RowVersion));
}

QStringList tableStatements(const Dialect &dialect)
{
    QStringList statements;
    // Made here, never taken over: a schema of that name someone else made first
    // would leave its owner in charge of what the program runs.
    if (!dialect.schema.isEmpty())
        statements << QStringLiteral("CREATE SCHEMA %1").arg(dialect.schema);
    for (const TableDef *table : allTables())
        statements << createTable(*table, dialect);
    return statements;
}

// The record sets seek on student_no, sub_no and register_no through their unique
// keys' indexes, and on select_son.sub_no through its own; the joins reach a
// header's selections through the (register_no, sub_no) key and a student's
// registrations through select_father(student_no).
QStringList indexStatements(const Dialect &dialect)
{
    QStringList statements{
        dialect.indexesEndInRowIdentity ? QStringLiteral("CREATE INDEX select_son_sub_no ON select_son(sub_no)")
                                        : QStringLiteral("CREATE INDEX select_son_sub_no ON select_son(sub_no, id)"),
        QStringLiteral("CREATE INDEX select_father_student_no ON select_father(student_no)"),
    };
    return statements + carryStatements(dialect) + rowVersionTriggerStatements(dialect);
}

QStringList carryStatements(const Dialect &dialect)
{
    // A corrected student or course number keeps its registrations in view.
    const Carry carries[] = {
        {"student_no_carry", studentTable(), registrationTable()},
        {"sub_no_carry", courseTable(), selectionTable()},
    };
    QStringList statements;
    for (const Carry &carry : carries)
        statements << carryOf(carry, dialect);
    return statements;
}

QStringList schemaStatements(const Dialect &dialect)
{
    return tableStatements(dialect) + indexStatements(dialect) + historyStatements(dialect);
}

} // namespace store
