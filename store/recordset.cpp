#include "recordset.h"

#include "database.h"
#include "sqlerror.h"

#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>
#include <algorithm>
#include <optional>

namespace store {

namespace {

// Rows are read by identity this many at a time, through one prepared statement.
constexpr int kBatch = 256;
// Rows kept in memory before the cache starts over: a few batches around the current row.
constexpr int kCacheRows = 4 * kBatch;

using Row = QVector<QVariant>;

// A null field is a valid, null text, whatever the engine reports for it.
QVariant fieldValue(const QVariant &value)
{
    return value.isNull() ? QVariant(QMetaType::fromType<QString>()) : value;
}

QSqlQuery prepared(const QSqlDatabase &connection, const QString &statement)
{
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    if (!q.prepare(statement))
        throw engineError(q.lastError());
    return q;
}

void exec(QSqlQuery &q)
{
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        throw engineError(error);
    }
}

StoreError noCurrentRecord()
{
    return StoreError(QStringLiteral("No current record."));
}

// The visible columns of a statement and which of them belong to its base table.
class Columns {
public:
    void load(const QSqlRecord &record, const QSqlRecord &baseRecord)
    {
        QSet<QString> baseNames;
        for (int i = 0; i < baseRecord.count(); ++i)
            baseNames.insert(baseRecord.fieldName(i).toLower());
        for (int i = 0; i < record.count(); ++i) {
            const QString name = record.fieldName(i);
            const QString key = name.toLower();
            if (key == QLatin1String("id"))
                continue;
            m_sources << i;
            m_names << name;
            // A name repeated by a joined table is the base table's at its first place only.
            const bool firstPlace = !m_byName.contains(key);
            m_base << (firstPlace && baseNames.contains(key));
            if (firstPlace)
                m_byName.insert(key, m_names.size() - 1);
        }
    }

    int count() const { return int(m_names.size()); }
    const QStringList &names() const { return m_names; }
    const QString &name(int position) const { return m_names.at(position); }
    bool isBase(int position) const { return m_base.at(position); }
    int source(int position) const { return m_sources.at(position); }

    int position(int place) const
    {
        if (place < 0 || place >= count())
            throw StoreError(QStringLiteral("Item not found in this collection: field %1.").arg(place));
        return place;
    }

    // Unqualified, case-insensitive; "table.column" is accepted for its column part.
    int position(const QString &column) const
    {
        const QString key = column.section(QLatin1Char('.'), -1).trimmed().toLower();
        const auto found = m_byName.constFind(key);
        if (found == m_byName.constEnd())
            throw StoreError(QStringLiteral("Item not found in this collection: %1.").arg(column));
        return found.value();
    }

private:
    QStringList m_names;
    QVector<int> m_sources;   // the column's place in the row statement's result
    QVector<bool> m_base;
    QHash<QString, int> m_byName;
};

// The pending buffer of AddNew or Edit.
struct Buffer {
    enum Mode { None, Adding, Editing };
    Mode mode = None;
    qint64 id = 0;            // the row being edited
    Row values;
    QVector<bool> assigned;   // columns set since the buffer opened: only these are written
};

} // namespace

struct Recordset::Impl {
    std::shared_ptr<Database> db;
    Query query;
    Columns columns;
    QString base;          // the base table's name, escaped for statements

    QSqlQuery keysetQuery;
    mutable QSqlQuery rowQuery;
    mutable QHash<QString, QSqlQuery> statements;   // prepared finds and writes, by text

    QVector<qint64> ids;                          // the set's rows, in its order
    mutable std::optional<QHash<qint64, int>> positions;   // id -> place, built for finds
    mutable QHash<qint64, Row> cache;

    int pos = -1;
    bool movedBack = false;   // the last move's direction: the next batch is read that way
    bool currentDeleted = false;
    bool noMatch = false;
    Buffer buffer;

    Impl(std::shared_ptr<Database> database, Query q) : db(std::move(database)), query(std::move(q))
    {
        const QSqlDatabase connection = db->connection();
        base = connection.driver()->escapeIdentifier(query.baseTable, QSqlDriver::TableName);
        keysetQuery = prepared(connection, QStringLiteral("SELECT %1.id").arg(base) + query.from
                                               + query.where + query.orderBy);
        QStringList marks;
        for (int i = 0; i < kBatch; ++i)
            marks << QStringLiteral("?");
        rowQuery = prepared(connection, query.select + QStringLiteral(", %1.id").arg(base) + query.from
                                            + QStringLiteral(" WHERE %1.id IN (%2)").arg(base, marks.join(',')));
        // Run once with no identities: the result names the statement's columns.
        for (int i = 0; i < kBatch; ++i)
            rowQuery.bindValue(i, QVariant());
        exec(rowQuery);
        columns.load(rowQuery.record(), connection.record(query.baseTable));
        rowQuery.finish();
        loadKeyset();
    }

