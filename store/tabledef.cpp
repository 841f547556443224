/*
 * Describes the database's four tables as plain data, from which the store takes its table and
 * column names. Each table function builds its definition on the first call and returns a
 * reference to that one object, so the pointers collected by allTables() stay valid while the
 * program runs. requiredTables() and tableNamed() both walk allTables(), so a table added there
 * reaches them too. The hidden columns are kept apart and joined to the visible ones in
 * storedColumnNames().
 */
#include "tabledef.h"

#include <QtGlobal>

namespace store {

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const FieldDef &column : columns)
        names << column.name;
    return names;
}

QStringList TableDef::storedColumnNames() const
{
    // For the course table this gives sub_no, sub_name, credit, id, row_version, so the visible
    // columns keep the positions indexOf() reports.
    QStringList names = columnNames();
    for (const FieldDef &column : hiddenColumns())
        names << column.name;
    return names;
}

int TableDef::indexOf(const QString &column) const
{
    // The match is exact in letter case, unlike isHiddenColumn(): on the course table "credit"
    // gives 2 and "CREDIT" gives -1, as does a hidden column such as "id".
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == column)
            return i;
    return -1;
}

// The widths are the editors' box limits, which import applies to every row so a
// file can store nothing the editors would refuse. Course numbers and credits are
// cut out of pick-list lines by position, hence their exact widths, which the
// engine checks too. The codes are those the student editor's WriteRecord stores.
const TableDef &studentTable()
{
    // Members left out keep FieldDef's defaults, so a column is text, optional and not unique
    // unless it says otherwise. Designated initializers have to follow the order in which FieldDef
    // declares its members.
    static const TableDef table{
        "student_data",
        {
            {.name = "student_no", .width = 8, .required = true, .unique = true, .caption = QT_TRANSLATE_NOOP("designed", "Student_no")},
            {.name = "cname", .width = 16, .required = true, .caption = QT_TRANSLATE_NOOP("designed", "Name")},
            {.name = "birthplace", .width = 22, .caption = QT_TRANSLATE_NOOP("designed", "Birthplace")},
            {.name = "birthday", .width = 8, .caption = QT_TRANSLATE_NOOP("designed", "Birthday")},
            {.name = "sex", .width = 1, .wordForOne = "male", .wordForZero = "female", .caption = QT_TRANSLATE_NOOP("designed", "Sex")},
            {.name = "id_no", .width = 10, .caption = QT_TRANSLATE_NOOP("designed", "Id_no")},
            {.name = "subject", .width = 15, .caption = QT_TRANSLATE_NOOP("designed", "Subject")},
            {.name = "year", .width = 3, .caption = QT_TRANSLATE_NOOP("designed", "Year")},
            {.name = "period", .width = 1, .caption = QT_TRANSLATE_NOOP("designed", "Period")},
            {.name = "class", .width = 3, .caption = QT_TRANSLATE_NOOP("designed", "Class")},
            {.name = "local_address", .width = 63, .caption = QT_TRANSLATE_NOOP("designed", "Local_address")},
            {.name = "now_address", .width = 63, .caption = QT_TRANSLATE_NOOP("designed", "Now_Address")},
            {.name = "telephone", .width = 11, .caption = QT_TRANSLATE_NOOP("designed", "Telphone")},
            {.name = "portable_tel", .width = 10, .caption = QT_TRANSLATE_NOOP("designed", "Portable Tel")},
            {.name = "graduate_year", .width = 7, .caption = QT_TRANSLATE_NOOP("designed", "Graduate_Year")},
            {.name = "graduate_school", .width = 20, .caption = QT_TRANSLATE_NOOP("designed", "Graduate_school")},
            {.name = "graduated", .width = 1, .wordForOne = "gradure", .wordForZero = "no gradure",
             .caption = QT_TRANSLATE_NOOP("designed", "Graduate?")},
            {.name = "guardian", .width = 16, .caption = QT_TRANSLATE_NOOP("designed", "Guardian")},
            {.name = "occupation", .width = 15, .caption = QT_TRANSLATE_NOOP("designed", "Occupation")},
            {.name = "relation", .width = 15, .caption = QT_TRANSLATE_NOOP("designed", "Relation")},
            {.name = "guardian_address", .width = 63, .caption = QT_TRANSLATE_NOOP("designed", "Guardian_Address")},
            {.name = "guardian_tel", .width = 11, .caption = QT_TRANSLATE_NOOP("designed", "Telphone")},
        },
        "student_no",
        {},
    };
    return table;
}

const TableDef &courseTable()
{
    // sub_name gives no width, which leaves its length unlimited in the editors.
    static const TableDef table{
        "course",
        {
            {.name = "sub_no", .width = 4, .exactWidth = true, .checkedWidth = true, .required = true, .unique = true,
             .caption = "SUBJECT_NO"},
            {.name = "sub_name", .caption = "SUBJECT_NAME"},
            {.name = "credit", .width = 1, .exactWidth = true, .checkedWidth = true, .caption = "CREDIT"},
        },
        "sub_no",
        {},
    };
    return table;
}

const TableDef &registrationTable()
{
    // Only register_no is unique, so one student may hold several registrations. student_no names
    // no referenced column, so a registration can outlive its student; findOrphans() in verify.cpp
    // reports such rows.
    static const TableDef table{
        "select_father",
        {
            {.name = "register_no", .width = 12, .required = true, .unique = true, .caption = "Register number"},
            {.name = "student_no", .width = 8, .required = true, .caption = "Student number"},
            {.name = "register_date", .caption = "Register Date"},
        },
        "register_no",
        {},
    };
    return table;
}

// A selection follows its header: deleting the header removes it, renumbering the
// header carries the new number over.
const TableDef &selectionTable()
{
    // register_no repeats for each course of a registration, so it cannot be unique alone; the
    // pair in uniqueTogether keeps a course from being listed twice under one number.
    static const TableDef table{
        "select_son",
        {
            {.name = "register_no", .width = 12, .required = true, .references = "select_father(register_no)",
             .caption = "Register number"},
            {.name = "sub_no", .width = 4, .exactWidth = true, .caption = "Subject_no"},
        },
        "register_no",
        {"register_no", "sub_no"},
    };
    return table;
}

QList<const TableDef *> allTables()
{
    // select_son refers to select_father, so it has to come after it for code that creates or
    // fills tables in this order.
    return {&studentTable(), &courseTable(), &registrationTable(), &selectionTable()};
}

const TableDef *tableNamed(const QString &name)
{
    for (const TableDef *table : allTables())
        if (table->name == name)
            return table;
    return nullptr;
}

QStringList requiredTables()
{
    QStringList names;
    for (const TableDef *table : allTables())
        names << table->name;
    return names;
}

const QList<FieldDef> &hiddenColumns()
{
    static const QList<FieldDef> columns{
        {.name = "id", .type = ColumnType::RowIdentity},
        {.name = rowVersionColumn(), .type = ColumnType::RowVersion},
    };
    return columns;
}

bool isHiddenColumn(const QString &column)
{
    // SQL ignores the case of unquoted column names, so "ID" and "Row_Version" have to count as
    // hidden too.
    for (const FieldDef &hidden : hiddenColumns())
        if (hidden.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString rowVersionColumn()
{
    // Existing databases hold this name. With another one, addRowVersions() would find the column
    // missing and add a second, while the triggers already in place went on moving the old one.
    return QStringLiteral("row_version");
}

} // namespace store
