#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <deque>
#include <memory>

struct csv_parser;

namespace exchange {

// One record of a CSV file: the line it begins on and its fields' raw bytes.
struct CsvRecord {
    int line = 0;
    QList<QByteArray> fields;
};

// Reads CSV as spreadsheets write it (RFC 4180: quoted fields, doubled quotes,
// separators and line breaks inside quotes, CRLF or LF, blank lines) through
// libcsv, a line at a time so every record knows the line it begins on. Fields
// keep their bytes exactly, blanks included; decoding is the caller's. Memory
// stays flat: a field or record past kMaxRecordBytes, which only an unclosed
// quote or a file that is no CSV makes, stops the reading.
class CsvReader {
public:
    static constexpr qsizetype kMaxRecordBytes = 1 << 20;
    static constexpr qsizetype kMaxFields = 4096;

    // Reads from the device's current position.
    explicit CsvReader(QIODevice &device);
    ~CsvReader();
    CsvReader(const CsvReader &) = delete;
    CsvReader &operator=(const CsvReader &) = delete;

    // The next record; false at the end of the file. Throws ExchangeError naming
    // the line for a quote in the wrong place, an unclosed quote, a NUL byte or an
    // overlong record.
    bool next(CsvRecord &record);
    // Bytes of the device consumed so far.
    qint64 position() const { return m_consumed; }

private:
    static void onField(void *bytes, size_t size, void *reader);
    static void onRecordEnd(int terminator, void *reader);
    bool feedLine();
    void checkLimits();

    QIODevice &m_device;
    std::unique_ptr<csv_parser> m_parser;
    QByteArray m_chunk;
    qsizetype m_chunkPos = 0;
    qint64 m_consumed = 0;
    int m_line = 1;          // the line being fed
    int m_recordLine = 0;    // where the open record began; 0: none open
    qsizetype m_recordBytes = 0;
    QList<QByteArray> m_fields;
    std::deque<CsvRecord> m_ready;
    bool m_finished = false;
};

} // namespace exchange
