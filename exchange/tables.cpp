/*
 * Takes the registrations file's columns from the store's table definitions, appending the
 * selection table's sub_no, and lists any columns' names in order.
 */
#include "tables.h"

namespace exchange {

QList<ColumnRule> registrationFileColumns()
{
    QList<ColumnRule> columns = registrationTable().columns;
    columns << selectionTable().columns.at(selectionTable().indexOf(QStringLiteral("sub_no")));
    return columns;
}

QStringList namesOf(const QList<ColumnRule> &columns)
{
    QStringList names;
    for (const ColumnRule &column : columns)
        names << column.name;
    return names;
}

} // namespace exchange
