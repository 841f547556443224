#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace store {

// A record set's row identities in its order. Internal to the store.
class Keyset {
public:
    // Runs the forward-only identity statement with its bound values; throws StoreError.
    void load(QSqlQuery &query, const QVariantList &values);

    int count() const { return int(m_ids.size()); }
    qint64 at(int place) const { return m_ids.at(place); }
    void remove(int place);

    // The earliest place among the identities the query yields; ids outside the set are passed over.
    std::optional<int> firstOf(QSqlQuery &query) const;

private:
    const QHash<qint64, int> &placesById() const;

    QVector<qint64> m_ids;
    mutable std::optional<QHash<qint64, int>> m_places;   // built on the first find
};

} // namespace store
