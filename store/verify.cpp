/*
 * Examines a database and collects what is wrong in a report, going on after a failed check where
 * it can. verifyDatabase() runs the stages in turn: storage integrity, foreign keys, presence of
 * the tables, then row counts and orphans. Each stage has its own catch, so damage met by one does
 * not hide what the next would say. The last stage needs all four tables, so it is skipped when
 * the table check complains.
 */
#include "verify.h"

#include <QCoreApplication>

#include "database.h"
#include "dialect.h"
#include "schema.h"
#include "statement.h"

namespace store {

namespace {

// The integrity check stops after this many findings: enough to say what is wrong.
constexpr int kMaxIntegrityFindings = 100;

// One kind of orphan and the two queries that find it. Both must carry the same condition, or the
// total and the listed rows would disagree.
struct OrphanQuery {
    const char *kind;
    const char *count;
    const char *list;     // id and the two columns named below, of the first rows
    // Labels for columns 1 and 2 of `list`, in the order it selects them; column 0 is the id.
    const char *names[2];
};

// Selections and registrations kept when what they name has gone: a header deleted
// without its selections (an older file), a student or a course deleted.
const QList<OrphanQuery> &orphanQueries()
{
    // A null reference matches no row, so NOT EXISTS counts it as an orphan too. One selection can
    // appear under two kinds, when both its registration and its course are gone.
    static const QList<OrphanQuery> queries = {
        {QT_TRANSLATE_NOOP("store", "Selections of a missing registration"),
         "SELECT count(*) FROM select_son s"
         " WHERE NOT EXISTS (SELECT 1 FROM select_father f WHERE f.register_no = s.register_no)",
         "SELECT s.id, s.register_no, s.sub_no FROM select_son s"
         " WHERE NOT EXISTS (SELECT 1 FROM select_father f WHERE f.register_no = s.register_no)"
         " ORDER BY s.id LIMIT ?",
         {"register_no", "sub_no"}},
        {QT_TRANSLATE_NOOP("store", "Registrations of a missing student"),
         "SELECT count(*) FROM select_father f"
         " WHERE NOT EXISTS (SELECT 1 FROM student_data d WHERE d.student_no = f.student_no)",
         "SELECT f.id, f.register_no, f.student_no FROM select_father f"
         " WHERE NOT EXISTS (SELECT 1 FROM student_data d WHERE d.student_no = f.student_no)"
         " ORDER BY f.id LIMIT ?",
         {"register_no", "student_no"}},
        {QT_TRANSLATE_NOOP("store", "Selections of a missing course"),
         "SELECT count(*) FROM select_son s WHERE NOT EXISTS (SELECT 1 FROM course c WHERE c.sub_no = s.sub_no)",
         "SELECT s.id, s.register_no, s.sub_no FROM select_son s"
         " WHERE NOT EXISTS (SELECT 1 FROM course c WHERE c.sub_no = s.sub_no) ORDER BY s.id LIMIT ?",
         {"register_no", "sub_no"}},
    };
    return queries;
}

qint64 scalar(Database &db, const QString &statement)
{
    Statement read = db.Read(statement);
    return read.next() ? read.integer(0) : 0;
}

QString shown(const Statement &row, int column)
{
    // Tells a null reference apart from an empty text, which would show as nothing.
    return row.isNull(column) ? QCoreApplication::translate("store", "(none)") : row.text(column);
}

Orphans findOrphans(Database &db, const OrphanQuery &query)
{
    Orphans found;
    found.kind = QCoreApplication::translate("store", query.kind);
    found.count = scalar(db, QLatin1String(query.count));
    // The limit applies to the list and not to the count: with 250 orphans, count is 250 and
    // listed holds the first 100 by id.
    Statement rows = db.Read(QLatin1String(query.list), {VerifyReport::kMaxListed});
    while (rows.next())
        found.listed << QStringLiteral("id %1: %2 %3, %4 %5")
                            .arg(rows.text(0), QLatin1String(query.names[0]), shown(rows, 1),
                                 QLatin1String(query.names[1]), shown(rows, 2));
    return found;
}

// A server enforces its foreign key always, unless someone turned its triggers off
// (session_replication_role): the one foreign key is checked by a query.
QStringList serverForeignKeyProblems(Database &db)
{
    QStringList problems;
    // A null register_no refers to nothing and satisfies a foreign key, so it is left out here,
    // though findOrphans() counts it.
    Statement check = db.Read(QStringLiteral("SELECT s.id FROM select_son s WHERE s.register_no IS NOT NULL"
                                             " AND NOT EXISTS (SELECT 1 FROM select_father f"
                                             " WHERE f.register_no = s.register_no) ORDER BY s.id LIMIT ?"),
                              {VerifyReport::kMaxListed});
    while (check.next())
        problems << QCoreApplication::translate("store", "select_son id %1 refers to a missing select_father").arg(check.text(0));
    return problems;
}

QStringList foreignKeyProblems(Database &db)
{
    if (db.location().isServer())
        return serverForeignKeyProblems(db);
    QStringList problems;
    // SQLite answers with the child table, its rowid and the parent table, one row a violation.
    // The query sets no row limit, so the loop stops itself at kMaxListed.
    Statement check = db.Read(QStringLiteral("PRAGMA foreign_key_check"));
    while (check.next()) {
        problems << QCoreApplication::translate("store", "%1 id %2 refers to a missing %3").arg(check.text(0), check.text(1), check.text(2));
        if (problems.size() >= VerifyReport::kMaxListed)
            break;
    }
    return problems;
}

} // namespace

bool VerifyReport::hasOrphans() const
{
    for (const Orphans &kind : orphans)
        if (kind.count > 0)
            return true;
    return false;
}

QStringList integrityProblems(Database &db)
{
    QStringList problems;
    Statement check = db.Read(QStringLiteral("PRAGMA integrity_check(%1)").arg(kMaxIntegrityFindings));
    while (check.next())
        problems << check.text(0);
    // A sound file gives the single row "ok", which is no problem. The whole list is compared, so
    // real findings are kept.
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}

QList<TableCount> tableCounts(Database &db)
{
    QList<TableCount> counts;
    for (const QString &table : requiredTables())
        counts << TableCount{table, scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(db.dialect().quote(table)))};
    return counts;
}

