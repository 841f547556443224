#include "recordset.h"

#include "database.h"
#include "dialect.h"
#include "seeker.h"
#include "window.h"

#include <QVector>
#include <deque>
#include <optional>

namespace store {

namespace {

using Row = QVector<QVariant>;

// A read after opening, a find or a jump to either end is small, so the row asked
// for shows at once; reads that carry on in one direction double up to the largest.
constexpr int kFirstWindow = 32;
constexpr int kLargestWindow = 1024;
// Windows held at most: the one in use and those next to it.
constexpr size_t kMaxWindows = 4;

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
    qint64 id = 0;            // the row being edited
    Row values;
    QVector<bool> assigned;   // columns set since the buffer opened: only these are written
};

} // namespace

struct Recordset::Impl {
    enum class At { Row, BeforeFirst, AfterLast, Deleted };
    // A row of the run: windows are numbered, so a place stays true when the run
    // grows or shrinks at either end.
    struct Pos {
        qint64 window = 0;
        int row = 0;
    };

    std::shared_ptr<Database> db;
    Query query;
    Seeker seeker;
    const Columns &columns;

    std::deque<Window> run;   // rows in the set's order, read around the current row; no window is empty
    qint64 firstWindow = 0;   // the number of run.front()
    bool atStart = false;     // the run begins with the set's first row
    bool atEnd = false;       // the run ends with the set's last row
    std::optional<qint64> firstPlace;   // the set's place of the run's first row
    int nextWindow = kFirstWindow;

    At at = At::BeforeFirst;
    Pos pos;                  // the current row, or the one deleted (At::Deleted)
    std::optional<qint64> count;
    bool noMatch = false;
    Buffer buffer;

    Impl(std::shared_ptr<Database> database, Query q)
        : db(std::move(database)), query(std::move(q)), seeker(*db, query), columns(seeker.columns())
    {
        load();
    }

    Window &window(Pos p) { return run[size_t(p.window - firstWindow)]; }
    qint64 lastWindow() const { return firstWindow + qint64(run.size()) - 1; }
    Pos lastRow() const { return {lastWindow(), run.back().rows() - 1}; }
    bool inSet(Pos p) { return window(p).state(p.row) != Window::RowState::Deleted; }
    Anchor anchor(Pos p) { return {window(p).key(p.row), window(p).id(p.row)}; }

    void startRun(Window first, bool start, bool end)
    {
        run.clear();
        firstWindow = 0;
        atStart = start;
        atEnd = end;
        firstPlace.reset();
        if (start)
            firstPlace = 0;
        nextWindow = kFirstWindow;
        if (first.rows() > 0)
            run.push_back(std::move(first));
    }

    void readFirstRows()
    {
        Window first = seeker.readForward(std::nullopt, kFirstWindow);
        const bool all = first.rows() < kFirstWindow;
        startRun(std::move(first), true, all);
    }

    void readLastRows()
    {
        Window last = seeker.readBackward(std::nullopt, kFirstWindow);
        const bool all = last.rows() < kFirstWindow;
        startRun(std::move(last), all, true);
    }

    void load()
    {
        buffer = Buffer();
        count.reset();
        readFirstRows();
        at = run.empty() ? At::BeforeFirst : At::Row;
        pos = {firstWindow, 0};
    }

    int grow()
    {
        nextWindow = std::min(nextWindow * 2, kLargestWindow);
        return nextWindow;
    }

    // Reads the rows after the run; false when there are none.
    bool readOn()
    {
        if (atEnd || run.empty())
            return false;
        const int limit = grow();
        Window next = seeker.readForward(anchor(lastRow()), limit);
        atEnd = next.rows() < limit;
        if (next.rows() == 0)
            return false;
        run.push_back(std::move(next));
        return true;
    }

    // Reads the rows before the run; false when there are none.
    bool readBack()
    {
        if (atStart || run.empty())
            return false;
        const int limit = grow();
        Window previous = seeker.readBackward(anchor({firstWindow, 0}), limit);
        atStart = previous.rows() < limit;
        if (atStart)
            firstPlace = 0;
        else if (firstPlace)
            firstPlace = std::max<qint64>(0, *firstPlace - previous.rows());
        if (previous.rows() == 0)
            return false;
        run.push_front(std::move(previous));
        --firstWindow;
        return true;
    }

    // The row of the set after `p`, reading on at the run's end; false past the last.
    bool forward(Pos &p)
    {
        Pos q = p;
        for (;;) {
            if (q.row + 1 < window(q).rows()) {
                ++q.row;
            } else if (q.window < lastWindow() || readOn()) {
                ++q.window;
                q.row = 0;
            } else {
                return false;
            }
            if (inSet(q)) {
                p = q;
                return true;
            }
        }
    }

    bool backward(Pos &p)
    {
        Pos q = p;
        for (;;) {
            if (q.row > 0) {
                --q.row;
            } else if (q.window > firstWindow || readBack()) {
                --q.window;
                q.row = window(q).rows() - 1;
            } else {
                return false;
            }
            if (inSet(q)) {
                p = q;
                return true;
            }
        }
    }

    // Drops the windows farthest from the current row, so memory stays flat.
    void trim()
    {
        while (run.size() > kMaxWindows) {
            qint64 current = pos.window;
            if (at == At::BeforeFirst)
                current = firstWindow;
            else if (at == At::AfterLast)
                current = lastWindow();
            if (current - firstWindow > lastWindow() - current) {
                if (firstPlace)
                    *firstPlace += run.front().rowsInSet();
                run.pop_front();
                ++firstWindow;
                atStart = false;
            } else {
                run.pop_back();
                atEnd = false;
            }
        }
    }

