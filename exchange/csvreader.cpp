/*
 * Splits a device's bytes into CSV records through libcsv. next() hands out finished records and,
 * when none is left, has feedLine() give the parser one more line; the parser calls back onField
 * and onRecordEnd, which build m_open and move it into m_ready. m_line and m_recordLine follow
 * along so that records and errors can name a line.
 */
#include "csvreader.h"

#include <QCoreApplication>

#include "exchangeerror.h"

#include <csv.h>
#include <cstring>

namespace exchange {

namespace {

constexpr qint64 kChunkBytes = 1 << 16;

// Blanks belong to the value: the editors store text exactly as typed.
int noBlanks(unsigned char)
{
    return 0;
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

CsvReader::CsvReader(QIODevice &device) : m_device(device), m_parser(std::make_unique<csv_parser>())
{
    // CSV_STRICT makes csv_parse stop at a misplaced quote, and CSV_STRICT_FINI makes csv_fini
    // fail on an unclosed one; feedLine() and next() rely on this to detect them.
    if (csv_init(m_parser.get(), CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw ExchangeError(QCoreApplication::translate("exchange", "out of memory"));
    // Without this, libcsv strips spaces and tabs around unquoted fields.
    csv_set_space_func(m_parser.get(), noBlanks);
}

CsvReader::~CsvReader()
{
    csv_free(m_parser.get());
}

void CsvReader::onField(void *bytes, size_t size, void *self)
{
    CsvRecord &open = static_cast<CsvReader *>(self)->m_open;
    if (size)
        open.bytes.append(static_cast<const char *>(bytes), size);
    // Recorded for an empty field too: the fields ab, nothing and c give the bytes abc and the
    // ends 2, 2, 3.
    open.ends.push_back(open.bytes.size());
}

void CsvReader::onRecordEnd(int, void *self)
{
    auto *reader = static_cast<CsvReader *>(self);
    // A lone CR also ends a record, so a second one can finish within the same fed line with
    // m_recordLine already back at 0; it began on m_line.
    reader->m_open.line = reader->m_recordLine ? reader->m_recordLine : reader->m_line;
    if (reader->m_parsed == reader->m_ready.size())
        reader->m_ready.emplace_back();
    reader->m_ready[reader->m_parsed++].swap(reader->m_open);
    // The swap left an old record's contents here; only its buffers are wanted.
    reader->m_open.clear();
    reader->m_recordLine = 0;
}

void CsvReader::checkLimits()
{
    const int line = m_recordLine ? m_recordLine : m_line;
    // The text of a field still open sits in libcsv's buffer, not in m_open, so both are counted;
    // otherwise an unclosed quote could grow unnoticed.
    if (qsizetype(m_open.bytes.size() + csv_get_buffer_size(m_parser.get())) > kMaxRecordBytes)
        throw ExchangeError(QCoreApplication::translate("exchange", "the record that begins here runs past 1 MiB: a quote "
                                           "that is never closed, or not a CSV file"),
                            line);
    if (m_open.size() > kMaxFields)
        throw ExchangeError(QCoreApplication::translate("exchange", "the record that begins here has more than %1 fields: "
                                           "not a CSV file of this table")
                                .arg(kMaxFields),
                            line);
}

// Feeds the parser up to the end of the current line (or of the chunk read);
// false at the end of the device.
bool CsvReader::feedLine()
{
    if (m_chunkPos == m_chunk.size()) {
        m_chunk = m_device.read(kChunkBytes);
        m_chunkPos = 0;
        if (m_chunk.isEmpty())
            return false;
    }
    const char *begin = m_chunk.constData() + m_chunkPos;
    const qsizetype left = m_chunk.size() - m_chunkPos;
    const char *newline = static_cast<const char *>(std::memchr(begin, '\n', size_t(left)));
    const qsizetype length = newline ? newline - begin + 1 : left;

    if (std::memchr(begin, 0, size_t(length)))
        throw ExchangeError(QCoreApplication::translate("exchange", "the file holds a NUL byte here: it is not text"), m_line);
    // A line break alone opens no record, so blank lines do not shift the reported line. Inside a
    // quoted field m_recordLine is already set and stays.
    if (m_recordLine == 0 && !isLineEnd(*begin))
        m_recordLine = m_line;
    const size_t parsed = csv_parse(m_parser.get(), begin, size_t(length), onField, onRecordEnd, this);
    if (parsed != size_t(length))
        throw ExchangeError(QCoreApplication::translate("exchange", "a quote in the wrong place: a quoted field must be the "
                                           "whole field, and a quote inside it doubled (\"\")"),
                            m_line);
    m_chunkPos += length;
    m_consumed += length;
    // A line cut by the end of the chunk arrives in pieces and is counted once, with its newline.
    if (newline)
        ++m_line;
    checkLimits();
    return true;
}

bool CsvReader::next(CsvRecord &record)
{
    // One line may finish no record (blank, or inside a quoted field) or several, so feeding goes
    // on until there is one to take.
    while (m_taken == m_parsed && !m_finished) {
        m_taken = m_parsed = 0;
        if (feedLine())
            continue;
        // Set before csv_fini, so that it runs once even if this throws. A last record without a
        // line break is completed there, through the same callbacks.
        m_finished = true;
        const int line = m_recordLine ? m_recordLine : m_line;
        if (csv_fini(m_parser.get(), onField, onRecordEnd, this) != 0)
            throw ExchangeError(QCoreApplication::translate("exchange", "a quoted field that begins in the record here is "
                                               "never closed"),
                                line);
    }
    if (m_taken == m_parsed)
        return false;
    record.swap(m_ready[m_taken++]);
    return true;
}

} // namespace exchange
