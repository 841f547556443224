#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>

namespace store {
class Database;
class Transaction;
} // namespace store

namespace exchange {

// Rows read forward, each field UTF-8 text or null.
class RowCursor {
public:
    explicit RowCursor(QSqlQuery query);
    ~RowCursor();
    RowCursor(RowCursor &&) = default;
    bool next();
    int columnCount() const { return m_columns; }
    // Null for a null field.
    QByteArray value(int column) const;

private:
    std::unique_ptr<QSqlQuery> m_query;  // null once moved from
    int m_columns = 0;
};

class ExchangeStore;

// A write statement prepared once and run for row after row with its values bound.
class Writer {
public:
    void run(const QVariantList &values);

private:
    friend class ExchangeStore;
    Writer(ExchangeStore &store, QSqlQuery &query) : m_store(&store), m_query(&query) {}
    ExchangeStore *m_store;
    QSqlQuery *m_query;
};

// Every database access of import and export, in one place: a write transaction,
// which keys are stored, insert, update and delete by key with bound values, and
// rows read forward. Table and column names come from the fixed rules of
// tables.h, never from a file; every value is bound. Uses only SQL both engines
// speak. Throws store::StoreError with the engine's description.
class ExchangeStore {
public:
    explicit ExchangeStore(store::Database &database);
    ~ExchangeStore();

    // BEGIN of a write transaction; it rolls back unless committed.
    std::unique_ptr<store::Transaction> beginWrite();

    // Which of `keys` are stored in `table`.`column`.
    QSet<QString> storedKeys(const QString &table, const QString &column, const QStringList &keys);
    // Inserts a row: its values are those of `columns`.
    Writer inserter(const QString &table, const QStringList &columns);
    // Sets `columns` of the row whose `keyColumn` holds the key: its values are
    // those of `columns`, then the key.
    Writer updater(const QString &table, const QString &keyColumn, const QStringList &columns);
    // Deletes the rows whose `keyColumn` holds the one value given.
    Writer remover(const QString &table, const QString &keyColumn);

    qint64 count(const QString &table);
    // A whole table's columns in stored order (by its row identity).
    RowCursor readTable(const QString &table, const QStringList &columns);
    // Every registration with its selected courses, one row per course (a
    // registration without courses gives one row with a null course), in stored order.
    RowCursor readRegistrations();

private:
    friend class Writer;
    QSqlQuery &prepared(const QString &statement);
    void run(QSqlQuery &query, const QVariantList &values);

    store::Database &m_database;
    std::map<QString, QSqlQuery> m_statements;
};

} // namespace exchange
