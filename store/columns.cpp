/*
 * Keeps the visible columns numbered from 0 without gaps, beside their places in the full select
 * list, so that load() can drop hidden columns and the position() lookups still lead to the right
 * value.
 */
#include "columns.h"

#include "storeerror.h"
#include "tabledef.h"

#include <QSet>

namespace store {

void Columns::load(const QStringList &names, const QStringList &baseNames)
{
    QSet<QString> base;
    for (const QString &name : baseNames)
        base.insert(name.toLower());
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        if (isHiddenColumn(name))
            continue;
        const QString key = name.toLower();
        // With a hidden column at place 0 and visible ones at 1 and 2, this holds 1, 2: position 0
        // reads the result's place 1.
        m_sources << i;
        m_names << name;
        // A name repeated by a joined table is the base table's at its first place only.
        const bool firstPlace = !m_byName.contains(key);
        m_base << (firstPlace && base.contains(key));
        if (firstPlace) {
            m_byName.insert(key, int(m_names.size()) - 1);
            m_asNamed.insert(name, int(m_names.size()) - 1);
        }
    }
}

int Columns::position(int place) const
{
    if (place < 0 || place >= count())
        throw StoreError(QStringLiteral("Item not found in this collection: field %1.").arg(place));
    return place;
}

int Columns::position(const QString &column) const
{
    const auto named = m_asNamed.constFind(column);
    if (named != m_asNamed.constEnd())
        return named.value();
    // "Pupils.Name " becomes "name". A column whose own name holds a dot is found only by the
    // exact lookup above.
    const QString key = column.section(QLatin1Char('.'), -1).trimmed().toLower();
    const auto found = m_byName.constFind(key);
    if (found == m_byName.constEnd())
        throw StoreError(QStringLiteral("Item not found in this collection: %1.").arg(column));
    return found.value();
}

} // namespace store
