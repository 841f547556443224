/*
 * Keeps the ids a query yields in their order and finds which of another query's ids stands
 * earliest, through an id-to-place hash that load() and remove() discard.
 */
#include "keyset.h"

#include "sqlhelpers.h"

namespace store {

void Keyset::load(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    exec(query);
    m_ids.clear();
    while (query.next())
        m_ids.append(query.value(0).toLongLong());
    query.finish();
    m_places.reset();
}

void Keyset::remove(int place)
{
    m_ids.remove(place);
    // Later ids have each moved down one place, so the next firstOf() must rebuild the hash.
    m_places.reset();
}

std::optional<int> Keyset::firstOf(QSqlQuery &query) const
{
    const QHash<qint64, int> &places = placesById();
    std::optional<int> first;
    while (query.next()) {
        const auto found = places.constFind(query.value(0).toLongLong());
        // The query may yield ids in another order, so the smallest place wins: 7, 2, 5 gives 2.
        if (found != places.constEnd() && (!first || found.value() < *first))
            first = found.value();
    }
    return first;
}

const QHash<qint64, int> &Keyset::placesById() const
{
    if (!m_places) {
        m_places.emplace();
        m_places->reserve(count());
        for (int i = 0; i < count(); ++i)
            m_places->insert(m_ids.at(i), i);
    }
    return *m_places;
}

} // namespace store
