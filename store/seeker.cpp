/*
 * Turns a query into prepared statements that read a window of rows next to an anchor, a key and
 * an identity. Null keys come first in the order, and since SQL comparisons with null are not
 * true, the null and the keyed parts have statements of their own, which the two read methods join
 * when one part runs out. Statements are prepared on first use and again once stale. Values are
 * bound in a fixed order: the query's own, the anchor, the limit. One forward read may be started
 * ahead; it occupies the statement for forward reads, so binding that again gives it up.
 */
#include "seeker.h"

#include "database.h"
#include "dialect.h"
#include "engine.h"
#include "schema.h"

namespace store {

Seeker::Seeker(Database &db, const Query &query) : m_db(db), m_query(query)
{
    const Dialect &dialect = db.dialect();
    m_id = dialect.quote(query.baseTable) + QLatin1String(".id");
    m_from = u' ' + query.from.toSql();
    m_keyIsId = query.orderBy.isEmpty();
    m_key = dialect.orderKey(m_keyIsId ? m_id : query.orderBy.expression());
    m_select = query.select.toSql() + QLatin1String(", ") + m_id + QLatin1String(", ") + m_key;
    if (db.hasRowVersions())
        m_select += QLatin1String(", ") + dialect.quote(query.baseTable) + QLatin1Char('.') + rowVersionColumn();

    // The row statement names the set's columns; the identity, the key and the version follow them.
    Statement &byId = statement(ById);
    QStringList names;
    const int versioned = db.hasRowVersions() ? 1 : 0;
    // With five columns of the set and a version there are eight in all: the identity at 5, the
    // key at 6, the version at 7.
    m_rowTail.idColumn = byId.columnCount() - 2 - versioned;
    m_rowTail.versionColumn = versioned ? m_rowTail.idColumn + 2 : -1;
    for (int c = 0; c < m_rowTail.idColumn; ++c)
        names << byId.columnName(c);
    m_columns.load(names, db.connection().tableColumns(query.baseTable));
    // A required unique key orders the rows by itself: the identity added to the ORDER BY
    // would make an engine that keeps the key's index apart from the identity sort every window.
    const QString &orderTable = query.orderBy.table;
    // A joined table's key could repeat over several base rows, and a nullable one could be null
    // in many, so neither qualifies.
    m_keyAlone = !m_keyIsId && (orderTable.isEmpty() || orderTable == query.baseTable)
        && db.connection().uniqueAndRequired(query.baseTable, query.orderBy.column);
}

QString Seeker::condition(const QString &extra) const
{
    const QString where = m_query.where.andAlso(extra).toSql();
    return where.isEmpty() ? where : u' ' + where;
}

QString Seeker::rows(const QString &extra, bool descending, bool limited) const
{
    const Dialect &dialect = m_db.dialect();
    QString text = m_select + m_from + condition(extra);
    text += QLatin1String(" ORDER BY ") + dialect.orderTerm(m_key, descending);
    if (!m_keyAlone)
        text += QLatin1String(", ") + dialect.orderTerm(m_id, descending);
    if (limited)
        text += QLatin1String(" LIMIT ?");
    return text;
}

// The parameters after the statement's own values: the anchor's key twice and its
// identity, or its identity alone; then the limit.
QString Seeker::text(Kind kind) const
{
    const QString &k = m_key;
    const QString &id = m_id;
    switch (kind) {
    case FirstNulls:
        return rows(k + QLatin1String(" IS NULL"), false, true);
    case FirstKeys:
        return rows(k + QLatin1String(" IS NOT NULL"), false, true);
    case After:
        // The first comparison bounds the range an index can seek to, and the second settles ties:
        // after ('B', 7), the rows ('B', 9) and ('C', 1) pass while ('B', 5) does not.
        return rows(QStringLiteral("%1 >= ? AND (%1 > ? OR %2 > ?)").arg(k, id), false, true);
    case AfterNull:
        return rows(QStringLiteral("%1 IS NULL AND %2 > ?").arg(k, id), false, true);
    case Before:
        return rows(QStringLiteral("%1 <= ? AND (%1 < ? OR %2 < ?)").arg(k, id), true, true);
    case BeforeNull:
        return rows(QStringLiteral("%1 IS NULL AND %2 < ?").arg(k, id), true, true);
    case LastKeys:
        return rows(k + QLatin1String(" IS NOT NULL"), true, true);
    case LastNulls:
        return rows(k + QLatin1String(" IS NULL"), true, true);
    case ById:
        return m_select + m_from + condition(id + QLatin1String(" = ?"));
    case Count:
        return QLatin1String("SELECT count(*)") + m_from + condition(QString());
    // Null keys sort first, so they all count: with keys null, null, A and B there are three rows
    // before B.
    case CountBefore:
        return QLatin1String("SELECT count(*)") + m_from
            + condition(QStringLiteral("(%1 IS NULL OR %1 < ? OR (%1 = ? AND %2 < ?))").arg(k, id));
    case CountBeforeNull:
        return QLatin1String("SELECT count(*)") + m_from
            + condition(QStringLiteral("%1 IS NULL AND %2 < ?").arg(k, id));
    case KindCount:
        break;
    }
    return QString();
}

// Only builds texts; nothing is prepared. The counts and the finds by column are left out.
QStringList Seeker::readingStatements() const
{
    QStringList texts;
    for (Kind kind : {FirstNulls, FirstKeys, After, AfterNull, Before, BeforeNull, LastKeys, LastNulls, ById})
        texts << text(kind);
    return texts;
}

Statement &Seeker::statement(Kind kind)
{
    // A lost connection is opened again first; what was prepared on it is prepared anew.
    m_db.connection();
    std::optional<Statement> &slot = m_statements[size_t(kind)];
    if (!slot || slot->stale()) {
        // The run ahead was started on the statement being replaced, so its rows can no longer be
        // collected.
        if (kind == After)
            m_ahead.reset();
        slot.emplace(m_db.Prepare(text(kind)));
    }
    return *slot;
}

// Binds the statement's own values, then the anchor's key twice (withKey) and its identity.
engine::Statement &Seeker::bound(Statement &statement, const std::optional<Anchor> &anchor, bool withKey)
{
    engine::Statement &prepared = statement.prepared();
    int index = 0;
    for (const QVariant &value : m_query.where.values)
        bindValue(prepared, index++, value);
    if (anchor) {
        if (withKey) {
            for (int twice = 0; twice < 2; ++twice) {
                if (m_keyIsId)
                    prepared.bindInteger(index++, anchor->id);
                else
                    prepared.bindText(index++, anchor->key);
            }
        }
        prepared.bindInteger(index++, anchor->id);
    }
    return prepared;
}

Window Seeker::newWindow(int limit) const
{
    Window window(m_columns.count());
    window.reserve(limit, limit * m_bytesPerRow);
    return window;
}

int Seeker::fill(Kind kind, const std::optional<Anchor> &anchor, bool withKey, int limit, Window &window)
{
    Statement &s = statement(kind);
    if (kind == After)
        m_ahead.reset();   // binding ends the run started ahead
    engine::Statement &prepared = bound(s, anchor, withKey);
    // The limit is the last parameter: after two values of the query's own, the key twice and the
    // identity, it is at index 5.
    prepared.bindInteger(prepared.parameterCount() - 1, limit);
    prepared.expectAtMost(limit);
    return collect(prepared, limit, window);
}

int Seeker::collect(engine::Statement &prepared, int limit, Window &window)
{
    int read = 0;
    // The count is this call's own, since the window may already hold rows of the other part. The
    // limit is tested first, so no row past it is fetched.
    while (read < limit && prepared.next()) {
        window.append(prepared, m_columns, m_rowTail);
        ++read;
    }
    prepared.reset();
    // The average sizes the next window's buffer: 3200 bytes in 32 rows give 116 a row.
    if (window.rows() > 0)
        m_bytesPerRow = std::max<qsizetype>(16, window.bytes() / window.rows() + 16);
    return read;
}

void Seeker::readForwardAhead(const Anchor &from, int limit)
{
    // Rows read ahead inside a transaction could be ones it then rolls back.
    if (from.key.isNull() || m_db.inTransaction())
        return;
    Statement &s = statement(After);
    m_ahead.reset();
    engine::Statement &prepared = bound(s, from, true);
    prepared.bindInteger(prepared.parameterCount() - 1, limit);
    prepared.expectAtMost(limit);
    // The key is copied because the window it came from may be gone when the rows are collected.
    // If the send reports false nothing is recorded, and the next read runs the statement itself.
    if (prepared.send())
        m_ahead = Ahead{from.key.toByteArray(), from.id, limit};
}

Window Seeker::readForward(const std::optional<Anchor> &from, int limit)
{
    Window window = newWindow(limit);
    if (from && !from->key.isNull()) {
        // Fetched before the check below, since preparing it anew discards the run ahead.
        Statement &s = statement(After);
        if (m_ahead && m_ahead->id == from->id && m_ahead->limit == limit && m_ahead->key == from->key) {
            // A run ahead is used once, and only for the same key, identity and limit; otherwise
            // fill() binds afresh.
            m_ahead.reset();
            collect(s.prepared(), limit, window);
        } else {
            fill(After, from, true, limit, window);
        }
        return window;
    }
    // With the identity as the key there is no null part to read.
    if (!m_keyIsId)
        fill(from ? AfterNull : FirstNulls, from, false, limit, window);
    // The null part may run short: 5 rows of 32 leave 27 to take from the start of the keyed part,
    // which needs no anchor.
    if (window.rows() < limit)
        fill(FirstKeys, std::nullopt, false, limit - window.rows(), window);
    return window;
}

Window Seeker::readBackward(const std::optional<Anchor> &from, int limit)
{
    Window window = newWindow(limit);
    if (from && from->key.isNull()) {
        fill(BeforeNull, from, false, limit, window);
    } else {
        if (from)
            fill(Before, from, true, limit, window);
        else
            fill(LastKeys, std::nullopt, false, limit, window);
        // Before the first key come the nulls, read from their end to fill up the window.
        if (window.rows() < limit && !m_keyIsId)
            fill(LastNulls, std::nullopt, false, limit - window.rows(), window);
    }
    // Both parts were read from the anchor outward, so one reversal puts the whole window in the
    // set's order.
    window.reverse();
    return window;
}

// Returns a window of one row, the first in the set's order whose column equals the value, or an
// empty window. One statement per column position is kept for later finds.
Window Seeker::findFirst(int position, const QVariant &value)
{
    m_db.connection();
    auto found = m_finds.find(position);
    if (found != m_finds.end() && found->second.stale()) {
        m_finds.erase(found);
        found = m_finds.end();
    }
    if (found == m_finds.end()) {
        // Headers and selections share column names with their joined tables.
        const Dialect &dialect = m_db.dialect();
        const QString name = dialect.quote(m_columns.name(position));
        const QString qualified =
            m_columns.isBase(position) ? dialect.quote(m_query.baseTable) + QLatin1Char('.') + name : name;
        found = m_finds.emplace(position, m_db.Prepare(rows(qualified + QLatin1String(" = ?"), false, true))).first;
    }
    engine::Statement &prepared = bound(found->second, std::nullopt, false);
    bindValue(prepared, int(m_query.where.values.size()), value);
    prepared.bindInteger(int(m_query.where.values.size()) + 1, 1);
    prepared.expectAtMost(1);
    Window window = newWindow(1);
    if (prepared.next())
        window.append(prepared, m_columns, m_rowTail);
    prepared.reset();
    return window;
}

// False means that no row of the query has this identity any more, through deletion or its
// conditions; the window then keeps its old values.
bool Seeker::reread(Window &window, int row)
{
    engine::Statement &prepared = bound(statement(ById), Anchor{QByteArrayView(), window.id(row)}, false);
    prepared.expectAtMost(1);   // an identity names one row
    const bool found = prepared.next();
    if (found)
        window.replaceValues(row, prepared, m_columns, m_rowTail);
    prepared.reset();
    return found;
}

qint64 Seeker::single(Statement &statement)
{
    engine::Statement &prepared = statement.prepared();
    prepared.expectAtMost(1);
    const qint64 value = prepared.next() ? prepared.integer(0) : 0;
    prepared.reset();
    return value;
}

qint64 Seeker::count()
{
    Statement &s = statement(Count);
    bound(s, std::nullopt, false);
    return single(s);
}

qint64 Seeker::countBefore(const Anchor &anchor)
{
    // With the identity as the key, the anchor's identity is bound in the key's place, so a null
    // key does not matter.
    const bool nullKey = anchor.key.isNull() && !m_keyIsId;
    Statement &s = statement(nullKey ? CountBeforeNull : CountBefore);
    bound(s, anchor, !nullKey);
    return single(s);
}

} // namespace store
