/*
 * Turns a CSV file into rows of UTF-8 fields whose columns are matched to rules. The constructor
 * chooses the encoding, sets up the reader and the decoder and reads the header, so an object that
 * exists is ready for next(). Faults in the header throw, as no row could be understood without
 * it. Bad text or a wrong field count in a data row goes into that row's refusals instead, and
 * reading carries on.
 */
#include "importsource.h"

#include <QCoreApplication>

#include "exchangeerror.h"

namespace exchange {

namespace {

// Works on the bytes before any decoding. A line such as " , ," counts as blank, so it is neither
// a header nor a row.
bool allEmpty(const CsvRecord &record)
{
    for (qsizetype i = 0; i < record.size(); ++i)
        if (!record.field(i).trimmed().isEmpty())
            return false;
    return true;
}

QString encodingName(Encoding encoding)
{
    return encoding == Encoding::Big5 ? QStringLiteral("Big5") : QStringLiteral("UTF-8");
}

} // namespace

ImportSource::ImportSource(const QString &path, Encoding encoding, const QList<ColumnRule> &rules)
    : m_file(path), m_rules(rules)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ExchangeError(m_file.errorString());
    m_size = m_file.size();
    m_encoding = chooseEncoding(m_file, encoding);
    // The reader starts where chooseEncoding() left the file. position() adds these bytes to the
    // reader's own count, so that it can be compared with size().
    m_headerBytes = m_file.pos();
    m_reader = std::make_unique<CsvReader>(m_file);
    m_decoder = std::make_unique<FieldDecoder>(m_encoding.encoding);
    readHeader();
}

QStringList ImportSource::columnNames() const
{
    QStringList list;
    for (int column : m_columns)
        list << m_rules.at(column).name;
    return list;
}

QStringList SourceRow::texts() const
{
    QStringList list;
    for (qsizetype i = 0; i < size(); ++i)
        list << QString::fromUtf8(field(i));
    return list;
}

bool ImportSource::decode(QByteArrayView bytes, QString &text)
{
    // Empty input gives a null string without asking the decoder, and readHeader() then reports a
    // column with no name.
    if (bytes.isEmpty()) {
        text = QString();
        return true;
    }
    return m_decoder->decode(bytes, text);
}

void ImportSource::readHeader()
{
    CsvRecord header;
    do {
        if (!m_reader->next(header))
            throw ExchangeError(QCoreApplication::translate("exchange", "the file is empty: it needs a header row naming "
                                               "the columns (%1), then the rows")
                                    .arg(namesOf(m_rules).join(QStringLiteral(", "))));
    } while (allEmpty(header));

    const QString known = namesOf(m_rules).join(QStringLiteral(", "));
    for (int i = 0; i < header.size(); ++i) {
        QString name;
        if (!decode(header.field(i), name))
            throw ExchangeError(QCoreApplication::translate("exchange", "the header row is not valid %1 text").arg(encodingName(m_encoding.encoding)),
                                header.line);
        // " Student_No " becomes "student_no". Only the file's side is lowered, so the names in
        // the rules must be lower case to be found.
        name = name.trimmed().toLower();
        if (name.isEmpty())
            throw ExchangeError(QCoreApplication::translate("exchange", "column %1 of the header row has no name; the "
                                               "columns are: %2")
                                    .arg(i + 1)
                                    .arg(known),
                                header.line);
        const int rule = int(namesOf(m_rules).indexOf(name));
        if (rule < 0)
            throw ExchangeError(QCoreApplication::translate("exchange", "unknown column \"%1\"; the columns are: %2").arg(name, known),
                                header.line);
        // Two file columns with one rule would both fill the same value of a row, the later one
        // winning.
        if (m_columns.contains(rule))
            throw ExchangeError(QCoreApplication::translate("exchange", "the column \"%1\" is named twice").arg(name), header.line);
        m_columns.append(rule);
    }
    // Only required columns must be there; an optional one may be missing from the file.
    for (int rule = 0; rule < m_rules.size(); ++rule)
        if (m_rules.at(rule).required && !m_columns.contains(rule))
            throw ExchangeError(QCoreApplication::translate("exchange", "the header row lacks the column \"%1\"; the columns "
                                               "are: %2")
                                    .arg(m_rules.at(rule).name, known),
                                header.line);
}

void ImportSource::refuseField(SourceRow &row, qsizetype field, QByteArrayView bytes) const
{
    // The bytes cannot be shown as text, so they are percent-encoded with spaces kept: an A, the
    // byte FF, a space and a b show as "A%FF b". A field beyond the header's columns has no name
    // to give.
    row.refusals.append({field < m_columns.size() ? m_rules.at(m_columns.at(field)).name : QString(),
                         QString::fromLatin1(bytes.toByteArray().toPercentEncoding(" ")),
                         QCoreApplication::translate("exchange", "is not valid %1 text").arg(encodingName(m_encoding.encoding))});
}

bool ImportSource::next(SourceRow &row)
{
    do {
        if (!m_reader->next(m_record))
            return false;
    } while (allEmpty(m_record));

    // Taken now, because swap() below gives m_record's contents away.
    const int line = m_record.line;
    row.refusals.clear();
    // UTF-8 is taken as it stands; Big5 is converted field by field.
    const bool convert = !m_decoder->passesUtf8();
    if (convert)
        row.utf8.clear();
    for (qsizetype i = 0; i < m_record.size(); ++i) {
        const QByteArrayView field = m_record.field(i);
        const bool valid = convert ? m_decoder->appendUtf8(field, row.utf8.bytes) : field.isValidUtf8();
        if (!valid)
            refuseField(row, i, field);
        // Holds where each field ends in the joined bytes: fields of 3 and 2 bytes give 3 and 5.
        // An invalid field gets its end too, or the fields after it would shift by one.
        if (convert)
            row.utf8.ends.push_back(row.utf8.bytes.size());
    }
    // Hands the record over without copying its bytes; m_record takes the row's old contents,
    // which the next read replaces.
    if (!convert)
        row.utf8.swap(m_record);
    row.line = row.utf8.line = line;
    // A refusal about the row as a whole, so it names no column and no value.
    if (row.size() != m_columns.size())
        row.refusals.append({QString(), QString(),
                             QCoreApplication::translate("exchange", "has %n field(s) where the header row names %1 columns",
                                                        nullptr, int(row.size()))
                                 .arg(m_columns.size())});
    return true;
}

} // namespace exchange
