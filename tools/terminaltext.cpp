/*
 * Turns control characters into visible escapes, for a single text or for a stream of bytes
 * gathered into lines.
 */
#include "terminaltext.h"

namespace schooldb {

namespace {

bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

QString terminalSafe(QStringView text, QStringView kept)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c.unicode()) || kept.contains(c))
            safe += c;
        else
            safe += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
    }
    return safe;
}

// The line break joins the kept characters, or each line would end in a visible \x0a.
TerminalLines::TerminalLines(std::FILE *stream, QString kept) : m_stream(stream), m_kept(std::move(kept) + u'\n')
{
    open(QIODevice::WriteOnly);
}

TerminalLines::~TerminalLines()
{
    if (!m_pending.isEmpty())
        writeLine(m_pending);
    std::fflush(m_stream);
}

qint64 TerminalLines::readData(char *, qint64)
{
    return -1;
}

qint64 TerminalLines::writeData(const char *data, qint64 size)
{
    m_pending.append(data, size);
    qsizetype start = 0;
    // Only whole lines are decoded, so a character split between two writes is joined first; the
    // byte of a line break never occurs inside a longer UTF-8 sequence. The rest waits in
    // m_pending.
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', start)) {
        writeLine(QByteArrayView(m_pending).sliced(start, end + 1 - start));
        start = end + 1;
    }
    m_pending.remove(0, start);
    return size;
}

void TerminalLines::writeLine(QByteArrayView utf8)
{
    std::fputs(terminalSafe(QString::fromUtf8(utf8), m_kept).toLocal8Bit().constData(), m_stream);
}

} // namespace schooldb