    QSqlDatabase connection() const { return db->connection(); }

    void loadKeyset()
    {
        for (int i = 0; i < query.values.size(); ++i)
            keysetQuery.bindValue(i, query.values.at(i));
        exec(keysetQuery);
        ids.clear();
        while (keysetQuery.next())
            ids.append(keysetQuery.value(0).toLongLong());
        keysetQuery.finish();
        cache.clear();
        positions.reset();
        pos = ids.isEmpty() ? -1 : 0;
        movedBack = false;
        currentDeleted = false;
    }

    int count() const { return int(ids.size()); }
    bool onRow() const { return !currentDeleted && pos >= 0 && pos < count(); }

    // Reads the batch of rows from `at` on in the direction of travel.
    void fetchAround(int at) const
    {
        if (cache.size() + kBatch > kCacheRows)
            cache.clear();
        const int first = movedBack ? std::max(0, at - kBatch + 1) : at;
        const int last = std::min(count(), first + kBatch);
        QSqlQuery &q = rowQuery;
        for (int i = 0; i < kBatch; ++i)
            q.bindValue(i, first + i < last ? QVariant(ids.at(first + i)) : QVariant());
        exec(q);
        const int idColumn = q.record().count() - 1;
        while (q.next()) {
            Row row(columns.count());
            for (int c = 0; c < columns.count(); ++c)
                row[c] = fieldValue(q.value(columns.source(c)));
            cache.insert(q.value(idColumn).toLongLong(), row);
        }
        q.finish();
    }

    const Row &currentRow() const
    {
        if (currentDeleted)
            throw StoreError(QStringLiteral("The current row has been deleted."));
        if (!onRow())
            throw noCurrentRecord();
        const qint64 id = ids.at(pos);
        if (!cache.contains(id))
            fetchAround(pos);
        const auto found = cache.constFind(id);
        if (found == cache.constEnd())
            throw StoreError(QStringLiteral("The current row no longer exists or has left this record set."));
        return found.value();
    }

    QVariant field(int position) const
    {
        if (buffer.mode != Buffer::None)
            return buffer.values.at(position);
        return currentRow().at(position);
    }

    void setField(int position, const QVariant &value)
    {
        if (buffer.mode == Buffer::None)
            throw StoreError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        if (!columns.isBase(position))
            throw StoreError(QStringLiteral("Field '%1' cannot be updated: it is not a column of %2.")
                                 .arg(columns.name(position), query.baseTable));
        buffer.values[position] = value;
        buffer.assigned[position] = true;
    }

    // Any move, find or requery drops an unwritten buffer.
    void moveTo(int position)
    {
        buffer = Buffer();
        currentDeleted = false;
        movedBack = position < pos;
        pos = position;
    }

    const QHash<qint64, int> &positionsById() const
    {
        if (!positions) {
            positions.emplace();
            positions->reserve(count());
            for (int i = 0; i < count(); ++i)
                positions->insert(ids.at(i), i);
        }
        return *positions;
    }

    QString column(int position) const
    {
        return connection().driver()->escapeIdentifier(columns.name(position), QSqlDriver::FieldName);
    }

    QSqlQuery &statement(const QString &text) const
    {
        auto found = statements.find(text);
        if (found == statements.end())
            found = statements.insert(text, prepared(connection(), text));
        return found.value();
    }

    // Runs a write and returns the rows it touched.
    int runWrite(const QString &text, const QVariantList &values)
    {
        QSqlQuery &q = statement(text);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        exec(q);
        const int touched = q.numRowsAffected();
        q.finish();
        return touched;
    }

