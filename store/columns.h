#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace store {

// The visible columns of a record set's statement (every column but the hidden
// row identities) and which of them belong to its base table. Internal to the store.
class Columns {
public:
    // `names` are the statement's select-list columns in order, `baseNames` the base table's columns.
    void load(const QStringList &names, const QStringList &baseNames);

    int count() const { return int(m_names.size()); }
    const QStringList &names() const { return m_names; }
    const QString &name(int position) const { return m_names.at(position); }
    bool isBase(int position) const { return m_base.at(position); }
    // The column's place in the statement's result.
    int source(int position) const { return m_sources.at(position); }

    // Checked positions; a name is unqualified and case-insensitive ("table.column"
    // is taken for its column part). Throw StoreError for a column not in the set.
    int position(int place) const;
    int position(const QString &column) const;

private:
    QStringList m_names;
    QVector<int> m_sources;
    QVector<bool> m_base;
    QHash<QString, int> m_byName;    // lower-case names
    QHash<QString, int> m_asNamed;   // names as the statement gives them: the common case, looked up as is
};

} // namespace store
