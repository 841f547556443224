#include "commandline.h"

#include "backup.h"
#include "database.h"
#include "history.h"
#include "location.h"
#include "databasefile.h"
#include "demodata.h"
#include "exchangecommands.h"
#include "fonts.h"
#include "progressline.h"
#include "reportoutput.h"
#include "roles.h"
#include "upgrade.h"
#include "schema.h"
#include "terminaltext.h"
#include "verify.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

namespace schooldb {

namespace {

int countValue(const Invocation &invocation, const QString &name, int fallback)
{
    if (!invocation.values.contains(name))
        return fallback;
    bool ok = false;
    const int value = invocation.values.value(name).toInt(&ok);
    if (!ok || value < 0)
        throw UsageError("--" + name + " needs a whole number of 0 or more, not \"" + invocation.values.value(name) + "\"");
    return value;
}

std::uint32_t seedValue(const Invocation &invocation, std::uint32_t fallback)
{
    if (!invocation.values.contains("seed"))
        return fallback;
    bool ok = false;
    const uint value = invocation.values.value("seed").toUInt(&ok);
    if (!ok)
        throw UsageError("--seed needs a whole number of 0 to 4294967295, not \"" + invocation.values.value("seed") + "\"");
    return value;
}

int init(const Invocation &invocation)
{
    const bool force = invocation.flags.contains("force");
    const store::Location where = store::Location::parse(invocation.file);
    if (where.isServer()) {
        const QString shown = where.addressName();
        // The roles first: an owner that may not make them is told so before any table is made.
        store::Database::OpenOptions options;
        options.checkTables = false;
        const std::shared_ptr<store::Database> db = store::Database::Open(invocation.file, options);
        store::createRoles(*db);
        if (!demo::createServerSchema(invocation.file, force)) {
            printError("school-db: the database " + shown
                       + " already holds this application's tables; add --force to replace them and their rows");
            return usageExit;
        }
        store::grantRoleRights(*db);
        printOut("Created the tables in " + shown);
        return 0;
    }
    if (!demo::createDatabaseFile(invocation.file, force)) {
        printError("school-db: " + invocation.file + " already exists; add --force to replace it");
        return usageExit;
    }
    printOut("Created " + invocation.file);
    return 0;
}

demo::DemoOptions demoOptions(const Invocation &invocation)
{
    const demo::DemoOptions defaults;
    demo::DemoOptions options;
    options.students = countValue(invocation, "students", defaults.students);
    options.courses = countValue(invocation, "courses", defaults.courses);
    options.registrations = countValue(invocation, "registrations", defaults.registrations);
    options.seed = seedValue(invocation, defaults.seed);
    const QString problem = demo::demoOptionsProblem(options);
    if (!problem.isEmpty())
        throw UsageError(problem);
    return options;
}

int demo(const Invocation &invocation)
{
    const demo::DemoOptions options = demoOptions(invocation);
    ProgressLine progress;
    const auto fill = [&](store::Database &db) { demo::fillDemo(db, options, std::ref(progress)); };
    // A new file is built aside and moved in when full, in the place of an existing
    // one with --force; an existing one (made by init), and a server's database, is
    // filled in place, in one transaction. Either way the made-up rows stay out of
    // the history.
    const store::Location where = store::Location::parse(invocation.file);
    const bool onServer = where.isServer();
    const bool force = invocation.flags.contains("force");
    if (onServer || !demo::createDatabaseFile(invocation.file, force, fill)) {
        store::Database::OpenOptions options;
        options.history = false;
        try {
            fill(*store::Database::Open(invocation.file, options));
        } catch (const store::StoreError &error) {
            const bool refusal = error.kind() == store::StoreError::Kind::NotADatabase
                                 || error.kind() == store::StoreError::Kind::Other;
            if (onServer || !refusal || !QFileInfo(invocation.file).isFile())
                throw;
            // An existing file the demo may not fill: one holding rows, or no database.
            printError("school-db: " + storeErrorText(error, invocation.file));
            printAlreadyExists(invocation.file);
            return failureExit;
        }
    }
    printOut(QString("Filled %1: %2 students, %3 courses, %4 registrations")
                 .arg(where.addressName())
                 .arg(options.students)
                 .arg(options.courses)
                 .arg(options.registrations));
    return 0;
}

// The report with its fields, separated by tabs, escaped for the terminal; a PDF's
// progress told on a terminal only, so a log keeps the output it had. Its errors
// are kept in `errors`, to be told once the progress line has ended.
int runReport(const Invocation &invocation, const QStringList &args, QString &errors)
{
    TerminalLines outLines(stdout, QStringLiteral("\t"));
    QTextStream out(&outLines);
    QTextStream err(&errors);
    const QString pdf = invocation.values.value("pdf");
    ProgressLine progress({QStringLiteral("pages"), 0, true});
    return report::runReportCommand(args, out, err, [&](int done, int total) {
        progress(pdf + u':', done, total);
        return true;
    });
}

int report(const Invocation &invocation)
{
    const bool pdf = invocation.values.contains("pdf");
    if (pdf == invocation.flags.contains("text"))
        throw UsageError("report needs exactly one of --pdf OUT.pdf and --text");
    if (pdf && refusedWithoutForce(invocation, invocation.values.value("pdf")))
        return usageExit;
    gui::installFontSubstitutes();
    // Opened once here so that a database that cannot be used (a server that asks
    // for a password) is refused as by every other command.
    store::Database::OpenDatabase(invocation.file, false, true)->Close();
    QStringList args{invocation.file};
    args << (pdf ? QStringList{"--pdf", invocation.values.value("pdf")} : QStringList{"--text"});
    QString errors;
    const int code = runReport(invocation, args, errors);
    if (!errors.isEmpty()) {
        // The lines of the report's errors are separated by line breaks.
        TerminalLines errLines(stderr, QString());
        QTextStream(&errLines) << errors;
    }
    if (code == 0 && pdf)
        printOut("Wrote " + invocation.values.value("pdf"));
    return code;
}

int upgrade(const Invocation &invocation)
{
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(invocation.file);
    const QStringList applied = store::upgrade(*db);
    // The roles of a later version, and their rights on what the upgrade made.
    if (store::Location::parse(invocation.file).isServer()) {
        store::createRoles(*db);
        store::grantRoleRights(*db);
    }
    if (applied.isEmpty())
        printOut(invocation.file + " is up to date: nothing to do");
    for (const QString &step : applied)
        printOut("Upgraded " + invocation.file + ": " + step);
    return 0;
}

// verify's exit code when the file is sound but rows refer to rows that are gone.
constexpr int orphansExit = 3;

void printCounts(const QList<store::TableCount> &counts)
{
    for (const store::TableCount &count : counts)
        printOut(QString("  %1 %2 rows").arg(count.table.leftJustified(14)).arg(count.rows, 9));
}

int backup(const Invocation &invocation)
{
    const QString &target = invocation.operands.at(1);
    if (refusedWithoutForce(invocation, target))
        return usageExit;
    store::backupDatabase(invocation.file, target);
    printOut("Backed up " + store::Location::parse(invocation.file).addressName() + " to " + target);
    return 0;
}

int restore(const Invocation &invocation)
{
    const QString &target = invocation.operands.at(1);
    const store::RestoreResult result = store::restoreDatabase(invocation.file, target);
    const store::Location restored = store::Location::parse(target);
    if (restored.isServer()) {
        // An archive's rows are known once restored: they are counted in the database.
        printOut("Checked " + invocation.file + ": a whole archive holding the four tables and their columns");
        printOut("Restored " + restored.addressName() + " from " + invocation.file + "; it holds:");
        printCounts(result.counts);
        printOut("What it held before is kept as " + result.keptAs);
        return 0;
    }
    printOut("Checked " + invocation.file + ": sound, with the four tables and their columns:");
    printCounts(result.counts);
    printOut("Restored " + target + " from " + invocation.file
             + (result.keptAs.isEmpty() ? QString() : "; the replaced file is kept as " + result.keptAs));
    return 0;
}

void printFindings(const QString &title, const QStringList &findings)
{
    printOut(title + ": " + (findings.isEmpty() ? QString("ok") : QString::number(findings.size()) + " found"));
    for (const QString &finding : findings)
        printOut("  " + terminalSafe(finding));
}

int verify(const Invocation &invocation)
{
    const store::VerifyReport report = store::verifyDatabase(invocation.file);
    if (report.integrityNotRun.isEmpty())
        printFindings("Integrity check", report.integrity);
    else
        printOut("Integrity check: " + report.integrityNotRun);
    printFindings("Foreign key check", report.foreignKeys);
    printOut("Tables: " + (report.tables.isEmpty() ? QString("the four tables with their columns") : report.tables));
    printCounts(report.counts);
    for (const store::Orphans &orphans : report.orphans) {
        printOut(QString("%1: %2").arg(orphans.kind).arg(orphans.count));
        for (const QString &row : orphans.listed)
            printOut("  " + terminalSafe(row));
        if (orphans.count > orphans.listed.size())
            printOut(QString("  ... and %1 more").arg(orphans.count - orphans.listed.size()));
    }
    if (report.damaged())
        return failureExit;
    return report.hasOrphans() ? orphansExit : 0;
}

// A date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS]), UTC like the history.
QString sinceValue(const Invocation &invocation)
{
    const QString since = invocation.values.value("since");
    if (since.isEmpty())
        return since;
    if (!QDate::fromString(since, Qt::ISODate).isValid() && !QDateTime::fromString(since, Qt::ISODate).isValid())
        throw UsageError("--since needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM, not \"" + since + "\"");
    return since;
}

int history(const Invocation &invocation)
{
    store::ChangeFilter filter;
    filter.table = invocation.values.value("table");
    filter.key = invocation.values.value("key");
    filter.since = sinceValue(invocation);
    if (!filter.table.isEmpty() && !store::requiredTables().contains(filter.table))
        throw UsageError("--table needs one of " + store::requiredTables().join(", ") + ", not \"" + filter.table + "\"");
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(invocation.file, false, true);
    if (!store::hasHistory(*db)) {
        printError("school-db: " + invocation.file + " keeps no history of changes: it was made before the history was kept");
        return failureExit;
    }
    printFields({"when", "who", "change", "table", "key", "action", "old values", "new values"});
    for (const store::Change &change : store::readChanges(*db, filter))
        printFields({change.when, change.who, QString::number(change.group), change.table, change.key, change.action,
                     change.oldValues, change.newValues});
    return 0;
}

store::Access accessOperand(const Invocation &invocation)
{
    const QString &name = invocation.operands.at(1);
    const std::optional<store::Access> access = store::accessNamed(name);
    if (!access)
        throw UsageError("ROLE is one of reader, clerk and head (or school_reader, school_clerk, school_head), not \""
                         + name + "\"");
    return *access;
}

// grant and revoke: the server's database only, as its owner.
std::shared_ptr<store::Database> serverDatabase(const Invocation &invocation)
{
    if (!store::Location::parse(invocation.file).isServer())
        throw UsageError("roles are a server's: a database file has one user, who may do everything");
    return store::Database::OpenDatabase(invocation.file);
}

int grant(const Invocation &invocation)
{
    const store::Access access = accessOperand(invocation);
    const QString &login = invocation.operands.at(2);
    const QString role = store::groupRoleName(access);
    if (store::grantAccess(*serverDatabase(invocation), access, login))
        printOut("Granted " + role + " to " + login);
    else
        printOut(login + " already holds " + role + ": nothing to do");
    return 0;
}

int revoke(const Invocation &invocation)
{
    const store::Access access = accessOperand(invocation);
    const QString &login = invocation.operands.at(2);
    const QString role = store::groupRoleName(access);
    if (store::revokeAccess(*serverDatabase(invocation), access, login))
        printOut("Revoked " + role + " from " + login);
    else
        printOut(login + " does not hold " + role + ": nothing to do");
    return 0;
}

} // namespace

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"init",
         "Creates FILE as a database holding the four tables, their keys, cascades and triggers;"
         " on a server, creates them in its database.",
         {{"force", "", "replace FILE if it exists (on a server: the tables and their rows)"}},
         init},
        {"demo",
         "Fills an empty database (made by init) with demo data; creates FILE first if it does not exist.",
         {{"students", "N", "students to add (default 500, at most 100000)"},
          {"courses", "N", "courses to add (default 60, at most 10000)"},
          {"registrations", "N", "registrations to add, 2 to 10 courses each (default 400)"},
          {"seed", "S", "seed of the generator: the same seed gives the same data (default 1)"},
          {"force", "", QT_TRANSLATE_NOOP("schooldb::commands",
                                          "replace FILE with a new demo database if it exists")}},
         demo},
        {"report",
         "Writes the course selection report of FILE, as printed, without opening a window.",
         {{"pdf", "OUT.pdf", "write the report's pages to OUT.pdf"},
          {"text", "", "print the report's lines to standard output, one band line a line"},
          {"force", "", QT_TRANSLATE_NOOP("schooldb::commands", "replace OUT.pdf if it exists")}},
         report},
        importCommand(),
        exportCommand(),
        {"upgrade",
         "Brings a database made by an older version up to date, all at once or not at all; "
         "running it again does nothing.",
         {},
         upgrade},
        {"backup",
         "Writes a copy of DB to OUT, as committed at one moment, while the application may be using DB;"
         " a server's database as a pg_dump archive.",
         {{"force", "", "replace OUT if it exists"}},
         backup,
         {"DB", "OUT"}},
        {"restore",
         "Checks BACKUP and, when it is sound, puts it in place of DB, keeping the replaced file as DB.before-restore;"
         " on a server, restores the archive in one transaction, keeping what DB held as NAME.before-restore"
         " beside BACKUP.",
         {},
         restore,
         {"BACKUP", "DB"}},
        {"verify",
         "Checks DB: the integrity and foreign key checks, the tables, and rows that refer to rows that are gone"
         " (on a server the server checks its own storage).",
         {},
         verify,
         {"DB"}},
        {"history",
         "Prints the changes saved in DB, newest first, one a line: when (UTC), who, the change they belong to, table, key, action, old and new values.",
         {{"table", "T", "only changes of table T (student_data, course, select_father, select_son)"},
          {"key", "K", "only changes of the row numbered K (a registration: its courses too)"},
          {"since", "DATE", "only changes at or after DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM, UTC)"}},
         history,
         {"DB"}},
        {"grant",
         "Lets the login LOGIN work in the server's database DB as ROLE: reader (reads), clerk (reads and writes"
         " the rows, undoes its own changes) or head (a clerk who may also undo anyone's change and restore);"
         " run by the owner of the tables.",
         {},
         grant,
         {"DB", "ROLE", "LOGIN"}},
        {"revoke",
         "Takes the role ROLE (reader, clerk or head) back from the login LOGIN.",
         {},
         revoke,
         {"DB", "ROLE", "LOGIN"}},
    };
    return list;
}

} // namespace schooldb
