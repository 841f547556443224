#pragma once

#include "tables.h"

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
// codes "1" and "0" or the two words the student editor shows for them. `value`
// is null for an empty cell; on success it is what to store (a word becomes its
// code). Text is otherwise stored exactly as it stands, as the editors do.
std::optional<Refusal> checkValue(const ColumnRule &column, QString &value);

} // namespace exchange
