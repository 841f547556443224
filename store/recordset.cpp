#include "recordset.h"

#include "database.h"
#include "dialect.h"
#include "rowrun.h"
#include "rowstamp.h"
#include "seeker.h"
#include "window.h"

#include <QCoreApplication>
#include <QVector>
#include <optional>

namespace store {

namespace {

using Row = QVector<QVariant>;

StoreError noCurrentRecord()
{
    return StoreError(QStringLiteral("No current record."));
}

StoreError deletedRow()
{
    return StoreError(QStringLiteral("The current row has been deleted."));
}

// The pending buffer of AddNew or Edit.
struct Buffer {
    enum Mode { None, Adding, Editing };
    Mode mode = None;
    RowStamp row;             // the row being edited, as read
    Row values;
    QVector<bool> assigned;   // columns set since the buffer opened: only these are written
};

} // namespace

struct Recordset::Impl {
    enum class At { Row, BeforeFirst, AfterLast, Deleted };
    using Pos = RowRun::Pos;

    std::shared_ptr<Database> db;
    Query query;
    Seeker seeker;
    const Columns &columns;
    RowRun run;

    At at = At::BeforeFirst;
    Pos pos;                  // the current row, or the one deleted (At::Deleted)
    std::optional<qint64> count;
    bool noMatch = false;
    Buffer buffer;
    // Outlived by the undo steps a write leaves with the database: they act only while it lives.
    std::shared_ptr<char> alive = std::make_shared<char>();

    Impl(std::shared_ptr<Database> database, Query q)
        : db(std::move(database)), query(std::move(q)), seeker(*db, query), columns(seeker.columns()), run(seeker)
    {
        load();
    }

    Window &window() { return run.window(pos); }

    // Stands on `row`, or off the rows on the `otherwise` side.
    void standOn(const std::optional<Pos> &row, At otherwise)
    {
        if (row) {
            pos = *row;
            at = At::Row;
        } else {
            at = otherwise;
        }
    }

    void load()
    {
        buffer = Buffer();
        count.reset();
        run.readFirst();
        standOn(run.first(), At::BeforeFirst);
    }

    void moveFirst()
    {
        if (!run.atStart() || run.isEmpty())
            run.readFirst();
        standOn(run.first(), At::BeforeFirst);
    }

    void moveLast()
    {
        if (!run.atEnd() || run.isEmpty())
            run.readLast();
        standOn(run.last(), At::BeforeFirst);
    }

    void moveNext()
    {
        if (at == At::BeforeFirst) {
            moveFirst();
        } else if (at != At::AfterLast) {
            Pos p = pos;
            standOn(run.forward(p) ? std::optional<Pos>(p) : std::nullopt, At::AfterLast);
        }
    }

    void movePrevious()
    {
        if (at == At::AfterLast) {
            moveLast();
        } else if (at != At::BeforeFirst) {
            Pos p = pos;
            standOn(run.backward(p) ? std::optional<Pos>(p) : std::nullopt, At::BeforeFirst);
        }
    }

    // Memory stays flat: the windows far from where the set stands go.
    void trim()
    {
        if (at == At::BeforeFirst)
            run.trim(run.firstWindow());
        else if (at == At::AfterLast)
            run.trim(run.lastWindow());
        else
            run.trim(pos.window);
    }

    bool empty()
    {
        if (at == At::Row || run.rowsInSet() > 0)
            return false;
        if (run.atStart() && run.atEnd())
            return true;
        return seeker.readForward(std::nullopt, 1).rows() == 0;
    }

    bool hasFollowing()
    {
        Pos p = pos;
        return run.forward(p);
    }

    void findFirst(int position, const QVariant &value)
    {
        Window found = seeker.findFirst(position, value);
        noMatch = found.rows() == 0;
        buffer = Buffer();
        if (noMatch)
            return;
        // Found among the rows held: the run stays as it is.
        std::optional<Pos> held = run.locate(found.id(0));
        if (!held) {
            run.hold(std::move(found));
            held = run.first();
        }
        standOn(held, At::BeforeFirst);
    }

    Pos current()
    {
        if (at == At::Deleted)
            throw deletedRow();
        if (at != At::Row)
            throw noCurrentRecord();
        if (window().state(pos.row) == Window::RowState::Gone)
            throw StoreError(QCoreApplication::translate("store", "The current row no longer exists or has left this record set."));
        return pos;
    }

    QVariant field(int position)
    {
        if (buffer.mode != Buffer::None)
            return buffer.values.at(position);
        const Pos p = current();
        return textValue(run.window(p).value(p.row, position));
    }

    void setField(int position, const QVariant &value)
    {
        if (buffer.mode == Buffer::None)
            throw StoreError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
        if (!columns.isBase(position))
            throw StoreError(QCoreApplication::translate("store", "Field '%1' cannot be updated: it is not a column of %2.")
                                 .arg(columns.name(position), query.baseTable));
        buffer.values[position] = value;
        buffer.assigned[position] = true;
    }

    void openBuffer(Buffer::Mode mode, Row values, RowStamp row)
    {
        buffer = Buffer{mode, row, std::move(values), QVector<bool>(columns.count(), false)};
    }

    RowStamp stamp(Pos p) { return {run.window(p).id(p.row), run.window(p).version(p.row)}; }

    void edit()
    {
        const Pos p = current();
        Row values;
        values.reserve(columns.count());
        for (int c = 0; c < columns.count(); ++c)
            values << textValue(run.window(p).value(p.row, c));
        openBuffer(Buffer::Editing, std::move(values), stamp(p));
    }