    void insertBuffer()
    {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < columns.count(); ++c) {
            if (!buffer.assigned.at(c))
                continue;
            names << column(c);
            marks << QStringLiteral("?");
            values << buffer.values.at(c);
        }
        const QString statement = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(base)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(base, names.join(QStringLiteral(", ")),
                                                                  marks.join(QStringLiteral(", ")));
        runWrite(statement, values);
    }

    void updateBuffer()
    {
        QStringList sets;
        QVariantList values;
        for (int c = 0; c < columns.count(); ++c) {
            if (!buffer.assigned.at(c))
                continue;
            sets << column(c) + QStringLiteral(" = ?");
            values << buffer.values.at(c);
        }
        if (sets.isEmpty())
            return;
        values << buffer.id;
        const QString statement =
            QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(base, sets.join(QStringLiteral(", ")));
        if (runWrite(statement, values) == 0)
            throw StoreError(QStringLiteral("The row to update no longer exists in the database."));
        cache.remove(buffer.id);
    }

    void deleteCurrent()
    {
        if (!onRow())
            throw currentDeleted ? StoreError(QStringLiteral("The current row has been deleted."))
                                 : noCurrentRecord();
        buffer = Buffer();
        const qint64 id = ids.at(pos);
        if (runWrite(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(base), {id}) == 0)
            throw StoreError(QStringLiteral("The row to delete no longer exists in the database."));
        ids.remove(pos);
        cache.remove(id);
        positions.reset();
        // `pos` now names the row that followed: MoveNext goes there, MovePrevious before it.
        currentDeleted = true;
    }

    std::optional<int> findFirst(int position, const QVariant &value) const
    {
        // Headers and selections share column names with their joined tables.
        const QString name = column(position);
        const QString qualified = columns.isBase(position) ? base + QLatin1Char('.') + name : name;
        QSqlQuery &q = statement(QStringLiteral("SELECT %1.id").arg(base) + query.from
                                 + QStringLiteral(" WHERE %1 = ?").arg(qualified));
        q.bindValue(0, value);
        exec(q);
        const QHash<qint64, int> &places = positionsById();
        std::optional<int> first;
        while (q.next()) {
            const auto found = places.constFind(q.value(0).toLongLong());
            if (found != places.constEnd() && (!first || found.value() < *first))
                first = found.value();
        }
        q.finish();
        return first;
    }
};

Recordset::Recordset(std::shared_ptr<Database> db, Query query)
    : d(std::make_unique<Impl>(std::move(db), std::move(query)))
{
}

Recordset::~Recordset() = default;

int Recordset::RecordCount() const
{
    return d->count();
}

bool Recordset::BOF() const
{
    return d->ids.isEmpty() || d->pos < 0;
}

bool Recordset::EOF_() const
{
    return d->ids.isEmpty() || d->pos >= d->count();
}

bool Recordset::NoMatch() const
{
    return d->noMatch;
}

int Recordset::AbsolutePosition() const
{
    return d->onRow() ? d->pos : -1;
}

void Recordset::MoveFirst()
{
    d->moveTo(d->ids.isEmpty() ? -1 : 0);
}

void Recordset::MoveLast()
{
    d->moveTo(d->count() - 1);
    d->movedBack = true;   // from the end, the rows before it are the likely next
}

void Recordset::MoveNext()
{
    if (d->currentDeleted)
        d->moveTo(d->pos);
    else
        d->moveTo(std::min(d->pos + 1, d->count()));
}

void Recordset::MovePrevious()
{
    d->moveTo(std::max(d->pos - 1, -1));
}

QVariant Recordset::Fields(int position) const
{
    return d->field(d->columns.position(position));
}

QVariant Recordset::Fields(const QString &column) const
{
    return d->field(d->columns.position(column));
}

void Recordset::SetField(int position, const QVariant &value)
{
    d->setField(d->columns.position(position), value);
}

void Recordset::SetField(const QString &column, const QVariant &value)
{
    d->setField(d->columns.position(column), value);
}

int Recordset::FieldCount() const
{
    return d->columns.count();
}

QStringList Recordset::FieldNames() const
{
    return d->columns.names();
}

void Recordset::AddNew()
{
    Buffer buffer;
    buffer.mode = Buffer::Adding;
    buffer.values = Row(d->columns.count(), QVariant(QMetaType::fromType<QString>()));
    buffer.assigned = QVector<bool>(d->columns.count(), false);
    d->buffer = buffer;
}

void Recordset::Edit()
{
    Buffer buffer;
    buffer.mode = Buffer::Editing;
    buffer.values = d->currentRow();
    buffer.id = d->ids.at(d->pos);
    buffer.assigned = QVector<bool>(d->columns.count(), false);
    d->buffer = buffer;
}

void Recordset::Update()
{
    // A failed write keeps the buffer, so the caller's input is not lost.
    switch (d->buffer.mode) {
    case Buffer::None:
        throw StoreError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    case Buffer::Adding:
        d->insertBuffer();
        break;
    case Buffer::Editing:
        d->updateBuffer();
        break;
    }
    d->buffer = Buffer();
}

void Recordset::CancelUpdate()
{
    d->buffer = Buffer();
}

void Recordset::Delete()
{
    d->deleteCurrent();
}

void Recordset::FindFirst(const QString &column, const QVariant &value)
{
    const std::optional<int> found = d->findFirst(d->columns.position(column), value);
    d->noMatch = !found;
    if (found)
        d->moveTo(*found);
    else
        d->buffer = Buffer();
}

void Recordset::Requery()
{
    d->buffer = Buffer();
    d->noMatch = false;
    d->loadKeyset();
}

const Query &Recordset::query() const
{
    return d->query;
}

} // namespace store