VerifyReport verifyDatabase(const QString &path)
{
    Database::OpenOptions options;
    options.readOnly = true;
    // Left to a later step, so that a missing table becomes a finding and does not stop the
    // opening.
    options.checkTables = false;
    const std::shared_ptr<Database> db = Database::Open(path, options);
    VerifyReport report;
    // A file that is no database at all cannot be checked; damage met on the way is
    // a finding of the check that met it.
    try {
        if (db->location().isServer())
            report.integrityNotRun = QCoreApplication::translate("store",
                "not run here: the server checks its own storage as it reads it (its administrator can run "
                "pg_amcheck for a full check)");
        else
            report.integrity = integrityProblems(*db);
    } catch (const StoreError &error) {
        if (error.kind() == StoreError::Kind::NotADatabase)
            throw;
        report.integrity << error.description();
    }
    try {
        report.foreignKeys = foreignKeyProblems(*db);
    } catch (const StoreError &error) {
        report.foreignKeys << error.description();
    }
    try {
        // Only whether this throws matters: nothing it returns is kept.
        Database::OpenDatabase(path, false, true);
    } catch (const StoreError &error) {
        report.tables = error.description();
        // The remaining queries name the four tables and could not run. counts and orphans stay
        // empty, so hasOrphans() is false here although nothing was counted.
        return report;
    }
    try {
        report.counts = tableCounts(*db);
        for (const OrphanQuery &query : orphanQueries())
            report.orphans << findOrphans(*db, query);
    } catch (const StoreError &error) {
        // The counts and the kinds of orphan found before the failure stay in the report.
        report.integrity << error.description();
    }
    return report;
}

} // namespace store
