#include "upgrade.h"

#include "database.h"
#include "engine.h"
#include "schema.h"

namespace store {

namespace {

QStringList addRowVersions(Database &db)
{
    QStringList statements;
    for (const QString &table : requiredTables()) {
        if (!db.connection().tableColumns(table).contains(rowVersionColumn(), Qt::CaseInsensitive))
            statements << addRowVersionStatement(table);
    }
    return statements;
}

} // namespace

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {QStringLiteral("Added the row version that lets several clerks edit at once without overwriting"
                        " each other's changes"),
         addRowVersions},
    };
    return steps;
}

QStringList upgrade(Database &db)
{
    QStringList applied;
    {
        Transaction transaction(db);
        for (const UpgradeStep &step : upgradeSteps()) {
            const QStringList statements = step.statements(db);
            if (statements.isEmpty())
                continue;
            for (const QString &statement : statements)
                db.Execute(statement);
            applied << step.description;
        }
        transaction.commit();
    }
    db.m_rowVersions.reset();
    return applied;
}

} // namespace store
