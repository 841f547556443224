/*
 * Settles which encoding a file is in and turns its bytes into text or UTF-8. chooseEncoding looks
 * at the start of the device and leaves it at the first byte of text; a FieldDecoder made for the
 * encoding then converts one field at a time. isBig5 serves both steps: it tolerates a cut end in
 * the sample but not in a field.
 */
#include "textencoding.h"

#include <QCoreApplication>

#include "exchangeerror.h"

#include <cstring>

namespace exchange {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
// How far Auto looks for text beyond ASCII, and how much of it decides.
constexpr qint64 kScanBytes = 1 << 20;
constexpr qsizetype kDecidingBytes = 4096;

int lineAt(const QByteArray &text, qsizetype offset)
{
    return int(QByteArrayView(text).first(offset).count('\n')) + 1;
}

bool isValidUtf8Start(QByteArrayView bytes)
{
    // Stateful, so a sequence cut at the end of the sample is no error.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() converts lazily: only storing its result in a QString runs the decoder and sets the
    // error flag, so the variable must stay.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

std::optional<Encoding> encodingNamed(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("auto"))
        return Encoding::Auto;
    if (n == QLatin1String("utf-8") || n == QLatin1String("utf8"))
        return Encoding::Utf8;
    if (n == QLatin1String("big5"))
        return Encoding::Big5;
    return std::nullopt;
}

QString ChosenEncoding::describe() const
{
    QString text = encoding == Encoding::Big5 ? QStringLiteral("Big5") : QStringLiteral("UTF-8");
    if (byteOrderMark)
        text += QCoreApplication::translate("exchange", " with BOM");
    if (detected)
        text += QCoreApplication::translate("exchange", " (detected)");
    return text;
}

bool isBig5(QByteArrayView bytes, bool allowCutEnd)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        if (p[i] < 0x81 || p[i] > 0xFE)
            return false;
        if (i + 1 == n)
            return allowCutEnd;
        // The trail byte is consumed together with its lead, since it may lie in the ASCII range:
        // in A4 5C the 5C is never tested as a character of its own.
        const unsigned char trail = p[++i];
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)))
            return false;
    }
    return true;
}

ChosenEncoding chooseEncoding(QIODevice &device, Encoding requested)
{
    ChosenEncoding chosen;
    chosen.detected = requested == Encoding::Auto;
    // Peeking leaves a device without the mark untouched. When Big5 is asked for, the same three
    // bytes count as text.
    if (requested != Encoding::Big5 && device.peek(3) == QByteArray(kBom)) {
        device.read(3);
        chosen.byteOrderMark = true;
        return chosen;
    }
    if (requested != Encoding::Auto) {
        chosen.encoding = requested;
        return chosen;
    }

    const qint64 start = device.pos();
    const QByteArray sample = device.read(kScanBytes);
    device.seek(start);
    // Must come before the ASCII scan, which would pass a NUL as a byte below 0x80.
    if (const char *nul = static_cast<const char *>(std::memchr(sample.constData(), 0, sample.size())))
        throw ExchangeError(QCoreApplication::translate("exchange", "the file holds NUL bytes: it is not UTF-8 or Big5 text "
                                           "(a binary file, or UTF-16)"),
                            lineAt(sample, nul - sample.constData()));
    qsizetype first = 0;
    while (first < sample.size() && static_cast<unsigned char>(sample.at(first)) < 0x80)
        ++first;
    if (first == sample.size())
        return chosen;
    const QByteArrayView deciding = QByteArrayView(sample).sliced(first).first(
        std::min(kDecidingBytes, sample.size() - first));
    // UTF-8 is tried first because its sequences can also have Big5's shape: C3 A9 passes both
    // tests and is taken as UTF-8.
    if (isValidUtf8Start(deciding))
        return chosen;
    if (isBig5(deciding, true)) {
        chosen.encoding = Encoding::Big5;
        return chosen;
    }
    throw ExchangeError(QCoreApplication::translate("exchange", "the text is neither UTF-8 nor Big5; name the encoding "
                                       "if it is one of them"),
                        lineAt(sample, first));
}

// Each field is complete in itself, so the Stateless flag makes a UTF-8 sequence cut at a field's
// end an error instead of carrying it into the next field.
FieldDecoder::FieldDecoder(Encoding encoding)
    : m_encoding(encoding),
      m_decoder(encoding == Encoding::Big5 ? QStringDecoder("Big5")
                                            : QStringDecoder(QStringDecoder::Utf8,
                                                             QStringDecoder::Flag::Stateless))
{
    if (!m_decoder.isValid())
        throw ExchangeError(QCoreApplication::translate("exchange", "this system's Qt offers no Big5 codec"));
}

bool FieldDecoder::decode(QByteArrayView bytes, QString &text)
{
    if (m_encoding == Encoding::Big5 && !isBig5(bytes))
        return false;
    // On failure `text` has already been overwritten and may hold replacement characters.
    text = m_decoder.decode(bytes);
    if (m_decoder.hasError()) {
        // The error flag would otherwise persist and refuse the valid fields that follow.
        m_decoder.resetState();
        return false;
    }
    return true;
}

// `out` is extended only after the whole field has passed, so a refused field leaves it as it was.
bool FieldDecoder::appendUtf8(QByteArrayView bytes, std::string &out)
{
    if (m_encoding != Encoding::Big5) {
        if (!bytes.isValidUtf8())
            return false;
        out.append(bytes.data(), size_t(bytes.size()));
        return true;
    }
    QString text;
    if (!decode(bytes, text))
        return false;
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
    return true;
}

} // namespace exchange
