/*
 * Serves rows by their place in a keyset, reading them by identity in batches and handing out
 * pointers into its own storage. A request is answered from the last pointer, then from either
 * window, and only then by running the statement, which overwrites the older window. A returned
 * pointer therefore holds only until a later batch takes its window, and a changed row must be
 * forgotten, or everything cleared, before fresh values appear.
 */
#include "rowreader.h"

#include "dialect.h"
#include "keyset.h"
#include "sqlhelpers.h"

#include <QSqlRecord>
#include <algorithm>

namespace store {

RowReader::RowReader(const QSqlDatabase &connection, const Query &query, const QString &base)
{
    const QString identity = base + QStringLiteral(".id");
    // The identity goes last in the select list, so its index is the column count less one.
    m_query = prepared(connection, query.select + QStringLiteral(", ") + identity + query.from
                                       + QStringLiteral(" WHERE ") + sqliteDialect().identityInList.arg(identity));
    // Run once with no identities: the result names the statement's columns.
    m_query.bindValue(0, QString());
    exec(m_query);
    m_columns.load(m_query.record(), connection.record(query.baseTable));
    m_idColumn = m_query.record().count() - 1;
    m_query.finish();
    for (Window &window : m_windows)
        window.values.resize(kBatch * m_columns.count());
}

const QVariant *RowReader::row(const Keyset &keyset, int place, bool backward)
{
    if (m_last && m_lastPlace == place)
        return m_last;
    m_last = cached(place);
    if (!m_last) {
        // Going backward the batch ends at the place asked for: place 600 reads 345 to 600, while
        // place 100 starts at 0.
        read(keyset, backward ? std::max(0, place - kBatch + 1) : place);
        m_last = cached(place);
    }
    m_lastPlace = place;
    return m_last;
}

void RowReader::forget(int place)
{
    m_last = nullptr;
    for (Window &window : m_windows)
        if (window.holds(place))
            window.present[place - window.first] = false;
}

void RowReader::clear()
{
    m_last = nullptr;
    for (Window &window : m_windows)
        window.count = 0;
}

const QVariant *RowReader::cached(int place) const
{
    for (const Window &window : m_windows)
        if (window.holds(place) && window.present.at(place - window.first))
            return window.values.constData() + (place - window.first) * m_columns.count();
    return nullptr;
}

void RowReader::read(const Keyset &keyset, int first)
{
    m_newest = 1 - m_newest;
    Window &window = m_windows[m_newest];
    window.first = first;
    window.count = std::min(keyset.count() - first, kBatch);
    // The old values stay in place; clearing these flags hides them until a row of the new batch
    // fills its slot.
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
        // Slots start at 0, so (id, 0) sorts no later than the identity's entry and the search
        // lands on it.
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

} // namespace store
