#include "rowchecks.h"

namespace exchange {

std::optional<Refusal> checkValue(const ColumnRule &column, QString &value)
{
    const auto refuse = [&](const QString &reason) { return Refusal{column.name, value, reason}; };
    if (value.isEmpty()) {
        value = QString();  // an empty cell stores no value, as an empty box does
        if (column.required)
            return refuse(QStringLiteral("is required"));
        return std::nullopt;
    }
    if (!column.wordForOne.isEmpty()) {
        // The student editor's WriteRecord: the exact words, case and all.
        if (value == column.wordForOne)
            value = QStringLiteral("1");
        else if (value == column.wordForZero)
            value = QStringLiteral("0");
        if (value != QLatin1String("1") && value != QLatin1String("0"))
            return refuse(QStringLiteral("must be 1 or 0 (or \"%1\" or \"%2\")")
                              .arg(column.wordForOne, column.wordForZero));
        return std::nullopt;
    }
    // Characters as the editors' boxes count them.
    if (column.exactWidth && value.size() != column.width)
        return refuse(QStringLiteral("must be exactly %1 character%2, not %3")
                          .arg(column.width)
                          .arg(column.width == 1 ? "" : "s")
                          .arg(value.size()));
    if (column.width > 0 && value.size() > column.width)
        return refuse(QStringLiteral("is %1 characters; at most %2 fit").arg(value.size()).arg(column.width));
    return std::nullopt;
}

} // namespace exchange
