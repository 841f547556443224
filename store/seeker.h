#pragma once

#include "columns.h"
#include "query.h"
#include "statement.h"
#include "window.h"

#include <QByteArrayView>
#include <array>
#include <map>
#include <optional>

namespace store {

class Database;

// A place in a record set's order: a row's order key as read (a null view for
// NULL) and its identity, which breaks ties between equal keys.
struct Anchor {
    QByteArrayView key;
    qint64 id = 0;
};

// The statements of one record set, each prepared once: its rows are read a window
// at a time by seeking on the order key and the row identity from a row it holds,
// so a read costs the same wherever it starts and however many rows there are. The
// set's order is the statement's ORDER BY column (bytes of UTF-8, nulls first), then
// the base table's identity, which names a row of the set once: the statements'
// joins reach unique keys. Internal to the store.
class Seeker {
public:
    // Throws StoreError.
    Seeker(Database &db, const Query &query);

    const Columns &columns() const { return m_columns; }

    // Up to `limit` rows after `from` (none: from the set's start), in the set's order.
    Window readForward(const std::optional<Anchor> &from, int limit);
    // Asks the engine now for what readForward(from, limit) will read, where it can work
    // on it while the caller goes on (a server): a pass under way then waits less for
    // each window. Dropped by any other read of the same kind.
    void readForwardAhead(const Anchor &from, int limit);
    // Up to `limit` rows before `from` (none: from the set's end), in the set's order.
    Window readBackward(const std::optional<Anchor> &from, int limit);
    // The first row, in the set's order, whose column `position` equals `value`; an
    // empty window when there is none.
    Window findFirst(int position, const QVariant &value);
    // Reads a row of `window` again by its identity, with its version; false when it
    // is no longer in the set.
    bool reread(Window &window, int row);
    // The rows in the set, and those before `anchor`.
    qint64 count();
    qint64 countBefore(const Anchor &anchor);

    // The statements that read windows and rows, for checking the engine's plans.
    QStringList readingStatements() const;

private:
    enum Kind {
        FirstNulls, FirstKeys, After, AfterNull,
        Before, BeforeNull, LastKeys, LastNulls,
        ById, Count, CountBefore, CountBeforeNull,
        KindCount
    };

    QString text(Kind kind) const;
    QString rows(const QString &condition, bool descending, bool limited) const;
    QString condition(const QString &extra) const;
    Statement &statement(Kind kind);
    engine::Statement &bound(Statement &statement, const std::optional<Anchor> &anchor, bool withKey);
    int fill(Kind kind, const std::optional<Anchor> &anchor, bool withKey, int limit, Window &window);
    int collect(engine::Statement &prepared, int limit, Window &window);
    Window newWindow(int limit) const;
    qint64 single(Statement &statement);

    Database &m_db;
    Query m_query;
    QString m_id;        // the base table's identity, qualified
    QString m_key;       // the order key as compared
    bool m_keyIsId = false;
    bool m_keyAlone = false;   // the key is a required unique one: the identity breaks no ties
    QString m_select;    // the row statements' select list: the statement's, then identity, key, version
    QString m_from;      // " FROM " and the statement's tables
    Columns m_columns;
    Window::Tail m_rowTail;
    qsizetype m_bytesPerRow = 256;
    std::array<std::optional<Statement>, KindCount> m_statements;
    std::map<int, Statement> m_finds;   // by column position
    // The forward read the After statement was started for ahead of its need.
    struct Ahead {
        QByteArray key;
        qint64 id = 0;
        int limit = 0;
    };
    std::optional<Ahead> m_ahead;
};

} // namespace store
