#include "importsource.h"

#include "exchangeerror.h"

namespace exchange {

namespace {

QStringList names(const QList<ColumnRule> &rules)
{
    QStringList list;
    for (const ColumnRule &rule : rules)
        list << rule.name;
    return list;
}

bool allEmpty(const QList<QByteArray> &fields)
{
    for (const QByteArray &field : fields)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

ImportSource::ImportSource(const QString &path, Encoding encoding, const QList<ColumnRule> &rules)
    : m_file(path), m_rules(rules)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw ExchangeError(m_file.errorString());
    m_size = m_file.size();
    m_encoding = chooseEncoding(m_file, encoding);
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

bool ImportSource::decode(const QByteArray &bytes, QString &text)
{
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
            throw ExchangeError(QStringLiteral("the file is empty: it needs a header row naming "
                                               "the columns (%1), then the rows")
                                    .arg(names(m_rules).join(QStringLiteral(", "))));
    } while (allEmpty(header.fields));

    const QString known = names(m_rules).join(QStringLiteral(", "));
    for (int i = 0; i < header.fields.size(); ++i) {
        QString name;
        if (!decode(header.fields.at(i), name))
            throw ExchangeError(QStringLiteral("the header row is not valid %1 text")
                                    .arg(m_encoding.encoding == Encoding::Big5 ? "Big5" : "UTF-8"),
                                header.line);
        name = name.trimmed().toLower();
        if (name.isEmpty())
            throw ExchangeError(QStringLiteral("column %1 of the header row has no name; the "
                                               "columns are: %2")
                                    .arg(i + 1)
                                    .arg(known),
                                header.line);
        const int rule = int(names(m_rules).indexOf(name));
        if (rule < 0)
            throw ExchangeError(QStringLiteral("unknown column \"%1\"; the columns are: %2").arg(name, known),
                                header.line);
        if (m_columns.contains(rule))
            throw ExchangeError(QStringLiteral("the column \"%1\" is named twice").arg(name), header.line);
        m_columns.append(rule);
    }
    for (int rule = 0; rule < m_rules.size(); ++rule)
        if (m_rules.at(rule).required && !m_columns.contains(rule))
            throw ExchangeError(QStringLiteral("the header row lacks the column \"%1\"; the columns "
                                               "are: %2")
                                    .arg(m_rules.at(rule).name, known),
                                header.line);
}

bool ImportSource::next(SourceRow &row)
{
    CsvRecord record;
    do {
        if (!m_reader->next(record))
            return false;
    } while (allEmpty(record.fields));

    row.line = record.line;
    row.fields.clear();
    row.refusals.clear();
    for (qsizetype i = 0; i < record.fields.size(); ++i) {
        QString text;
        if (!decode(record.fields.at(i), text)) {
            text = QString::fromLatin1(record.fields.at(i).toPercentEncoding(" "));
            row.refusals.append({i < m_columns.size() ? m_rules.at(m_columns.at(i)).name : QString(), text,
                                 QStringLiteral("is not valid %1 text")
                                     .arg(m_encoding.encoding == Encoding::Big5 ? "Big5" : "UTF-8")});
        }
        row.fields.append(text);
    }
    if (record.fields.size() != m_columns.size())
        row.refusals.append({QString(), QString(),
                             QStringLiteral("has %1 fields where the header row names %2 columns")
                                 .arg(record.fields.size())
                                 .arg(m_columns.size())});
    return true;
}

} // namespace exchange
