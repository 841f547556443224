#pragma once

#include "tables.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace exchange {

// Why one value of a row is refused: its column, the value as it stands in the
// file, and the reason.
struct Refusal {
    QString column;
    QString value;
    QString reason;
};

// Checks a value read for `column` as the editors check typed input: a required
// column must hold something, the text may not be wider than the editor's box
// (exactly that wide where the column is fixed), and a coded column takes its
// codes "1" and "0" or the two words the student editor shows for them. `utf8`
// is the cell as read; on success it is what to store: a null view for an empty
// cell, a word's code for a word, otherwise the text exactly as it stands, as the
// editors store it.
std::optional<Refusal> checkValue(const ColumnRule &column, QByteArrayView &utf8);

// How many characters the editors' boxes count in the text: UTF-16 units.
qsizetype boxLength(QByteArrayView utf8);

} // namespace exchange