    QString base() const { return db->dialect().quote(query.baseTable); }
    QString column(int position) const { return db->dialect().quote(columns.name(position)); }

    qint64 write(const QString &text, const QVariantList &values) { return db->Prepare(text).bindAll(values).execute(); }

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
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(base())
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(base(), names.join(QStringLiteral(", ")),
                                                                  marks.join(QStringLiteral(", ")));
        write(text, values);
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
        Window::Saved before = window().save(pos.row);
        try {
            updateAsRead(*db, query.baseTable, sets, values, buffer.row);
        } catch (const StoreError &error) {
            if (error.kind() == StoreError::Kind::Conflict) {
                // The buffer was made from a row that is no more: what is stored shows.
                buffer = Buffer();
                showStored();
            }
            throw;
        }
        putBackOnRollback(buffer.row.id, std::move(before));
        // The row keeps its place; its values and version are read again as stored.
        if (!seeker.reread(window(), pos.row))
            window().setState(pos.row, Window::RowState::Gone);
    }

    // Where the transaction of a write rolls back, the row shows again as it was read,
    // with the version it had: a later write of it is checked against what is stored.
    void putBackOnRollback(qint64 id, Window::Saved before)
    {
        db->onRollback([this, token = std::weak_ptr<char>(alive), id, before = std::move(before)] {
            if (token.expired())
                return;
            const std::optional<Pos> p = run.locateAny(id);
            if (!p)
                return;   // read again when the set comes back to it
            run.window(*p).restore(p->row, before);
            if (at == At::Deleted && p->window == pos.window && p->row == pos.row) {
                at = At::Row;
                if (count)
                    ++*count;
            }
        });
    }

    // Someone else changed or deleted the current row: it shows what is stored now,
    // or, when it is gone, the set stands at its place as after a Delete.
    void showStored()
    {
        if (seeker.reread(window(), pos.row))
            return;
        passOver();
    }

    void passOver()
    {
        window().setState(pos.row, Window::RowState::Deleted);
        at = At::Deleted;
        if (count)
            --*count;
    }

    void deleteCurrent()
    {
        if (at == At::Deleted)
            throw deletedRow();
        if (at != At::Row)
            throw noCurrentRecord();
        buffer = Buffer();
        Window::Saved before = window().save(pos.row);
        const qint64 id = window().id(pos.row);
        try {
            deleteAsRead(*db, query.baseTable, stamp(pos));
        } catch (const StoreError &error) {
            if (error.kind() == StoreError::Kind::Conflict)
                showStored();
            throw;
        }
        putBackOnRollback(id, std::move(before));
        // The row stays in the run, passed over: the moves go on from its place.
        passOver();
    }
};

Recordset::Recordset(std::shared_ptr<Database> db, Query query)
    : d(std::make_unique<Impl>(std::move(db), std::move(query)))
{
}

Recordset::~Recordset() = default;

// Database's member is made here, beside what it builds, so that the database's own
// file needs no record set and the store's includes run from the record set down.
std::shared_ptr<Recordset> Database::OpenRecordset(const Query &query)
{
    connection();
    return std::make_shared<Recordset>(shared_from_this(), query);
}

int Recordset::RecordCount() const
{
    if (!d->count)
        d->count = d->run.atStart() && d->run.atEnd() ? d->run.rowsInSet() : d->seeker.count();
    return int(*d->count);
}

bool Recordset::IsEmpty() const
{
    return d->count ? *d->count == 0 : d->empty();
}

bool Recordset::BOF() const
{
    return d->at == Impl::At::BeforeFirst || (d->at != Impl::At::Row && d->empty());
}

bool Recordset::EOF_() const
{
    if (d->at == Impl::At::AfterLast)
        return true;
    if (d->at == Impl::At::Row)
        return false;
    return d->empty() || (d->at == Impl::At::Deleted && !d->hasFollowing());
}

bool Recordset::NoMatch() const
{
    return d->noMatch;
}

int Recordset::AbsolutePosition() const
{
    return d->at == Impl::At::Row ? int(d->run.place(d->pos)) : -1;
}

void Recordset::MoveFirst()
{
    d->buffer = Buffer();
    d->moveFirst();
    d->trim();
}

void Recordset::MoveLast()
{
    d->buffer = Buffer();
    d->moveLast();
    d->trim();
}

void Recordset::MoveNext()
{
    d->buffer = Buffer();
    d->moveNext();
    d->trim();
}

void Recordset::MovePrevious()
{
    d->buffer = Buffer();
    d->movePrevious();
    d->trim();
}

QVariant Recordset::Fields(int position) const
{
    return d->field(d->columns.position(position));
}

QVariant Recordset::Fields(const QString &column) const
{
    return d->field(d->columns.position(column));
}

QByteArrayView Recordset::FieldUtf8(int position) const
{
    const int checked = d->columns.position(position);
    const Impl::Pos p = d->current();
    return d->run.window(p).value(p.row, checked);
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
    d->openBuffer(Buffer::Adding, Row(d->columns.count(), textValue(QByteArrayView())), {});
}

void Recordset::Edit()
{
    d->edit();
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

RowStamp Recordset::Stamp() const
{
    return d->stamp(d->current());
}

bool Recordset::CurrentDeleted() const
{
    return d->at == Impl::At::Deleted;
}

void Recordset::FindFirst(const QString &column, const QVariant &value)
{
    d->findFirst(d->columns.position(column), value);
    d->trim();
}

void Recordset::Requery()
{
    d->noMatch = false;
    d->load();
}

const Query &Recordset::query() const
{
    return d->query;
}

} // namespace store
