/*
 * Gives a test a temporary database, an open store on it and a scratch folder, and turns stored
 * rows and import reports into plain strings that can be compared. The database comes first, since
 * the store's connection is opened on its path. During an import the listener copies what it is
 * told, so a test can look at it afterwards.
 */
#include "exchangefixture.h"

#include "database.h"
#include "tables.h"

#include <QFile>

ExchangeFixture::ExchangeFixture()
    : m_database(store::Database::OpenDatabase(db.path())),
      m_store(std::make_unique<exchange::ExchangeStore>(*m_database))
{
}

ExchangeFixture::~ExchangeFixture()
{
    // The store was built on this connection, so it goes before the connection closes.
    m_store.reset();
    m_database->Close();
}

QString ExchangeFixture::file(const QString &name, const QByteArray &bytes)
{
    QFile out(m_dir.filePath(name));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(out.fileName()));
    return out.fileName();
}

void RecordingListener::started(const exchange::ChosenEncoding &chosen, const QStringList &names)
{
    encoding = chosen.describe();
    columns = names;
}

void RecordingListener::row(const exchange::RowReport &report)
{
    rows << RecordedRow{report.line, report.action, report.key(), report.values(), report.refusals};
}

bool RecordingListener::progress(qint64, qint64)
{
    // With cancelAtCall at 3 the third call returns false; a count that rises from 1 doesn't meet
    // the default -1.
    return ++progressCalls != cancelAtCall;
}

QStringList RecordingListener::refusals() const
{
    QStringList list;
    for (const RecordedRow &report : rows)
        for (const exchange::Refusal &refusal : report.refusals)
            list << QStringLiteral("%1 %2 %3: %4").arg(report.line).arg(refusal.column, refusal.value, refusal.reason);
    return list;
}

QStringList rows(const TestDb &db, const QString &select)
{
    QStringList list;
    for (const QVariantList &row : db.read(select)) {
        QStringList values;
        for (const QVariant &value : row)
            values << (value.isNull() ? "<null>" : value.toString());
        list << values.join(u'|');
    }
    return list;
}

QStringList everything(const TestDb &db)
{
    QStringList all;
    for (const exchange::TableRules *table : exchange::allTables())
        all << table->name
            << rows(db, "SELECT " + table->columnNames().join(", ") + " FROM " + table->name + " ORDER BY id");
    return all;
}
