#include "recordset.h"

#include "columns.h"
#include "database.h"
#include "keyset.h"
#include "rowreader.h"
#include "sqlhelpers.h"
#include "statementcache.h"

#include <QSqlDriver>
#include <QVector>
#include <optional>

namespace store {

namespace {

using Row = QVector<QVariant>;

StoreError noCurrentRecord()
{
    return StoreError(QStringLiteral("No current record."));
}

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
    StatementCache statements;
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
