#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QByteArray>
#include <memory>
#include <string>
#include <vector>

struct csv_parser;

namespace exchange {

// One record of a CSV file: the line it begins on and its fields' raw bytes, kept
// end to end in one buffer that is reused from record to record.
struct CsvRecord {
    int line = 0;
    std::string bytes;
    std::vector<size_t> ends;  // where each field ends in `bytes`

    qsizetype size() const { return qsizetype(ends.size()); }
    QByteArrayView field(qsizetype i) const
    {
        const size_t begin = i ? ends[size_t(i) - 1] : 0;
        return QByteArrayView(bytes.data() + begin, qsizetype(ends[size_t(i)] - begin));
    }
    void clear()
    {
        bytes.clear();
        ends.clear();
    }
    void swap(CsvRecord &other) noexcept
    {
        std::swap(line, other.line);
        bytes.swap(other.bytes);
        ends.swap(other.ends);
    }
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
    CsvRecord m_open;        // the record being parsed
    // Records parsed and not yet taken: [m_taken, m_parsed) of m_ready. Their
    // buffers are swapped with the caller's, so none is allocated anew.
    std::vector<CsvRecord> m_ready;
    size_t m_taken = 0;
    size_t m_parsed = 0;
    bool m_finished = false;
};

} // namespace exchange
