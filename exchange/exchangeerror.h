#pragma once

#include <QString>
#include <stdexcept>

namespace exchange {

// A file that cannot be imported as a whole (empty, no rows, not text, a broken
// quote, an unknown column) or cannot be written. `line` is the file's line the
// problem is on, 0 when it concerns no line.
class ExchangeError : public std::runtime_error {
public:
    explicit ExchangeError(const QString &message, int line = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_line(line)
    {
    }
    const QString &message() const { return m_message; }
    int line() const { return m_line; }
    // "FILE:LINE: message", or "FILE: message" without a line.
    QString describe(const QString &file) const
    {
        return m_line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(m_line).arg(m_message)
                          : QStringLiteral("%1: %2").arg(file, m_message);
    }

private:
    QString m_message;
    int m_line;
};

} // namespace exchange
