#pragma once

#include "query.h"
#include "rowstamp.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace store {

class Database;

// The navigable, updatable set of rows over one statement, with a current row.
// A field value is a QVariant: text, or null (QVariant::isNull()).
// Writes act on the row of the statement's base table that was read, identified
// by its hidden row identity, never by a natural key, and only while it is still as
// read: an Update or Delete of a row someone else changed or deleted since this set
// read it writes nothing and throws StoreError Kind::Conflict; the set then shows the
// row as stored (its values and version read again), or stands at its place as after
// a Delete when it is gone (CurrentDeleted()).
//
// The set reads its rows a window at a time by seeking from the rows it holds on
// the statement's ORDER BY column and the row identity, so opening, moving, a find
// and a requery cost the same at a million rows as at a thousand. Rows another
// connection adds or deletes show as the set reads on: a pass meets each row at
// most once and in order. A long pass asks for its next window while it uses the
// current one, so a server works on it meanwhile: that window's rows are as they
// were stored when it was asked for. RecordCount and AbsolutePosition are exact; each is
// asked of the engine (a count) the first time it is needed after opening or
// Requery, unless the set has read all its rows anyway: a count reads every row
// of a large joined set, so a test for rows is IsEmpty(), which reads one.
class Recordset {
public:
    Recordset(std::shared_ptr<Database> db, Query query);
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    int RecordCount() const;
    bool IsEmpty() const;           // no rows: RecordCount() == 0, without counting
    bool BOF() const;
    bool EOF_() const;
    bool NoMatch() const;
    int AbsolutePosition() const;   // 0-based place of the current row; -1 off the rows

    // A move, a find and Requery drop an unwritten AddNew/Edit buffer. MoveNext past
    // the last row sets EOF_ and MovePrevious before the first sets BOF; moving further
    // that way stays there.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Reading: the current row's value, or the pending buffer's while AddNew/Edit is open.
    QVariant Fields(int position) const;
    QVariant Fields(const QString &column) const;
    // The current row's stored value as the engine's UTF-8, without converting it: a
    // null view for NULL. Valid until the set moves or writes.
    QByteArrayView FieldUtf8(int position) const;
    // Writing: sets the column in the pending buffer (AddNew or Edit must be open).
    void SetField(int position, const QVariant &value);
    void SetField(const QString &column, const QVariant &value);
    int FieldCount() const;             // visible columns (the row identity is hidden)
    QStringList FieldNames() const;

    // Update writes only the columns set since AddNew/Edit; an edited row stays current,
    // keeps its place and shows its stored values; a new row joins the set's count at the
    // next Requery. A failed Update keeps the buffer, but for a Conflict, which drops it.
    // Delete leaves no current row until the next move: MoveNext goes to the row that
    // followed, MovePrevious to the one before.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    // The current row's identity and version as this set read them.
    RowStamp Stamp() const;
    // The current row was deleted, through this set or by someone else (found by a
    // refused write): there is no current row until the next move.
    bool CurrentDeleted() const;

    // First row, in the set's order, whose column equals value (bound, never spliced).
    void FindFirst(const QString &column, const QVariant &value);
    // Reads the set again from its first row.
    void Requery();

    const Query &query() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace store
