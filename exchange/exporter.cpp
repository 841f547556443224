/*
 * Writes rows from any RowSource to a CSV file or an Excel workbook. tableSource() and
 * registrationsSource() wrap database cursors as sources; writeCsv() and writeXlsx() pull rows
 * from a source one at a time, so a table is not held in memory as a whole. Both write to a
 * partial file and commit it at the end, so a cancelled or failed export returns or throws before
 * the commit. A progress callback that answers false cancels.
 */
#include "exporter.h"

#include "exchangeerror.h"
#include "exchangestore.h"
#include "formulaguard.h"
#include "partialfile.h"
#include "tables.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <csv.h>
#include <xlsxwriter.h>

namespace exchange {

namespace {

// Progress is told every this many rows.
constexpr qint64 kProgressRows = 2000;

// Turns a RowCursor into a RowSource, copying each row out as byte arrays.
class CursorSource : public RowSource {
public:
    CursorSource(QString name, QStringList columns, RowCursor cursor, qint64 expected)
        : m_name(std::move(name)), m_columns(std::move(columns)), m_cursor(std::move(cursor)), m_expected(expected)
    {
    }
    QString name() const override { return m_name; }
    QStringList columns() const override { return m_columns; }
    qint64 expectedRows() const override { return m_expected; }
    bool next(QList<QByteArray> &row) override
    {
        if (!m_cursor.next())
            return false;
        row.resize(m_cursor.columnCount());
        for (int i = 0; i < m_cursor.columnCount(); ++i) {
            const QByteArrayView value = m_cursor.value(i);
            // The view holds only until the cursor moves, so the bytes are copied. Null is kept
            // apart from empty text because the workbook writes no cell for it.
            row[i] = value.isNull() ? QByteArray() : value.toByteArray();
        }
        return true;
    }

private:
    QString m_name;
    QStringList m_columns;
    RowCursor m_cursor;
    qint64 m_expected;
};

bool tell(const ExportProgress &progress, qint64 rows, qint64 expected)
{
    // Without a callback the export runs on; false means that the user's side asked to stop.
    return !progress || progress(rows, expected);
}

// Blanks at either end need no quotes here, as CsvReader keeps them.
bool needsQuotes(const QByteArray &field)
{
    for (char c : field)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

void appendQuotable(QByteArray &out, const QByteArray &field)
{
    if (!needsQuotes(field)) {
        out += field;
        return;
    }
    const qsizetype at = out.size();
    // Room for the worst case, every byte a quote that gets doubled, plus the two enclosing
    // quotes. A three-byte field a"b gets 8 bytes, csv_write fills 6 of them, and the resize below
    // cuts off the rest.
    out.resize(at + 2 * field.size() + 2);
    const size_t written = csv_write(out.data() + at, size_t(out.size() - at), field.constData(), size_t(field.size()));
    out.resize(at + qsizetype(written));
}

void appendField(QByteArray &out, const QByteArray &field)
{
    // The apostrophe is put on before quoting, so it lands inside the quotes as part of the value.
    // Workbook cells are written as strings and get no such prefix.
    if (needsGuard(field))
        appendQuotable(out, '\'' + field);
    else
        appendQuotable(out, field);
}

void appendRecord(QByteArray &out, const QList<QByteArray> &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            out += ',';
        appendField(out, fields.at(i));
    }
    // The last record ends with a line break too.
    out += "\r\n";
}

// How wide a text shows in a spreadsheet, counted on its UTF-8 bytes: characters
// of three bytes from U+3000 on (East Asian) and of four take two places.
int shownWidth(const QByteArray &utf8)
{
    int width = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes are skipped, so each character counts once, by its lead byte; 0xE3 is
        // the lead byte of U+3000. "Aé中" has the lead bytes 41, C3 and E4 and gives 1 + 1 + 2 = 4.
        if ((byte & 0xC0) != 0x80)
            width += byte >= 0xE3 ? 2 : 1;
    }
    return width;
}

// Owns a libxlsxwriter workbook, whose file is put together only when it is closed. A caller that
// wants the result must call close(), which reports errors; the destructor merely releases a
// workbook that an exception left open.
class Workbook {
public:
    explicit Workbook(const QString &path)
    {
        lxw_workbook_options options{};
        // Each row is flushed once a later one begins, so cells must be written in row order and
        // memory does not grow with the rows.
        options.constant_memory = LXW_TRUE;
        // Lets the file and its parts pass the 4 GiB limit of plain zip.
        options.use_zip64 = LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!m_book)
            throw ExchangeError(QCoreApplication::translate("exchange", "cannot create the workbook %1").arg(path));
        m_text = workbook_add_format(m_book);
        // "@" is the text format: a number such as 0001 keeps its zeros even when the cell is
        // edited later.
        format_set_num_format(m_text, "@");
        m_header = workbook_add_format(m_book);
        format_set_num_format(m_header, "@");
        format_set_bold(m_header);
    }
    ~Workbook()
    {
        // Null after close(), which keeps the workbook from being freed twice.
        if (m_book)
            workbook_close(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Writes the source's rows, on as many sheets as they need; false when cancelled.
    bool write(RowSource &source, qint64 &written, const ExportProgress &progress)
    {
        QList<QByteArray> row;
        // One row is read ahead, so `more` tells whether another sheet is needed. A source without
        // rows still gets one sheet with its headings.
        bool more = source.next(row);
        int part = 1;
        do {
            // The first sheet has the plain name, a second one is "classlist (2)".
            const QString name = part == 1 ? source.name() : QStringLiteral("%1 (%2)").arg(source.name()).arg(part);
            lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
            if (!sheet)
                throw ExchangeError(QCoreApplication::translate("exchange", "cannot add the sheet %1").arg(name));
            QVector<int> widths;
            for (const QString &column : source.columns()) {
                writeCell(sheet, 0, int(widths.size()), column.toUtf8(), m_header);
                widths << column.size();
            }
            worksheet_freeze_panes(sheet, 1, 0);
            lxw_row_t sheetRow = 1;
            // Row 0 holds the headings, so a sheet takes LXW_ROW_MAX - 1 rows of data, 1048575.
            // When it is full, the row already read ahead stays in `row` and becomes the first of
            // the next sheet.
            for (; more && sheetRow < LXW_ROW_MAX; ++sheetRow, more = source.next(row)) {
                for (int c = 0; c < row.size(); ++c) {
                    if (row.at(c).isNull())
                        continue;
                    writeCell(sheet, sheetRow, c, row.at(c), m_text);
                    if (c < widths.size())
                        widths[c] = std::max(widths[c], shownWidth(row.at(c)));
                }
                // `written` belongs to the caller and runs on across sheets and sources.
                if (++written % kProgressRows == 0 && !tell(progress, written, source.expectedRows()))
                    return false;
            }
            // Widths are known only after the rows. Two places are added and the result held
            // within 6 to 60: 3 becomes 6, 10 becomes 12, 80 becomes 60.
            for (int c = 0; c < widths.size(); ++c)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::clamp(widths[c] + 2, 6, 60), m_text);
            ++part;
        } while (more);
        return true;
    }

    void close()
    {
        const lxw_error error = workbook_close(m_book);
        // workbook_close frees the workbook even when it fails, so the pointer is dropped before
        // the error is looked at.
        m_book = nullptr;
        if (error != LXW_NO_ERROR)
            throw ExchangeError(QString::fromUtf8(lxw_strerror(error)));
    }

private:
    void writeCell(lxw_worksheet *sheet, lxw_row_t row, int column, const QByteArray &text, lxw_format *format)
    {
        const lxw_error error = worksheet_write_string(sheet, row, lxw_col_t(column), text.constData(), format);
        // A text longer than a cell can hold is refused by the library, and the export stops
        // instead of cutting it short.
        if (error != LXW_NO_ERROR)
            throw ExchangeError(QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_workbook *m_book = nullptr;
    lxw_format *m_text = nullptr;
    lxw_format *m_header = nullptr;
};

// Written beside the file and moved there when complete (store::PartialFile), whose
// failures are the export's: the message names the file itself.
template <typename Write>
bool writeBeside(Write write)
{
    try {
        return write();
    } catch (const store::PartialFileError &error) {
        throw ExchangeError(error.reason());
    }
}

} // namespace

std::unique_ptr<RowSource> tableSource(ExchangeStore &store, const TableRules &table)
{
    // Counted in a query of its own, before the rows are read; the number serves only progress.
    const qint64 expected = store.count(table.name);
    return std::make_unique<CursorSource>(table.name, table.columnNames(),
                                          store.readTable(table.name, table.columnNames()), expected);
}

std::unique_ptr<RowSource> registrationsSource(ExchangeStore &store)
{
    // -1 stands for a total that is not known beforehand; progress receives it as it is.
    return std::make_unique<CursorSource>(QStringLiteral("registrations"), namesOf(registrationFileColumns()),
                                          store.readRegistrations(), -1);
}

bool writeCsv(const QString &path, RowSource &source, const ExportProgress &progress)
{
    return writeBeside([&] {
        store::PartialFile file(path);
        QIODevice &device = file.device();
        constexpr qsizetype kFlushBytes = 1 << 16;
        // The UTF-8 byte order mark, by which spreadsheets recognise the encoding.
        QByteArray out("\xEF\xBB\xBF");
        out.reserve(2 * kFlushBytes);
        QList<QByteArray> header;
        for (const QString &column : source.columns())
            header << column.toUtf8();
        appendRecord(out, header);

        qint64 rows = 0;
        QList<QByteArray> row;
        while (source.next(row)) {
            appendRecord(out, row);
            // Records gather in memory and go out in blocks of 64 KiB or a little more; the
            // remainder is written after the loop.
            if (out.size() >= kFlushBytes) {
                device.write(out);
                out.clear();
            }
            if (++rows % kProgressRows == 0 && !tell(progress, rows, source.expectedRows()))
                return false;
        }
        device.write(out);
        file.commit();
        // Reports the total as both numbers, so progress ends complete even where the source gave
        // -1. The file is already in place, so the answer no longer matters.
        tell(progress, rows, rows);
        return true;
    });
}

bool writeXlsx(const QString &path, const QList<RowSource *> &sources, const ExportProgress &progress)
{
    return writeBeside([&] {
        // Declared before the workbook, so that on an exception the workbook is closed first and
        // the partial file is let go after it.
        store::PartialFile part(path);
        // The workbook writes the partial file by its name.
        Workbook book(part.fileName());
        qint64 written = 0;
        for (RowSource *source : sources) {
            if (!book.write(*source, written, progress)) {
                book.close();
                return false;
            }
        }
        // Must come before the commit: closing is what writes the workbook's contents to the
        // partial file, and a failure here throws while the target is still untouched.
        book.close();
        tell(progress, written, written);
        part.commit();
        return true;
    });
}

} // namespace exchange
