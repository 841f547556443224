/*
 * Holds the rules by which the student form treats each column: where its box stands, how much it
 * takes, and how a stored value becomes box text and back. The column index links everything:
 * captions, widths and code words come from the table definition, while only the places are kept
 * here. displayText and storedValue convert in opposite directions, and takesText tells the form
 * beforehand which texts storedValue would drop.
 */
#include "studentfields.h"

#include "tabledef.h"

#include <algorithm>

namespace students {

namespace {

// Where each box and its caption stand, in the table's column order.
struct Place {
    int boxLeft;
    int boxTop;
    int boxWidth;
    int captionLeft;
};

// Row i must describe column i of the table. A row left out still compiles: the rest shift up and
// the last is filled with zeros, which puts that box at the corner with no width.
constexpr std::array<Place, kFieldCount> kPlaces{{
    {1320, 396, 915, 480},
    {3120, 396, 1332, 2520},
    {5280, 396, 1155, 4560},
    {7200, 396, 1035, 6600},
    {8760, 360, 588, 8400},
    {1320, 840, 1035, 480},
    {3120, 840, 1308, 2520},
    {5280, 840, 450, 4560},
    {7200, 840, 450, 6600},
    {8760, 840, 450, 8400},
    {1320, 1380, 6670, 240},
    {1320, 1740, 6670, 360},
    {1320, 2100, 1300, 360},
    {1320, 2460, 1300, 360},
    {1320, 2976, 1152, 240},
    {4440, 3000, 2472, 3240},
    {7800, 3000, 1330, 7080},
    {1320, 3360, 1032, 600},
    {4440, 3360, 912, 3600},
    {7800, 3360, 1330, 7080},
    {1320, 3720, 5652, 0},
    {7800, 3720, 1330, 7080},
}};

const store::FieldDef &columnAt(int column)
{
    return store::studentTable().columns.at(column);
}

// A coded column's box takes either of its words, which it shows in place of the code.
int boxLimit(const store::FieldDef &column)
{
    // With words of 3 and 2 letters the limit is 3, whatever the width of the stored code.
    if (!column.coded())
        return column.width;
    return int(std::max(column.wordForOne.size(), column.wordForZero.size()));
}

} // namespace

const std::array<FieldLayout, kFieldCount> &fieldLayouts()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::array<FieldLayout, kFieldCount> layouts = [] {
        std::array<FieldLayout, kFieldCount> list{};
        for (int i = 0; i < kFieldCount; ++i) {
            const Place &place = kPlaces.at(i);
            list.at(i) = {columnAt(i).caption, boxLimit(columnAt(i)), place.boxLeft, place.boxTop, place.boxWidth,
                          place.captionLeft};
        }
        return list;
    }();
    return layouts;
}

QString displayText(int column, const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    const QString text = stored.toString();
    const store::FieldDef &field = columnAt(column);
    // The way back can differ: a stored "2" shows the second word, which storedValue turns into
    // "0". WriteRecord avoids this by skipping unchanged boxes.
    if (field.coded())
        return text == QLatin1String("1") ? field.wordForOne : field.wordForZero;
    return text;
}

std::optional<QString> storedValue(int column, const QString &text)
{
    const store::FieldDef &field = columnAt(column);
    if (field.coded()) {
        if (text == field.wordForOne)
            return QStringLiteral("1");
        if (text == field.wordForZero)
            return QStringLiteral("0");
        return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QStringList codeWords(int column)
{
    const store::FieldDef &field = columnAt(column);
    if (!field.coded())
        return {};
    return {field.wordForOne, field.wordForZero};
}

bool takesText(int column, const QString &text)
{
    return text.isEmpty() || !columnAt(column).coded() || codeWords(column).contains(text);
}

} // namespace students
