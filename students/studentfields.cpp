#include "studentfields.h"

namespace students {

namespace {

// The words a coded column shows for "1" and for any other value.
struct CodeWords {
    QString one;
    QString zero;
};

std::optional<CodeWords> codeWords(int column)
{
    if (column == kSexColumn)
        return CodeWords{QStringLiteral("male"), QStringLiteral("female")};
    if (column == kGraduatedColumn)
        return CodeWords{QStringLiteral("gradure"), QStringLiteral("no gradure")};
    return std::nullopt;
}

} // namespace

const std::array<FieldLayout, kFieldCount> &fieldLayouts()
{
    static const std::array<FieldLayout, kFieldCount> layouts{{
        {"Student_no", 8, 1320, 396, 915, 480},
        {"Name", 16, 3120, 396, 1332, 2520},
        {"Birthplace", 22, 5280, 396, 1155, 4560},
        {"Birthday", 8, 7200, 396, 1035, 6600},
        {"Sex", 6, 8760, 360, 588, 8400},
        {"Id_no", 10, 1320, 840, 1035, 480},
        {"Subject", 15, 3120, 840, 1308, 2520},
        {"Year", 3, 5280, 840, 450, 4560},
        {"Period", 1, 7200, 840, 450, 6600},
        {"Class", 3, 8760, 840, 450, 8400},
        {"Local_address", 63, 1320, 1380, 6670, 240},
        {"Now_Address", 63, 1320, 1740, 6670, 360},
        {"Telphone", 11, 1320, 2100, 1300, 360},
        {"Portable Tel", 10, 1320, 2460, 1300, 360},
        {"Graduate_Year", 7, 1320, 2976, 1152, 240},
        {"Graduate_school", 20, 4440, 3000, 2472, 3240},
        {"Graduate?", 10, 7800, 3000, 1330, 7080},
        {"Guardian", 16, 1320, 3360, 1032, 600},
        {"Occupation", 15, 4440, 3360, 912, 3600},
        {"Relation", 15, 7800, 3360, 1330, 7080},
        {"Guardian_Address", 63, 1320, 3720, 5652, 0},
        {"Telphone", 11, 7800, 3720, 1330, 7080},
    }};
    return layouts;
}

QString displayText(int column, const QVariant &stored)
{
    if (stored.isNull())
        return QString();
    const QString text = stored.toString();
    if (const auto words = codeWords(column))
        return text == QLatin1String("1") ? words->one : words->zero;
    return text;
}

std::optional<QString> storedValue(int column, const QString &text)
{
    if (const auto words = codeWords(column)) {
        if (text == words->one)
            return QStringLiteral("1");
        if (text == words->zero)
            return QStringLiteral("0");
        return std::nullopt;
    }
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace students
