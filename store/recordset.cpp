#include "recordset.h"

#include "database.h"
#include "dialect.h"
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

using Row = QVector<QVariant>;

// A null field is a valid, null text, whatever the engine reports for it.
QVariant fieldValue(QVariant value)
{
    if (value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    return value;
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

// Prepared statements kept for reuse on one connection, by statement text.
class Statements {
public:
    explicit Statements(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

    QSqlQuery &get(const QString &text)
    {
        auto found = m_prepared.find(text);
        if (found == m_prepared.end())
            found = m_prepared.insert(text, prepared(m_db->connection(), text));
        return found.value();
    }

    // Runs a write and returns the rows it touched.
    int write(const QString &text, const QVariantList &values)
    {
        QSqlQuery &q = get(text);
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        exec(q);
        const int touched = q.numRowsAffected();
        q.finish();
        return touched;
    }

    QString escapedColumn(const QString &name) const
    {
        return m_db->connection().driver()->escapeIdentifier(name, QSqlDriver::FieldName);
    }

private:
    std::shared_ptr<Database> m_db;
    QHash<QString, QSqlQuery> m_prepared;
};

// The set's row identities in its order, read by one forward-only statement.
class Keyset {
public:
    void load(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        exec(q);
        m_ids.clear();
        while (q.next())
            m_ids.append(q.value(0).toLongLong());
        q.finish();
        m_places.reset();
    }

    int count() const { return int(m_ids.size()); }
    qint64 at(int place) const { return m_ids.at(place); }

    void remove(int place)
    {
        m_ids.remove(place);
        m_places.reset();
    }

    // The earliest place among the identities the query yields; ids outside the set are passed over.
    std::optional<int> firstOf(QSqlQuery &q) const
    {
        const QHash<qint64, int> &places = placesById();
        std::optional<int> first;
        while (q.next()) {
            const auto found = places.constFind(q.value(0).toLongLong());
            if (found != places.constEnd() && (!first || found.value() < *first))
                first = found.value();
        }
        return first;
    }

private:
    const QHash<qint64, int> &placesById() const
    {
        if (!m_places) {
            m_places.emplace();
            m_places->reserve(count());
            for (int i = 0; i < count(); ++i)
                m_places->insert(m_ids.at(i), i);
        }
        return *m_places;
    }

    QVector<qint64> m_ids;
    mutable std::optional<QHash<qint64, int>> m_places;   // built on the first find
};

// Reads rows by identity a batch at a time into two windows of places, the batch
// read last and the one before, so moving back and forth over a boundary reads nothing.
class RowReader {
public:
    RowReader(const QSqlDatabase &connection, const Query &query, const QString &base)
    {
        const QString identity = base + QStringLiteral(".id");
        m_query = prepared(connection, query.select + QStringLiteral(", ") + identity + query.from + QStringLiteral(" WHERE ")
                                           + sqliteDialect().identityInList.arg(identity));
        // Run once with no identities: the result names the statement's columns.
        m_query.bindValue(0, QString());
        exec(m_query);
        m_columns.load(m_query.record(), connection.record(query.baseTable));
        m_idColumn = m_query.record().count() - 1;
        m_query.finish();
        for (Window &window : m_windows)
            window.values.resize(kBatch * m_columns.count());
    }

    const Columns &columns() const { return m_columns; }

    // The fields of the row at `place`, reading its batch in the direction of travel;
    // null when the row has gone from the database or out of the statement's join.
    const QVariant *row(const Keyset &keyset, int place, bool backward)
    {
        if (m_last && m_lastPlace == place)
            return m_last;
        m_last = cached(place);
        if (!m_last) {
            read(keyset, backward ? std::max(0, place - kBatch + 1) : place);
            m_last = cached(place);
        }
        m_lastPlace = place;
        return m_last;
    }

    // The row at `place` changed: it is read again when next asked for.
    void forget(int place)
    {
        m_last = nullptr;
        for (Window &window : m_windows)
            if (window.holds(place))
                window.present[place - window.first] = false;
    }

    // Places moved or rows changed: everything is read again.
    void clear()
    {
        m_last = nullptr;
        for (Window &window : m_windows)
            window.count = 0;
    }

private:
    struct Window {
        int first = 0;
        int count = 0;
        QVector<QVariant> values;   // count rows of the statement's visible columns
        QVector<bool> present;      // false: the row was not found, or has changed since
        bool holds(int place) const { return place >= first && place < first + count; }
    };

    const QVariant *cached(int place) const
    {
        for (const Window &window : m_windows)
            if (window.holds(place) && window.present.at(place - window.first))
                return window.values.constData() + (place - window.first) * m_columns.count();
        return nullptr;
    }

    void read(const Keyset &keyset, int first)
    {
        m_newest = 1 - m_newest;
        Window &window = m_windows[m_newest];
        window.first = first;
        window.count = std::min(keyset.count() - first, kBatch);
        window.present.fill(false, window.count);
        // The engine returns the rows in an order of its own: slots are found by identity.
        m_slots.clear();
        QString list;
        for (int i = 0; i < window.count; ++i) {
            const qint64 id = keyset.at(first + i);
            m_slots.append({id, i});
            if (i > 0)
                list += QLatin1Char(',');
            list += QString::number(id);
        }
        std::sort(m_slots.begin(), m_slots.end());
        m_query.bindValue(0, list);
        exec(m_query);
        const int fields = m_columns.count();
        while (m_query.next()) {
            const qint64 id = m_query.value(m_idColumn).toLongLong();
            const auto slot = std::lower_bound(m_slots.cbegin(), m_slots.cend(), std::pair<qint64, int>(id, 0));
            if (slot == m_slots.cend() || slot->first != id)
                continue;
            QVariant *values = window.values.data() + slot->second * fields;
            for (int c = 0; c < fields; ++c)
                values[c] = fieldValue(m_query.value(m_columns.source(c)));
            window.present[slot->second] = true;
        }
        m_query.finish();
    }

    QSqlQuery m_query;
    Columns m_columns;
    int m_idColumn = 0;
    Window m_windows[2];
    int m_newest = 0;
    int m_lastPlace = 0;
    const QVariant *m_last = nullptr;   // the row asked for last: a field at a time is read from it
    QVector<std::pair<qint64, int>> m_slots;   // (identity, slot) of the batch being read, sorted
};

// The pending buffer of AddNew or Edit.
struct Buffer {
    enum Mode { None, Adding, Editing };
    Mode mode = None;
    qint64 id = 0;            // the row being edited
    Row values;
    QVector<bool> assigned;   // columns set since the buffer opened: only these are written
};

StoreError deletedRow()
{
    return StoreError(QStringLiteral("The current row has been deleted."));
}

} // namespace

struct Recordset::Impl {
    std::shared_ptr<Database> db;
    Query query;
    QString base;   // the base table's name, escaped for statements
    Statements statements;
    QSqlQuery keysetQuery;
    Keyset keyset;
    mutable RowReader reader;
    const Columns &columns;

    int pos = -1;
    bool movedBack = false;   // the last move's direction: the next batch is read that way
    bool currentDeleted = false;
    bool noMatch = false;
    Buffer buffer;

    Impl(std::shared_ptr<Database> database, Query q)
        : db(std::move(database)), query(std::move(q)),
          base(db->connection().driver()->escapeIdentifier(query.baseTable, QSqlDriver::TableName)),
          statements(db),
          keysetQuery(prepared(db->connection(),
                               QStringLiteral("SELECT %1.id").arg(base) + query.from + query.where + query.orderBy)),
          reader(db->connection(), query, base), columns(reader.columns())
    {
        load();
    }

    void load()
    {
        keyset.load(keysetQuery, query.values);
        reader.clear();
        pos = keyset.count() == 0 ? -1 : 0;
        movedBack = false;
        currentDeleted = false;
    }

    int count() const { return keyset.count(); }
    bool onRow() const { return !currentDeleted && pos >= 0 && pos < count(); }

    const QVariant *currentRow() const
    {
        if (currentDeleted)
            throw deletedRow();
        if (!onRow())
            throw noCurrentRecord();
        const QVariant *fields = reader.row(keyset, pos, movedBack);
        if (!fields)
            throw StoreError(QStringLiteral("The current row no longer exists or has left this record set."));
        return fields;
    }

    QVariant field(int position) const
    {
        if (buffer.mode != Buffer::None)
            return buffer.values.at(position);
        return currentRow()[position];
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

    void openBuffer(Buffer::Mode mode, Row values, qint64 id)
    {
        buffer = Buffer{mode, id, std::move(values), QVector<bool>(columns.count(), false)};
    }

    // Any move, find or requery drops an unwritten buffer.
    void moveTo(int position)
    {
        buffer = Buffer();
        currentDeleted = false;
        movedBack = position < pos;
        pos = position;
    }

    QString column(int position) const { return statements.escapedColumn(columns.name(position)); }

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
        const QString text = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(base)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(base, names.join(QStringLiteral(", ")),
                                                                  marks.join(QStringLiteral(", ")));
        statements.write(text, values);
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
        const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(base, sets.join(QStringLiteral(", ")));
        if (statements.write(text, values) == 0)
            throw StoreError(QStringLiteral("The row to update no longer exists in the database."));
        reader.forget(pos);
    }

    void deleteCurrent()
    {
        if (!onRow())
            throw currentDeleted ? deletedRow() : noCurrentRecord();
        buffer = Buffer();
        const qint64 id = keyset.at(pos);
        if (statements.write(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(base), {id}) == 0)
            throw StoreError(QStringLiteral("The row to delete no longer exists in the database."));
        keyset.remove(pos);
        reader.clear();
        // `pos` now names the row that followed: MoveNext goes there, MovePrevious before it.
        currentDeleted = true;
    }

    std::optional<int> findFirst(int position, const QVariant &value)
    {
        // Headers and selections share column names with their joined tables.
        const QString name = column(position);
        const QString qualified = columns.isBase(position) ? base + QLatin1Char('.') + name : name;
        QSqlQuery &q = statements.get(QStringLiteral("SELECT %1.id").arg(base) + query.from
                                      + QStringLiteral(" WHERE %1 = ?").arg(qualified));
        q.bindValue(0, value);
        exec(q);
        const std::optional<int> first = keyset.firstOf(q);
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
    return d->count() == 0 || d->pos < 0;
}

bool Recordset::EOF_() const
{
    return d->count() == 0 || d->pos >= d->count();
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
    d->moveTo(d->count() == 0 ? -1 : 0);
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
    d->openBuffer(Buffer::Adding, Row(d->columns.count(), fieldValue(QVariant())), 0);
}

void Recordset::Edit()
{
    const QVariant *fields = d->currentRow();
    d->openBuffer(Buffer::Editing, Row(fields, fields + d->columns.count()), d->keyset.at(d->pos));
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
    d->load();
}

const Query &Recordset::query() const
{
    return d->query;
}

} // namespace store
