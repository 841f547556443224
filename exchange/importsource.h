#pragma once

#include "csvreader.h"
#include "rowchecks.h"
#include "tables.h"
#include "textencoding.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace exchange {

// One row of data as read: its line, its fields as UTF-8 in the file's column
// order, and the refusals found while reading it (a wrong number of fields, text
// not valid in the encoding: such a field is not to be stored).
struct SourceRow {
    int line = 0;
    CsvRecord utf8;
    QList<Refusal> refusals;

    qsizetype size() const { return utf8.size(); }
    QByteArrayView field(qsizetype i) const { return utf8.field(i); }
    // The fields as text, for showing.
    QStringList texts() const;
};

// A CSV file opened for import: its encoding chosen, its header row read and
// matched to `rules` (by column name, in any order, case and surrounding blanks
// not counting), then its rows one at a time; rows of empty fields are passed
// over. Throws ExchangeError naming the line for an empty file, an unknown,
// repeated, unnamed or missing column, and what CsvReader refuses.
class ImportSource {
public:
    ImportSource(const QString &path, Encoding encoding, const QList<ColumnRule> &rules);

    const ChosenEncoding &encoding() const { return m_encoding; }
    // The columns the header names, in the file's order, as indexes into the rules.
    const QVector<int> &columns() const { return m_columns; }
    QStringList columnNames() const;

    bool next(SourceRow &row);
    qint64 size() const { return m_size; }
    qint64 position() const { return m_headerBytes + m_reader->position(); }

private:
    void readHeader();
    bool decode(QByteArrayView bytes, QString &text);
    void refuseField(SourceRow &row, qsizetype field, QByteArrayView bytes) const;

    QFile m_file;
    QList<ColumnRule> m_rules;
    ChosenEncoding m_encoding;
    std::unique_ptr<CsvReader> m_reader;
    std::unique_ptr<FieldDecoder> m_decoder;
    CsvRecord m_record;
    QVector<int> m_columns;
    qint64 m_size = 0;
    qint64 m_headerBytes = 0;
};

} // namespace exchange
