/*
 * Puts a recorded change into words and gathers the numbers it can be found by. Both jobs unpack
 * the old and new values of the change into maps by column name, and the description then looks
 * each column up in its table's definition for a caption and coded words. A table or column
 * without a definition is still shown, by its raw name and value. Nothing is kept between calls.
 */
#include "changetext.h"

#include "tabledef.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace app {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("app", text);
}

// The designed editors' window captions.
QString editorWindow(const QString &table)
{
    if (table == store::studentTable().name)
        return QCoreApplication::translate("designed", "Student_data");
    if (table == store::courseTable().name)
        return QCoreApplication::translate("designed", "Course Input");
    return QCoreApplication::translate("designed", "Course management");
}

QString shownValue(const store::FieldDef *column, const QVariant &value)
{
    // A column missing from one map arrives here as an invalid QVariant, which counts as null, so
    // an update naming it on one side only shows "(empty)" on the other. This test has to precede
    // the coded one, or a missing code would read as the word for zero.
    if (value.isNull() || value.toString().isEmpty())
        return tr("(empty)");
    const QString text = value.toString();
    if (column && column->coded())
        return text == QLatin1String("1") ? column->wordForOne : column->wordForZero;
    return text;
}

QString captionOf(const store::FieldDef *column, const QString &name)
{
    // The caption is a C string: an empty one, not only a missing column, falls back to the
    // column's name.
    return column && *column->caption ? QString::fromUtf8(column->caption) : name;
}

// The columns named by either map: the table's own in its order, then any other.
QStringList columnsOf(const store::TableDef *table, const QVariantMap &before, const QVariantMap &after)
{
    QStringList columns;
    if (table) {
        for (const QString &name : table->columnNames())
            if (before.contains(name) || after.contains(name))
                columns << name;
    }
    // Without a table this loop gives the whole list, in the maps' key order. The contains test
    // drops names already listed, also those present in both maps.
    for (const QString &name : before.keys() + after.keys())
        if (!columns.contains(name))
            columns << name;
    return columns;
}

} // namespace

QString windowOfTable(const QString &table)
{
    // Checked first because editorWindow gives "Course management" for whatever table it does not
    // recognise.
    if (!store::tableNamed(table))
        return table;
    if (table == store::selectionTable().name)
        return tr("%1, selected courses").arg(editorWindow(table));
    return editorWindow(table);
}

QString describeChange(const store::Change &change)
{
    const store::TableDef *table = store::tableNamed(change.table);
    const QVariantMap before = store::changedValues(change.oldValues);
    const QVariantMap after = store::changedValues(change.newValues);
    const bool update = change.action == QLatin1String("update");
    QStringList parts;
    for (const QString &name : columnsOf(table, before, after)) {
        const store::FieldDef *column = table && table->indexOf(name) >= 0 ? &table->columns.at(table->indexOf(name))
                                                                           : nullptr;
        const QString caption = captionOf(column, name);
        // An update shows both sides; otherwise the new value wins and the old one stands in when
        // the column has no new one, as in a delete. The texts go into a single arg call, so a
        // "%1" inside a value is not replaced in turn.
        if (update)
            parts << tr("%1: %2 \u2192 %3")
                         .arg(caption, shownValue(column, before.value(name)), shownValue(column, after.value(name)));
        else
            parts << tr("%1: %2").arg(caption, shownValue(column, after.contains(name) ? after.value(name)
                                                                                     : before.value(name)));
    }
    return parts.join(QLatin1String("; "));
}

QStringList numbersOf(const store::Change &change)
{
    // The row's key comes first, even when empty; a student's or course's number equal to one
    // already listed is not repeated.
    QStringList numbers{change.key};
    for (const QString &json : {change.oldValues, change.newValues}) {
        const QVariantMap values = store::changedValues(json);
        for (const QString &column : {store::studentTable().key, store::courseTable().key}) {
            const QString number = values.value(column).toString();
            if (!number.isEmpty() && !numbers.contains(number))
                numbers << number;
        }
    }
    return numbers;
}

} // namespace app
