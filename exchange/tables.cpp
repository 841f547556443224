#include "tables.h"

namespace exchange {

QStringList TableRules::columnNames() const
{
    QStringList names;
    for (const ColumnRule &column : columns)
        names << column.name;
    return names;
}

int TableRules::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == column)
            return i;
    return -1;
}

// The widths, required keys and codes below are the ones the editors impose on
// typed input: the student editor's box limits (students/studentfields.cpp), the
// sex and graduation codes its WriteRecord stores, the course editor's
// four-character numbers and one-character credits that the pick list cuts by
// position, and the registration header's box limits. Import applies them to
// every row so a file can store nothing the editors would refuse. The store's
// schema checks the course widths and the unique keys as well.
const TableRules &studentTable()
{
    static const TableRules table{
        "student_data",
        {
            {"student_no", 8, false, true, {}, {}},
            {"cname", 16, false, true, {}, {}},
            {"birthplace", 22, false, false, {}, {}},
            {"birthday", 8, false, false, {}, {}},
            {"sex", 1, false, false, "male", "female"},
            {"id_no", 10, false, false, {}, {}},
            {"subject", 15, false, false, {}, {}},
            {"year", 3, false, false, {}, {}},
            {"period", 1, false, false, {}, {}},
            {"class", 3, false, false, {}, {}},
            {"local_address", 63, false, false, {}, {}},
            {"now_address", 63, false, false, {}, {}},
            {"telephone", 11, false, false, {}, {}},
            {"portable_tel", 10, false, false, {}, {}},
            {"graduate_year", 7, false, false, {}, {}},
            {"graduate_school", 20, false, false, {}, {}},
            {"graduated", 1, false, false, "gradure", "no gradure"},
            {"guardian", 16, false, false, {}, {}},
            {"occupation", 15, false, false, {}, {}},
            {"relation", 15, false, false, {}, {}},
            {"guardian_address", 63, false, false, {}, {}},
            {"guardian_tel", 11, false, false, {}, {}},
        },
        "student_no",
    };
    return table;
}

const TableRules &courseTable()
{
    static const TableRules table{
        "course",
        {
            {"sub_no", 4, true, true, {}, {}},
            {"sub_name", 0, false, false, {}, {}},
            {"credit", 1, true, false, {}, {}},
        },
        "sub_no",
    };
    return table;
}

const TableRules &registrationTable()
{
    static const TableRules table{
        "select_father",
        {
            {"register_no", 12, false, true, {}, {}},
            {"student_no", 8, false, true, {}, {}},
            {"register_date", 0, false, false, {}, {}},
        },
        "register_no",
    };
    return table;
}

const TableRules &selectionTable()
{
    static const TableRules table{
        "select_son",
        {
            {"register_no", 12, false, true, {}, {}},
            {"sub_no", 4, true, false, {}, {}},
        },
        "register_no",
    };
    return table;
}

QList<const TableRules *> allTables()
{
    return {&studentTable(), &courseTable(), &registrationTable(), &selectionTable()};
}

const TableRules *tableNamed(const QString &name)
{
    for (const TableRules *table : allTables())
        if (table->name == name)
            return table;
    return nullptr;
}

} // namespace exchange
