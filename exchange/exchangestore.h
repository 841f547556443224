#pragma once

#include "statement.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <initializer_list>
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

// A write statement prepared once and run for row after row: bind its values
// (UTF-8, a null view for NULL), then run().
class Writer {
public:
    Writer &bind(int index, QByteArrayView utf8);
    // The rows written.
    qint64 run() { return m_statement->execute(); }

private:
    friend class ExchangeStore;
    explicit Writer(store::Statement &statement) : m_statement(&statement) {}
    store::Statement *m_statement;
};

// Whether a key is stored, looked up through the column's unique index.
class KeyFinder {
public:
    bool contains(QByteArrayView key);

private:
    friend class ExchangeStore;
    explicit KeyFinder(store::Statement &statement) : m_statement(&statement) {}
    store::Statement *m_statement;
};

// The keys an import has met so far, each with the line it was on and a few
// values, in a temporary table of the connection: the engine's index, not the
// program's memory, grows with the file. Dropped when this goes.
class SeenKeys {
public:
    ~SeenKeys();
    SeenKeys(const SeenKeys &) = delete;
    SeenKeys &operator=(const SeenKeys &) = delete;

    // Adds the key unless it was met before; false when it was (find() tells where).
    bool add(QByteArrayView key, int line, std::initializer_list<QByteArrayView> values = {});
    // Looks the key up; then line() and value() describe it until the next call.
    bool find(QByteArrayView key);
    int line() const { return int(m_find.integer(0)); }
    QByteArrayView value(int index) const { return m_find.utf8(index + 1); }

private:
    friend class ExchangeStore;
    SeenKeys(store::Database &database, QString table, int values);
    store::Database &m_database;
    QString m_table;
    store::Statement m_add;
    store::Statement m_find;
};

// The database access of import and export (registrations are read and written by
// their own model, selection::RegistrationStore): a write transaction, which keys are
// stored, insert and update by key with bound values, and rows read forward, all
// through the store's statements. Table and column names
// come from the fixed rules of tables.h, never from a file; every value is bound.
// Throws store::StoreError with the engine's description.
class ExchangeStore {
public:
    explicit ExchangeStore(store::Database &database);
    ~ExchangeStore();

    store::Database &database() const { return m_database; }

    // BEGIN of a write transaction; it rolls back unless committed.
    std::unique_ptr<store::Transaction> beginWrite();

    // Whether a key is stored in `table`.`column`.
    KeyFinder finder(const QString &table, const QString &column);
    // A new, empty set of keys met, each with `values` values besides its line.
    // `name` tells the sets of one import apart.
    std::unique_ptr<SeenKeys> seenKeys(const QString &name, int values);
    // Inserts a row, its values those of `columns`, writing nothing where the row's
    // key is taken already.
    Writer newKeyInserter(const QString &table, const QStringList &columns);
    // Sets `columns` of the row whose `keyColumn` holds the key: its values are
    // those of `columns`, then the key.
    Writer updater(const QString &table, const QString &keyColumn, const QStringList &columns);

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
