#pragma once

#include "exchangestore.h"
#include "importer.h"
#include "testdb.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace store {
class Database;
}

// A TestDb with the exchange's store on a connection of its own, and files beside it.
class ExchangeFixture {
public:
    ExchangeFixture();
    ~ExchangeFixture();

    TestDb db;
    store::Database &database() { return *m_database; }
    exchange::ExchangeStore &store() { return *m_store; }

    // Writes `bytes` to a file of the fixture's folder and gives its path.
    QString file(const QString &name, const QByteArray &bytes);
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<store::Database> m_database;
    std::unique_ptr<exchange::ExchangeStore> m_store;
};

// The rows of a statement as "value|value|...", a null as <null>.
QStringList rows(const TestDb &db, const QString &select);
// The four tables' visible columns in stored order, each table's name before its
// rows; row identities left out.
QStringList everything(const TestDb &db);

// What a listener heard of one row, kept beyond the call.
struct RecordedRow {
    int line = 0;
    exchange::RowAction action = exchange::RowAction::Refuse;
    QString key;
    QStringList values;
    QList<exchange::Refusal> refusals;
};

// Keeps every row report, and cancels when told to at a given progress call.
class RecordingListener : public exchange::ImportListener {
public:
    void started(const exchange::ChosenEncoding &encoding, const QStringList &columns) override;
    void row(const exchange::RowReport &report) override;
    bool progress(qint64 done, qint64 total) override;

    QString encoding;
    QStringList columns;
    QList<RecordedRow> rows;
    int progressCalls = 0;
    int cancelAtCall = -1;
    // "line column value: reason" of every refusal, in order.
    QStringList refusals() const;
};
