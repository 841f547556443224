#pragma once

#include "statement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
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
    explicit RowCursor(store::Statement rows);
    bool next() { return m_rows.next(); }
    int columnCount() const { return m_columns; }
    // A null view for a null field; valid until the next row.
    QByteArrayView value(int column) const { return m_rows.utf8(column); }

private:
    store::Statement m_rows;
    int m_columns = 0;
};

// A write statement prepared once and run for row after row with its values bound.
class Writer {
public:
    void run(const QVariantList &values);

private:
    friend class ExchangeStore;
    explicit Writer(store::Statement &statement) : m_statement(&statement) {}
    store::Statement *m_statement;
};

// Every database access of import and export, in one place: a write transaction,
// which keys are stored, insert, update and delete by key with bound values, and
// rows read forward, all through the store's statements. Table and column names
// come from the fixed rules of tables.h, never from a file; every value is bound.
// Throws store::StoreError with the engine's description.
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
    store::Statement &prepared(const QString &statement);

    store::Database &m_database;
    // Kept for the life of the import, so each runs prepared once.
    std::map<QString, store::Statement> m_statements;
};

} // namespace exchange
