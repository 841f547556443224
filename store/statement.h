#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace store {

namespace engine {
class Statement;
}

// Where a Statement goes back to when it is done: the database that prepared it,
// which keeps idle statements for reuse. Apart from Database so that a statement
// needs no more of it than this.
class StatementKeeper {
protected:
    friend class Statement;
    StatementKeeper() = default;
    ~StatementKeeper() = default;
    StatementKeeper(const StatementKeeper &) = delete;
    StatementKeeper &operator=(const StatementKeeper &) = delete;

    virtual bool keeperOpen() const = 0;
    // Counts the connections opened: a statement prepared on an earlier one is stale.
    virtual int keeperGeneration() const = 0;
    virtual void giveBack(const QString &sql, std::unique_ptr<engine::Statement> statement, int generation) = 0;
};

// A prepared statement of one Database, taken from the statements it keeps for
// reuse and handed back when this object goes. Bind the values of its `?`
// placeholders (from 0), then execute() a write, or next() through the rows of a
// read, forward only. A value is read as the engine holds it, UTF-8 (utf8(), a null
// view for NULL, valid until the next step), or converted for showing (text(),
// value()). For the report, exports and bulk work; the editors use Recordset.
// Every failure throws StoreError. Not for use by two threads at once.
class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    ~Statement();

    // Binding ends a run that is under way.
    Statement &bindNull(int index);
    Statement &bindInteger(int index, qint64 value);
    Statement &bindText(int index, QByteArrayView utf8);
    // A null, a whole number, or anything else as its text.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);

    // Runs a write to its end and returns the rows it wrote.
    qint64 execute();
    // Runs a read, then steps through its rows; false after the last.
    bool next();
    // Ends the run early, so the statement can run again.
    void reset();

    // Prepared on a connection that has since been lost and opened again: prepare anew.
    bool stale() const;

    int columnCount() const;
    QString columnName(int column) const;
    QByteArrayView utf8(int column) const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;     // a null QString for NULL
    // As the engine holds it: a whole number (qlonglong), a real, a text, or a null text.
    QVariant value(int column) const;

private:
    friend class Database;
    friend class Seeker;
    Statement(std::shared_ptr<StatementKeeper> db, QString sql, std::unique_ptr<engine::Statement> statement);
    engine::Statement &prepared() const;

    std::shared_ptr<StatementKeeper> m_db;
    QString m_sql;
    std::unique_ptr<engine::Statement> m_statement;
    int m_generation = 0;
};

// Binds a value the way every part of the store does: null, integer, or text.
void bindValue(engine::Statement &statement, int index, const QVariant &value);
// A field value as the store hands it out: a text, or a null text.
QVariant textValue(QByteArrayView utf8);

} // namespace store
