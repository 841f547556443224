#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <cstdio>

namespace schooldb {

// What school-db prints may hold stored or typed text, and a control character in
// it (ESC, BEL, a C1 code) would steer the terminal: move the cursor, retitle the
// window, hide the lines before. Every control character (C0, DEL, C1) is written as
// a visible escape, \x1b for ESC, except those in `kept`, which give the output its
// shape (the line break of line-structured output, the tab between fields).
QString terminalSafe(QStringView text, QStringView kept = {});

// A device for a QTextStream that writes to `stream` a line at a time, each escaped
// by terminalSafe() but for the line break and the characters in `kept`. An unended
// last line is written when the device goes.
class TerminalLines : public QIODevice {
public:
    TerminalLines(std::FILE *stream, QString kept);
    ~TerminalLines() override;
    TerminalLines(const TerminalLines &) = delete;
    TerminalLines &operator=(const TerminalLines &) = delete;

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void writeLine(QByteArrayView utf8);

    std::FILE *m_stream;
    QString m_kept;
    QByteArray m_pending;  // the unended line's bytes, which may end inside a character
};

} // namespace schooldb
