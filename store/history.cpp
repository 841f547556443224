#include "history.h"

#include "database.h"
#include "roles.h"
#include "dialect.h"
#include "connection.h"
#include "schema.h"
#include "statement.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <map>

namespace store {

namespace {

const QString kChangeColumns = changeColumns().join(QLatin1String(", "));

Change changeAt(const Statement &row)
{
    Change change;
    change.id = row.integer(0);
    change.group = row.integer(1);
    change.when = row.text(2);
    change.who = row.text(3);
    change.table = row.text(4);
    change.key = row.text(5);
    change.rowId = row.integer(6);
    change.action = row.text(7);
    change.oldValues = row.text(8);
    change.newValues = row.text(9);
    return change;
}

// What a change did to one row, over all its history rows: as it was before the
// change and as the change left it (only the columns the change wrote).
struct RowEffect {
    QString table;
    QString key;
    qint64 rowId = 0;
    bool existedBefore = true;
    bool existsAfter = true;
    QVariantMap before;
    QVariantMap after;
};

void apply(RowEffect &effect, const Change &change)
{
    const QVariantMap oldValues = changedValues(change.oldValues);
    for (auto value = oldValues.cbegin(); value != oldValues.cend(); ++value) {
        if (!effect.before.contains(value.key()))
            effect.before.insert(value.key(), value.value());
    }
    if (change.action == QLatin1String("delete")) {
        effect.existsAfter = false;
        effect.after.clear();
        return;
    }
    effect.existsAfter = true;
    const QVariantMap newValues = changedValues(change.newValues);
    for (auto value = newValues.cbegin(); value != newValues.cend(); ++value)
        effect.after.insert(value.key(), value.value());
}

// Parents before their children, so a registration comes back before its courses.
int tableOrder(const QString &table)
{
    return int(requiredTables().indexOf(table));
}

// Whether the history row names one of the four tables, only columns the history
// records of it, and an action it writes. An undo writes where the row says, with
// the rights of whoever clicks it: a row put into the history by anything else
// (any program may write a file's) must not choose where.
bool namesOurs(const Change &change)
{
    const TableDef *table = tableNamed(change.table);
    static const QStringList actions{QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")};
    if (!table || !actions.contains(change.action))
        return false;
    const QStringList columns = table->columnNames();
    for (const QString &json : {change.oldValues, change.newValues}) {
        const QStringList written = changedValues(json).keys();
        for (const QString &column : written) {
            if (!columns.contains(column))
                return false;
        }
    }
    return true;
}

std::vector<RowEffect> effectsOf(Database &db, qint64 group, qint64 &lastId)
{
    std::map<std::pair<int, qint64>, RowEffect> effects;
    Statement rows = db.Read(QStringLiteral("SELECT %1 FROM change_log WHERE change_group = ? ORDER BY id")
                                 .arg(kChangeColumns),
                             {group});
    while (rows.next()) {
        const Change change = changeAt(rows);
        if (!namesOurs(change)) {
            throw StoreError(QCoreApplication::translate("store", "Change %1 cannot be undone: its history names a table or column"
                                            " that is not this program's.")
                                 .arg(group));
        }
        lastId = change.id;
        const auto place = std::make_pair(tableOrder(change.table), change.rowId);
        auto found = effects.find(place);
        if (found == effects.end()) {
            RowEffect effect;
            effect.table = change.table;
            effect.rowId = change.rowId;
            effect.existedBefore = change.action != QLatin1String("insert");
            found = effects.emplace(place, effect).first;
        }
        found->second.key = change.key;
        apply(found->second, change);
    }
    std::vector<RowEffect> list;
    for (auto &entry : effects)
        list.push_back(entry.second);
    return list;
}

// The row as stored now, column by column; empty when there is none.
QVariantMap currentRow(Database &db, const RowEffect &effect)
{
    Statement row = db.Read(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(db.dialect().quote(effect.table)),
                            {effect.rowId});
    QVariantMap current;
    if (row.next()) {
        for (int c = 0; c < row.columnCount(); ++c)
            current.insert(row.columnName(c), row.text(c));
    }
    return current;
}

bool stillAsLeft(Database &db, const RowEffect &effect)
{
    const QVariantMap current = currentRow(db, effect);
    if (!effect.existsAfter)
        return current.isEmpty();
    if (current.isEmpty())
        return false;
    for (auto value = effect.after.cbegin(); value != effect.after.cend(); ++value) {
        const QString now = current.value(value.key()).toString();
        if (value.value().isNull() != now.isNull() || value.value().toString() != now)
            return false;
    }
    return true;
}

// The columns whose values no two rows of the table share (none known of a table
// not ours).
QStringList uniqueColumns(const QString &table)
{
    const TableDef *definition = tableNamed(table);
    if (!definition)
        return {};
    if (!definition->uniqueTogether.isEmpty())
        return definition->uniqueTogether;
    return {definition->key};
}

// Whether putting the row's old values back would give it a number another row
// holds now (a student added since under the number of one deleted): the undo is
// refused as changed since, rather than failing on the unique key.
bool keyTaken(Database &db, const RowEffect &effect)
{
    const QStringList unique = uniqueColumns(effect.table);
    if (unique.isEmpty())
        return false;
    QStringList conditions{QStringLiteral("id <> ?")};
    QVariantList boundValues{effect.rowId};
    for (const QString &column : unique) {
        if (!effect.before.contains(column))
            return false;
        const QVariant value = effect.before.value(column);
        if (value.isNull())
            return false;
        conditions << QStringLiteral("%1 = ?").arg(db.dialect().quote(column));
        boundValues << value.toString();
    }
    Statement other = db.Read(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                  .arg(db.dialect().quote(effect.table), conditions.join(QLatin1String(" AND "))),
                              boundValues);
    return other.next();
}

// Who changed the row since, or took its number when `byKey`.
StoreError changedSince(Database &db, const RowEffect &effect, qint64 lastId, bool byKey = false)
{
    QString by;
    Statement later = db.Read(QStringLiteral("SELECT changed_by, changed_at, action FROM change_log"
                                             " WHERE table_name = ? AND %1 = ? AND id > ? ORDER BY id DESC LIMIT 1")
                                  .arg(byKey ? QStringLiteral("row_key") : QStringLiteral("row_id")),
                              {effect.table, byKey ? QVariant(effect.key) : QVariant(effect.rowId), lastId});
    if (later.next())
        by = QCoreApplication::translate("store", ", by %1 at %2 (%3)").arg(later.text(0), later.text(1), later.text(2));
    return StoreError(QCoreApplication::translate("store", "This change cannot be undone: %1 %2 was changed since%3.")
                          .arg(effect.table, effect.key, by),
                      QString(), StoreError::Kind::Conflict);
}

QVariant bound(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

void restoreRow(Database &db, const RowEffect &effect)
{
    QStringList columns{QStringLiteral("id")};
    QStringList marks{QStringLiteral("?")};
    QVariantList boundValues{effect.rowId};
    for (auto value = effect.before.cbegin(); value != effect.before.cend(); ++value) {
        columns << db.dialect().quote(value.key());
        marks << QStringLiteral("?");
        boundValues << bound(value.value());
    }
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(db.dialect().quote(effect.table), columns.join(QLatin1String(", ")),
                        marks.join(QLatin1String(", "))),
               boundValues);
}

void putBack(Database &db, const RowEffect &effect)
{
    QStringList settings;
    QVariantList boundValues;
    for (auto value = effect.before.cbegin(); value != effect.before.cend(); ++value) {
        settings << QStringLiteral("%1 = ?").arg(db.dialect().quote(value.key()));
        boundValues << bound(value.value());
    }
    if (settings.isEmpty())
        return;
    // An editor that read the row before the undo must see it changed.
    if (db.hasRowVersions())
        settings << QStringLiteral("%1 = %1 + 1").arg(rowVersionColumn());
    boundValues << effect.rowId;
    db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                   .arg(db.dialect().quote(effect.table), settings.join(QLatin1String(", "))),
               boundValues);
}

// A clerk undoes the changes of their own login only; the owner and a head anyone's.
void checkMayUndo(Database &db, qint64 group)
{
    const Access access = accessOf(db);
    if (mayActForOthers(access))
        return;
    Statement other = db.Read(QStringLiteral("SELECT changed_by FROM change_log WHERE change_group = ?"
                                             " AND changed_by <> session_user"),
                              {group});
    if (other.next())
        throw StoreError(QCoreApplication::translate("store", "Change %1 was saved by %2: only a head of the office (role school_head) may "
                                        "undo another login's change.")
                             .arg(group)
                             .arg(other.text(0)));
}

} // namespace

QStringList changeColumns()
{
    return {QStringLiteral("id"),         QStringLiteral("change_group"), QStringLiteral("changed_at"),
            QStringLiteral("changed_by"), QStringLiteral("table_name"),   QStringLiteral("row_key"),
            QStringLiteral("row_id"),     QStringLiteral("action"),       QStringLiteral("old_values"),
            QStringLiteral("new_values")};
}

QVariantMap changedValues(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
}

bool hasHistory(Database &db)
{
    return db.hasTable(QStringLiteral("change_log"));
}

QList<Change> readChanges(Database &db, const ChangeFilter &filter)
{
    QStringList conditions;
    QVariantList boundValues;
    if (!filter.table.isEmpty()) {
        conditions << QStringLiteral("table_name = ?");
        boundValues << filter.table;
    }
    if (!filter.key.isEmpty()) {
        conditions << QStringLiteral("row_key = ?");
        boundValues << filter.key;
    }
    if (!filter.since.isEmpty()) {
        conditions << QStringLiteral("changed_at >= ?");
        boundValues << filter.since;
    }
    QString statement = QStringLiteral("SELECT %1 FROM change_log").arg(kChangeColumns);
    if (!conditions.isEmpty())
        statement += QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND "));
    statement += QStringLiteral(" ORDER BY id DESC");
    if (filter.limit > 0) {
        statement += QStringLiteral(" LIMIT ?");
        boundValues << filter.limit;
    }
    QList<Change> changes;
    Statement rows = db.Read(statement, boundValues);
    while (rows.next())
        changes << changeAt(rows);
    return changes;
}

void undoChange(Database &db, qint64 group)
{
    checkMayUndo(db, group);
    Transaction transaction(db);
    qint64 lastId = 0;
    const std::vector<RowEffect> effects = effectsOf(db, group, lastId);
    if (effects.empty())
        throw StoreError(QCoreApplication::translate("store", "There is no change %1 in the history.").arg(group));
    for (const RowEffect &effect : effects) {
        if (!stillAsLeft(db, effect))
            throw changedSince(db, effect, lastId);
        if (effect.existedBefore && keyTaken(db, effect))
            throw changedSince(db, effect, lastId, true);
    }
    // Deleted rows come back parents first; rows updated get their old values
    // (a renumbered header carries its courses back); added rows go children first.
    for (const RowEffect &effect : effects) {
        if (effect.existedBefore && !effect.existsAfter)
            restoreRow(db, effect);
    }
    for (const RowEffect &effect : effects) {
        if (effect.existedBefore && effect.existsAfter)
            putBack(db, effect);
    }
    for (auto effect = effects.rbegin(); effect != effects.rend(); ++effect) {
        if (!effect->existedBefore && effect->existsAfter)
            db.Execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(db.dialect().quote(effect->table)),
                       {effect->rowId});
    }
    transaction.commit();
}

} // namespace store
