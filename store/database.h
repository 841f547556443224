#pragma once

#include "query.h"
#include "storeerror.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <memory>

namespace store {

class Recordset;

// One open database file: the engine, the connection and its transactions.
// Every failure throws StoreError with the engine's description.
class Database : public std::enable_shared_from_this<Database> {
public:
    // Opens an existing file; never creates one. Checks at once that the file is a
    // database holding the four tables, so a bad file is reported here. `exclusive`
    // keeps the file's lock once taken, so no other connection reads it after this one
    // has written; `readOnly` refuses every write with the engine's message.
    static std::shared_ptr<Database> OpenDatabase(const QString &path, bool exclusive = false,
                                                  bool readOnly = false);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // An updatable, navigable record set over the statement, on its first row.
    std::shared_ptr<Recordset> OpenRecordset(const Query &query);
    // Runs an action statement with bound values.
    void Execute(const QString &statement, const QVariantList &values = {});

    void BeginTrans();   // one transaction at a time; a second one is an error
    void CommitTrans();
    void Rollback();
    bool inTransaction() const { return m_inTransaction; }

    void Close();
    bool isOpen() const;
    const QString &path() const { return m_path; }
    QSqlDatabase connection() const;

private:
    Database(QString path, QString connectionName);
    void requireOpen() const;
    QString m_path;
    QString m_connectionName;
    bool m_inTransaction = false;
};

// Rolls back on scope exit unless committed: every write command holds one.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_open = true;
};

} // namespace store
