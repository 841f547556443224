#include "rowchecks.h"

#include <QCoreApplication>

namespace exchange {

qsizetype boxLength(QByteArrayView utf8)
{
    qsizetype units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // A lead byte starts a character; one of four bytes needs two units.
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

std::optional<Refusal> checkValue(const ColumnRule &column, QByteArrayView &utf8)
{
    const auto refuse = [&](const QString &reason) { return Refusal{column.name, QString::fromUtf8(utf8), reason}; };
    if (utf8.isEmpty()) {
        utf8 = QByteArrayView();  // an empty cell stores no value, as an empty box does
        if (column.required)
            return refuse(QCoreApplication::translate("exchange", "is required"));
        return std::nullopt;
    }
    if (column.coded()) {
        // The student editor's WriteRecord: the exact words, case and all.
        // The words are ASCII: read as Latin-1, no other text can equal them.
        const QLatin1StringView word(utf8.data(), utf8.size());
        if (word == column.wordForOne)
            utf8 = "1";
        else if (word == column.wordForZero)
            utf8 = "0";
        if (utf8 != "1" && utf8 != "0")
            return refuse(QCoreApplication::translate("exchange", "must be 1 or 0 (or \"%1\" or \"%2\")")
                              .arg(column.wordForOne, column.wordForZero));
        return std::nullopt;
    }
    // A character is never fewer bytes than places, so a short enough text needs no count.
    if (!column.exactWidth && (column.width == 0 || utf8.size() <= column.width))
        return std::nullopt;
    const qsizetype length = boxLength(utf8);
    if (column.exactWidth && length != column.width)
        return refuse(QCoreApplication::translate("exchange", "must be exactly %n character(s), not %1", nullptr,
                                                  int(column.width))
                          .arg(length));
    if (column.width > 0 && length > column.width)
        return refuse(QCoreApplication::translate("exchange", "is %n character(s); at most %1 fit", nullptr, int(length))
                          .arg(column.width));
    return std::nullopt;
}

} // namespace exchange
