#include "upgrade.h"

#include "database.h"
#include "schema.h"
#include "versiontriggers.h"

namespace store {

namespace {

QStringList addRowVersions(Database &db)
{
    QStringList statements;
    for (const QString &table : requiredTables()) {
        if (!db.tableColumns(table).contains(rowVersionColumn(), Qt::CaseInsensitive))
            statements << addRowVersionStatement(db.dialect(), table);
    }
    return statements;
}

QStringList addHistory(Database &db)
{
    if (db.hasTable(QStringLiteral("change_log")))
        return {};
    return historyStatements(db.dialect());
}

} // namespace

const QList<UpgradeStep> &upgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {QStringLiteral("Added the row version that lets several clerks edit at once without overwriting"
                        " each other's changes"),
         addRowVersions},
        {QStringLiteral("Added the history of changes (school-db history, and History in the application's"
                        " Data menu); it starts with the next change"),
         addHistory},
        {QStringLiteral("Added the triggers that move the row version whatever program changes a row, so that"
                        " a clerk's save sees changes made outside the application too"),
         missingRowVersionTriggers},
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
