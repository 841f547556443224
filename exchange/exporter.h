#pragma once

#include "tables.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace exchange {

class ExchangeStore;

// Rows to export, one sheet's worth: a name, the header and the rows, each field
// UTF-8 text or null (a null QByteArray).
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QString name() const = 0;
    virtual QStringList columns() const = 0;
    virtual bool next(QList<QByteArray> &row) = 0;
    // How many rows next() will give, or -1 when not known beforehand.
    virtual qint64 expectedRows() const { return -1; }
};

// A table's visible columns, in stored order.
std::unique_ptr<RowSource> tableSource(ExchangeStore &store, const TableRules &table);
// select_father joined with select_son, one row per selected course, in the
// columns a registrations import reads.
std::unique_ptr<RowSource> registrationsSource(ExchangeStore &store);

// Rows written so far; returning false cancels the export, which then leaves no file.
using ExportProgress = std::function<bool(qint64 rows, qint64 expected)>;

// Writes CSV in UTF-8 with a BOM (so spreadsheets take it as UTF-8), a header row,
// CRLF line ends and fields quoted where RFC 4180 needs it, a cell a spreadsheet
// would run as a formula guarded (formulaguard.h). The file is written
// beside `path` and moved there when complete. Returns false when cancelled.
// Throws ExchangeError when the file cannot be written.
bool writeCsv(const QString &path, RowSource &source, const ExportProgress &progress = {});

// Writes an XLSX workbook with one sheet per source (a sheet past the format's
// row limit goes on in another sheet): a bold header row kept in view, every value
// as text, never a number, so "0001" or a telephone number stays as written, and
// columns as wide as their text. Memory stays flat (rows stream to disk).
bool writeXlsx(const QString &path, const QList<RowSource *> &sources, const ExportProgress &progress = {});

} // namespace exchange