    void moveFirst()
    {
        if (!atStart || run.empty())
            readFirstRows();
        Pos p{firstWindow, 0};
        if (!run.empty() && (inSet(p) || forward(p))) {
            pos = p;
            at = At::Row;
        } else {
            at = At::BeforeFirst;
        }
    }

    void moveLast()
    {
        if (!atEnd || run.empty())
            readLastRows();
        Pos p = run.empty() ? Pos() : lastRow();
        if (!run.empty() && (inSet(p) || backward(p))) {
            pos = p;
            at = At::Row;
        } else {
            at = At::BeforeFirst;
        }
    }

    void moveNext()
    {
        switch (at) {
        case At::BeforeFirst:
            moveFirst();
            break;
        case At::AfterLast:
            break;
        case At::Row:
        case At::Deleted: {
            Pos p = pos;
            if (forward(p)) {
                pos = p;
                at = At::Row;
            } else {
                at = At::AfterLast;
            }
            break;
        }
        }
    }

    void movePrevious()
    {
        switch (at) {
        case At::AfterLast:
            moveLast();
            break;
        case At::BeforeFirst:
            break;
        case At::Row:
        case At::Deleted: {
            Pos p = pos;
            if (backward(p)) {
                pos = p;
                at = At::Row;
            } else {
                at = At::BeforeFirst;
            }
            break;
        }
        }
    }

    bool empty()
    {
        if (at == At::Row)
            return false;
        for (const Window &w : run)
            if (w.rowsInSet() > 0)
                return false;
        if (atStart && atEnd)
            return true;
        return seeker.readForward(std::nullopt, 1).rows() == 0;
    }

    bool hasFollowing()
    {
        Pos p = pos;
        return forward(p);
    }

    qint64 rowsInRun() const
    {
        qint64 rows = 0;
        for (const Window &w : run)
            rows += w.rowsInSet();
        return rows;
    }

    qint64 place()
    {
        if (!firstPlace)
            firstPlace = seeker.countBefore(anchor({firstWindow, 0}));
        qint64 place = *firstPlace;
        for (qint64 w = firstWindow; w < pos.window; ++w)
            place += run[size_t(w - firstWindow)].rowsInSet();
        return place + window(pos).rowsInSetBefore(pos.row);
    }

    std::optional<Pos> locate(qint64 id)
    {
        for (qint64 w = firstWindow; w <= lastWindow(); ++w) {
            const Window &rows = run[size_t(w - firstWindow)];
            for (int r = 0; r < rows.rows(); ++r)
                if (rows.id(r) == id && rows.state(r) != Window::RowState::Deleted)
                    return Pos{w, r};
        }
        return std::nullopt;
    }

    void findFirst(int position, const QVariant &value)
    {
        Window found = seeker.findFirst(position, value);
        noMatch = found.rows() == 0;
        buffer = Buffer();
        if (noMatch)
            return;
        // Found among the rows held: the run stays as it is.
        if (const std::optional<Pos> held = locate(found.id(0))) {
            pos = *held;
        } else {
            startRun(std::move(found), false, false);
            pos = {firstWindow, 0};
        }
        at = At::Row;
    }

    Pos current()
    {
        if (at == At::Deleted)
            throw deletedRow();
        if (at != At::Row)
            throw noCurrentRecord();
        if (window(pos).state(pos.row) == Window::RowState::Gone)
            throw StoreError(QStringLiteral("The current row no longer exists or has left this record set."));
        return pos;
    }

    QVariant field(int position)
    {
        if (buffer.mode != Buffer::None)
            return buffer.values.at(position);
        const Pos p = current();
        return textValue(window(p).value(p.row, position));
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

    void edit()
    {
        const Pos p = current();
        Row values;
        values.reserve(columns.count());
        for (int c = 0; c < columns.count(); ++c)
            values << textValue(window(p).value(p.row, c));
        openBuffer(Buffer::Editing, std::move(values), window(p).id(p.row));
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
        values << buffer.id;
        const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(base(), sets.join(QStringLiteral(", ")));
        if (write(text, values) == 0)
            throw StoreError(QStringLiteral("The row to update no longer exists in the database."));
        // The row keeps its place; its values are read again as stored.
        if (!seeker.reread(window(pos), pos.row))
            window(pos).setState(pos.row, Window::RowState::Gone);
    }

    void deleteCurrent()
    {
        if (at == At::Deleted)
            throw deletedRow();
        if (at != At::Row)
            throw noCurrentRecord();
        buffer = Buffer();
        if (write(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(base()), {window(pos).id(pos.row)}) == 0)
            throw StoreError(QStringLiteral("The row to delete no longer exists in the database."));
        // The row stays in the run, passed over: the moves go on from its place.
        window(pos).setState(pos.row, Window::RowState::Deleted);
        at = At::Deleted;
        if (count)
            --*count;
    }
};

Recordset::Recordset(std::shared_ptr<Database> db, Query query)
    : d(std::make_unique<Impl>(std::move(db), std::move(query)))
{
}

Recordset::~Recordset() = default;

int Recordset::RecordCount() const
{
    if (!d->count)
        d->count = d->atStart && d->atEnd ? d->rowsInRun() : d->seeker.count();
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
    return d->at == Impl::At::Row ? int(d->place()) : -1;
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
    return d->window(p).value(p.row, checked);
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
    d->openBuffer(Buffer::Adding, Row(d->columns.count(), textValue(QByteArrayView())), 0);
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
