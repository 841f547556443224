#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace students {

// One line of the student form: box Text1(i) shows column i of student_data,
// with its caption label Label1(i) on its left. The caption and the box's limit
// are the column's own (store/tabledef.h). Places in twips.
struct FieldLayout {
    const char *caption;
    int maxChars;
    int boxLeft;
    int boxTop;
    int boxWidth;
    int captionLeft;
};

constexpr int kFieldCount = 22;
constexpr int kSexColumn = 4;
constexpr int kGraduatedColumn = 16;

const std::array<FieldLayout, kFieldCount> &fieldLayouts();

// The text box `column` shows for a stored value: null shows empty; the sex and
// graduation codes show as words ("1" is the first word, any other value the second).
QString displayText(int column, const QVariant &stored);

// What saving the text of box `column` writes: nothing (std::nullopt) for an empty
// box or for a sex/graduation text other than the exact words, so the column keeps
// its value; otherwise the code, or the text exactly as typed.
std::optional<QString> storedValue(int column, const QString &text);

// The words a coded box takes, the first word's code "1"; none for a plain box.
QStringList codeWords(int column);
// Whether box `column` may be saved holding `text`: a coded box takes only its words,
// or nothing (an empty box leaves the column as it is); a plain box takes any text.
bool takesText(int column, const QString &text);

} // namespace students
