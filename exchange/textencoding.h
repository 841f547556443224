#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringDecoder>
#include <optional>
#include <string>

namespace exchange {

// The encodings a spreadsheet's CSV file comes in: UTF-8 (with or without a byte
// order mark) and Big5, which older Traditional Chinese office software writes.
enum class Encoding { Auto, Utf8, Big5 };

// "auto", "utf-8" (or "utf8"), "big5"; case does not matter. nullopt otherwise.
std::optional<Encoding> encodingNamed(const QString &name);

struct ChosenEncoding {
    Encoding encoding = Encoding::Utf8;
    bool byteOrderMark = false;  // a UTF-8 BOM opened the file and is passed over
    bool detected = false;       // chosen by looking at the text, not asked for
    // "UTF-8", "UTF-8 with BOM", "Big5", with "(detected)" when it was.
    QString describe() const;
};

// Chooses the file's encoding and leaves `device` at its first byte of text (past
// a BOM). Asked for Auto, it reads up to the first bytes beyond ASCII and takes
// UTF-8 when they are valid UTF-8, Big5 when they are valid Big5, and refuses the
// file otherwise; a file all ASCII in its first MiB is read as UTF-8. A NUL byte
// there refuses the file as not text. Throws ExchangeError naming the line.
ChosenEncoding chooseEncoding(QIODevice &device, Encoding requested);

// Turns a field's bytes into text; false when they are not valid in the encoding.
// Big5 goes through Qt's ICU codec, which replaces bytes it cannot map without
// saying so, so the bytes' shape is checked first.
class FieldDecoder {
public:
    explicit FieldDecoder(Encoding encoding);
    bool decode(QByteArrayView bytes, QString &text);
    // True when the encoding is UTF-8 and bytes need only be checked.
    bool passesUtf8() const { return m_encoding != Encoding::Big5; }
    // Appends the bytes as UTF-8 to `out`.
    bool appendUtf8(QByteArrayView bytes, std::string &out);

private:
    Encoding m_encoding;
    QStringDecoder m_decoder;
};

// True when `bytes` are well-formed Big5: every byte above 0x7F a lead byte
// 0x81-0xFE followed by a trail byte 0x40-0x7E or 0xA1-0xFE. A lead byte at the
// very end passes only with `allowCutEnd`.
bool isBig5(QByteArrayView bytes, bool allowCutEnd = false);

} // namespace exchange
