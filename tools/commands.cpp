/*
 * Holds the commands of school-db as functions that take a parsed Invocation and return an exit
 * code, and the table that ties them to their names, options and help. Most of the work is done by
 * the store, demo and report code; the functions here check option values, decide between a
 * database file and a server, and word the outcome. A bad value is thrown as a UsageError and a
 * store error is mostly left to rise, both to be reported by the caller of run. The table's option
 * and operand names have to match the strings and positions the functions read.
 */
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

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <functional>

namespace schooldb {

namespace {

// Reads an option as a count: a missing option gives the fallback, while one that is present but
// empty, negative, not a number or too large for an int is refused.
int countValue(const Invocation &invocation, const QString &name, int fallback)
{
    if (!invocation.values.contains(name))
        return fallback;
    bool ok = false;
    const int value = invocation.values.value(name).toInt(&ok);
    // toInt clears ok for text like "12x" and for 3000000000, which does not fit; "-5" converts
    // and is caught by the second test. 0 is allowed.
    if (!ok || value < 0)
        throw UsageError(QCoreApplication::translate("schooldb", "--%1 needs a whole number of 0 or more, not \"%2\"")
                             .arg(name, invocation.values.value(name)));
    return value;
}

// Kept apart from countValue because a seed may use all 32 bits, while an int ends at 2147483647.
std::uint32_t seedValue(const Invocation &invocation, std::uint32_t fallback)
{
    if (!invocation.values.contains("seed"))
        return fallback;
    bool ok = false;
    // 4294967295 still fits; 4294967296 clears ok and is refused.
    const uint value = invocation.values.value("seed").toUInt(&ok);
    if (!ok)
        throw UsageError(QCoreApplication::translate("schooldb", "--seed needs a whole number of 0 to 4294967295, not \"%1\"")
                             .arg(invocation.values.value("seed")));
    return value;
}

// Without --force, a file or tables that are there already end the command with usageExit and a
// hint, on both paths. On a server the order is roles, tables, rights: rights can be granted only
// to roles and on tables that exist.
int init(const Invocation &invocation)
{
    const bool force = invocation.flags.contains("force");
    const store::Location where = store::Location::parse(invocation.file);
    if (where.isServer()) {
        const QString shown = where.addressName();
        // The roles first: an owner that may not make them is told so before any table is made.
        store::Database::OpenOptions options;
        // The database may not hold the tables yet, so opening it must not ask for them.
        options.checkTables = false;
        const std::shared_ptr<store::Database> db = store::Database::Open(invocation.file, options);
        store::createRoles(*db);
        // A refusal returns here, before any rights are granted on the tables found there.
        if (!demo::createServerSchema(invocation.file, force)) {
            printError(QCoreApplication::translate("schooldb", "school-db: the database %1 already holds this application's tables;"
                                                   " add --force to replace them and their rows")
                           .arg(shown));
            return usageExit;
        }
        // Uses the connection opened before the tables were made; the rights cover what
        // createServerSchema has just put there.
        store::grantRoleRights(*db);
        printOut(QCoreApplication::translate("schooldb", "Created the tables in %1").arg(shown));
        return 0;
    }
    if (!demo::createDatabaseFile(invocation.file, force)) {
        printError(QCoreApplication::translate("schooldb", "school-db: %1 already exists; add --force to replace it").arg(invocation.file));
        return usageExit;
    }
    printOut(QCoreApplication::translate("schooldb", "Created %1").arg(invocation.file));
    return 0;
}

// Collects the four numbers and has them judged as a whole. The first thing demo does is call
// this, so a bad value ends the command before a file is made or a database is opened.
demo::DemoOptions demoOptions(const Invocation &invocation)
{
    // Defaults come from a fresh DemoOptions. The help texts in commands() write their numbers out
    // by hand, so a change of a default has to be made there too.
    const demo::DemoOptions defaults;
    demo::DemoOptions options;
    options.students = countValue(invocation, "students", defaults.students);
    options.courses = countValue(invocation, "courses", defaults.courses);
    options.registrations = countValue(invocation, "registrations", defaults.registrations);
    options.seed = seedValue(invocation, defaults.seed);
    // An empty text means the options can be used together; anything else is the message for the
    // user.
    const QString problem = demo::demoOptionsProblem(options);
    if (!problem.isEmpty())
        throw UsageError(problem);
    return options;
}

int demo(const Invocation &invocation)
{
    // The function's own name does not hide the namespace demo, since a name before :: is looked
    // up among namespaces and types.
    const demo::DemoOptions options = demoOptions(invocation);
    ProgressLine progress;
    // Used for a new file and for an existing database alike. It holds options and progress by
    // reference, so it must not outlive this call; std::ref keeps the one ProgressLine in use
    // instead of a copy of it.
    const auto fill = [&](store::Database &db) { demo::fillDemo(db, options, std::ref(progress)); };
    // A new file is built aside and moved in when full, in the place of an existing
    // one with --force; an existing one (made by init), and a server's database, is
    // filled in place, in one transaction. Either way the made-up rows stay out of
    // the history.
    const store::Location where = store::Location::parse(invocation.file);
    const bool onServer = where.isServer();
    const bool force = invocation.flags.contains("force");
    // On a server the first test is enough, and createDatabaseFile is never called with a URI. For
    // a file, false means it exists and --force was not given; a file that was created has been
    // filled by then, and the block is skipped.
    if (onServer || !demo::createDatabaseFile(invocation.file, force, fill)) {
        store::Database::OpenOptions options;
        // Must be set before Open, as the options are read there; it keeps these rows out of the
        // history.
        options.history = false;
        try {
            fill(*store::Database::Open(invocation.file, options));
        } catch (const store::StoreError &error) {
            // The two kinds that can mean the file itself is unsuitable. A lock or a full disk is
            // another kind, and replacing the file would be the wrong advice for it.
            const bool refusal = error.kind() == store::StoreError::Kind::NotADatabase
                                 || error.kind() == store::StoreError::Kind::Other;
            // Thrown on unchanged for the general report. On a server --force has no effect in
            // this command, so the hint below would mislead there.
            if (onServer || !refusal || !QFileInfo(invocation.file).isFile())
                throw;
            // An existing file the demo may not fill: one holding rows, or no database.
            printError("school-db: " + storeErrorText(error, invocation.file));
            printAlreadyExists(invocation.file);
            // The same code the rethrown error would end with; handling it here just adds the hint
            // about --force.
            return failureExit;
        }
    }
    // The counts are those asked for in the options, not rows counted afterwards. The four texts
    // are put in by one arg call, so a percent sign in the address is not taken for a place
    // marker.
    printOut(QCoreApplication::translate("schooldb", "Filled %1: %2, %3, %4")
                 .arg(where.addressName(), QCoreApplication::translate("schooldb", "%n student(s)", nullptr, options.students),
                      QCoreApplication::translate("schooldb", "%n course(s)", nullptr, options.courses),
                      QCoreApplication::translate("schooldb", "%n registration(s)", nullptr, options.registrations)));
    return 0;
}

// The report with its fields, separated by tabs, escaped for the terminal; a PDF's
// progress told on a terminal only, so a log keeps the output it had. Its errors
// are kept in `errors`, to be told once the progress line has ended.
int runReport(const Invocation &invocation, const QStringList &args, QString &errors)
{
    // Tabs are let through because they separate the report's fields. Declared before out, it is
    // destroyed after it, so text still held by the stream is flushed into a device that exists.
    TerminalLines outLines(stdout, QStringLiteral("\t"));
    QTextStream out(&outLines);
    QTextStream err(&errors);
    const QString pdf = invocation.values.value("pdf");
    // Lives until this function returns, which is why the errors are gathered in a string and
    // printed by the caller.
    ProgressLine progress({QCoreApplication::translate("schooldb", "pages"), 0, true});
    // The lambda refers to local variables, which holds because the report is finished when the
    // call returns.
    return report::runReportCommand(args, out, err, [&](int done, int total) {
        progress(pdf + u':', done, total);
        return true;
    });
}

// Checks the options, then the output file, then the database, and only then runs the report, so
// each refusal comes before any page is written.
int report(const Invocation &invocation)
{
    const bool pdf = invocation.values.contains("pdf");
    // Equal means both were given or neither: true with true, or false with false. Either way the
    // choice is not clear.
    if (pdf == invocation.flags.contains("text"))
        throw UsageError(QCoreApplication::translate("schooldb", "report needs exactly one of --pdf OUT.pdf and --text"));
    // Asked for a PDF only, since --text writes no file.
    if (pdf && refusedWithoutForce(invocation, invocation.values.value("pdf")))
        return usageExit;
    // Comes before the report runs, so that its text is laid out with a substitute where a named
    // font is missing.
    gui::installFontSubstitutes();
    // Opened once here so that a database that cannot be used (a server that asks
    // for a password) is refused as by every other command.
    store::Database::OpenDatabase(invocation.file, false, true)->Close();
    // The report code reads an argument list of its own: the database first, then --pdf with its
    // file, or --text.
    QStringList args{invocation.file};
    args << (pdf ? QStringList{"--pdf", invocation.values.value("pdf")} : QStringList{"--text"});
    QString errors;
    const int code = runReport(invocation, args, errors);
    if (!errors.isEmpty()) {
        // The lines of the report's errors are separated by line breaks.
        TerminalLines errLines(stderr, QString());
        // The temporary stream writes out its text when it is destroyed at the end of this
        // statement, while errLines still exists.
        QTextStream(&errLines) << errors;
    }
    // With --text nothing is added, as standard output then holds the report itself.
    if (code == 0 && pdf)
        printOut(QCoreApplication::translate("schooldb", "Wrote %1").arg(invocation.values.value("pdf")));
    // The report's own exit code is passed on, also when it is not 0.
    return code;
}

// Applies the missing steps and prints a line for each. With none to apply it says so and still
// returns 0, so the command can be run again at will.
int upgrade(const Invocation &invocation)
{
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(invocation.file);
    const QStringList applied = store::upgrade(*db);
    // The roles of a later version, and their rights on what the upgrade made.
    if (store::Location::parse(invocation.file).isServer()) {
        // Done on every run, even when no step was applied, so createRoles and grantRoleRights
        // have to bear being repeated. The roles come first, because rights are granted to them.
        store::createRoles(*db);
        store::grantRoleRights(*db);
    }
    if (applied.isEmpty())
        printOut(QCoreApplication::translate("schooldb", "%1 is up to date: nothing to do").arg(invocation.file));
    for (const QString &step : applied)
        printOut(QCoreApplication::translate("schooldb", "Upgraded %1: %2").arg(invocation.file, step));
    return 0;
}

// verify's exit code when the file is sound but rows refer to rows that are gone.
constexpr int orphansExit = 3;

// Prints two columns of 14 characters: "select_father", with 13, still leaves a blank, and the
// counts end at the same column. Shared by restore and verify, so their tables look alike.
void printCounts(const QList<store::TableCount> &counts)
{
    for (const store::TableCount &count : counts)
        printOut(QString("  %1 %2").arg(count.table.leftJustified(14),
                                         QCoreApplication::translate("schooldb", "%n row(s)", nullptr, int(count.rows)).rightJustified(14)));
}

// Here the file is DB, the first operand, and OUT is the second.
int backup(const Invocation &invocation)
{
    // at() needs the operand to exist; parse guarantees it through the two names in the command's
    // entry, so the entry and this index have to change together.
    const QString &target = invocation.operands.at(1);
    // Comes before the copy is made, so a refused run leaves OUT as it was.
    if (refusedWithoutForce(invocation, target))
        return usageExit;
    store::backupDatabase(invocation.file, target);
    printOut(QCoreApplication::translate("schooldb", "Backed up %1 to %2").arg(store::Location::parse(invocation.file).addressName(), target));
    return 0;
}

// The operands are the other way round from backup: invocation.file is BACKUP, the source, and the
// database to replace is the second. There is no --force, because what DB held is kept and its
// name is printed.
int restore(const Invocation &invocation)
{
    const QString &target = invocation.operands.at(1);
    // Checks and replaces in one call; when it throws, none of the lines below is printed, so
    // "Restored" is never said of a failed run.
    const store::RestoreResult result = store::restoreDatabase(invocation.file, target);
    const store::Location restored = store::Location::parse(target);
    // The target decides the wording, not the backup.
    if (restored.isServer()) {
        // An archive's rows are known once restored: they are counted in the database.
        printOut(QCoreApplication::translate("schooldb", "Checked %1: a whole archive holding the four tables and their columns").arg(invocation.file));
        printOut(QCoreApplication::translate("schooldb", "Restored %1 from %2; it holds:").arg(restored.addressName(), invocation.file));
        printCounts(result.counts);
        printOut(QCoreApplication::translate("schooldb", "What it held before is kept as %1").arg(result.keptAs));
        return 0;
    }
    printOut(QCoreApplication::translate("schooldb", "Checked %1: sound, with the four tables and their columns:").arg(invocation.file));
    printCounts(result.counts);
    // keptAs is empty when no replaced file was kept, and the sentence then leaves that part out.
    printOut(result.keptAs.isEmpty()
                 ? QCoreApplication::translate("schooldb", "Restored %1 from %2").arg(target, invocation.file)
                 : QCoreApplication::translate("schooldb", "Restored %1 from %2; the replaced file is kept as %3")
                       .arg(target, invocation.file, result.keptAs));
    return 0;
}

// Prints a heading with "ok" or the number found, then one indented line for each finding.
void printFindings(const QString &title, const QStringList &findings)
{
    printOut(title + ": "
             + (findings.isEmpty() ? QCoreApplication::translate("schooldb", "ok")
                                   : QCoreApplication::translate("schooldb", "%n found", nullptr, int(findings.size()))));
    // printOut lets line breaks through, so each finding is escaped first and stays on one line.
    for (const QString &finding : findings)
        printOut("  " + terminalSafe(finding));
}

// Prints the whole report before it decides on the exit code, so damage does not hide the later
// findings. Orphans get a code of their own, which lets a script tell them from a damaged file.
int verify(const Invocation &invocation)
{
    const store::VerifyReport report = store::verifyDatabase(invocation.file);
    // A text here is the reason the check did not run, and it is printed in the place of the
    // result; an empty findings list would otherwise read as "ok".
    if (report.integrityNotRun.isEmpty())
        printFindings(QCoreApplication::translate("schooldb", "Integrity check"), report.integrity);
    else
        printOut(QCoreApplication::translate("schooldb", "Integrity check") + ": " + report.integrityNotRun);
    printFindings(QCoreApplication::translate("schooldb", "Foreign key check"), report.foreignKeys);
    // An empty text means the tables are as required; otherwise it says what is wrong with them.
    printOut(QCoreApplication::translate("schooldb", "Tables: %1")
                 .arg(report.tables.isEmpty() ? QCoreApplication::translate("schooldb", "the four tables with their columns") : report.tables));
    printCounts(report.counts);
    // count is the full number while listed may hold fewer rows: with 25 counted and 20 listed,
    // the last line says 5 more.
    for (const store::Orphans &orphans : report.orphans) {
        printOut(QString("%1: %2").arg(orphans.kind).arg(orphans.count));
        for (const QString &row : orphans.listed)
            printOut("  " + terminalSafe(row));
        if (orphans.count > orphans.listed.size())
            printOut(QCoreApplication::translate("schooldb", "  ... and %n more", nullptr, int(orphans.count - orphans.listed.size())));
    }
    // Damage outranks orphans: a file with both ends with failureExit, not with orphansExit.
    if (report.damaged())
        return failureExit;
    return report.hasOrphans() ? orphansExit : 0;
}

// A date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS]), UTC like the history.
QString sinceValue(const Invocation &invocation)
{
    // Empty when the option is missing or given as "--since=", and the changes are then not
    // limited by time.
    const QString since = invocation.values.value("since");
    if (since.isEmpty())
        return since;
    // One valid reading is enough. A day that does not exist, such as 30 February, fails both and
    // is refused. The text is passed on as typed, not in a converted form.
    if (!QDate::fromString(since, Qt::ISODate).isValid() && !QDateTime::fromString(since, Qt::ISODate).isValid())
        throw UsageError(QCoreApplication::translate("schooldb", "--since needs a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM, not \"%1\"").arg(since));
    return since;
}

// Checks the options before the database is opened, so a wrong one is reported without touching
// it.
int history(const Invocation &invocation)
{
    store::ChangeFilter filter;
    filter.table = invocation.values.value("table");
    filter.key = invocation.values.value("key");
    filter.since = sinceValue(invocation);
    // An empty name means no filter by table. Other names must be among requiredTables(), so a
    // misspelt one is refused instead of giving an empty list.
    if (!filter.table.isEmpty() && !store::requiredTables().contains(filter.table))
        throw UsageError(QCoreApplication::translate("schooldb", "--table needs one of %1, not \"%2\"").arg(store::requiredTables().join(", "), filter.table));
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(invocation.file, false, true);
    // Told apart from a history without entries, which prints the heading alone and returns 0.
    if (!store::hasHistory(*db)) {
        printError(QCoreApplication::translate("schooldb", "school-db: %1 keeps no history of changes: it was made before the history was kept")
                       .arg(invocation.file));
        return failureExit;
    }
    // The eight headings and the eight fields below have to stay in the same order. printFields
    // escapes tabs inside values, so a line can be split at its tabs.
    printFields({"when", "who", "change", "table", "key", "action", "old values", "new values"});
    for (const store::Change &change : store::readChanges(*db, filter))
        printFields({change.when, change.who, QString::number(change.group), change.table, change.key, change.action,
                     change.oldValues, change.newValues});
    return 0;
}

// Turns the second operand into an access level; it is shared by grant and revoke, so both take
// the same names.
store::Access accessOperand(const Invocation &invocation)
{
    const QString &name = invocation.operands.at(1);
    // Holds no value for an unknown name, so it must be tested before it is read.
    const std::optional<store::Access> access = store::accessNamed(name);
    if (!access)
        throw UsageError(QCoreApplication::translate("schooldb", "ROLE is one of reader, clerk and head (or school_reader, school_clerk,"
                                                     " school_head), not \"%1\"")
                             .arg(name));
    return *access;
}

// grant and revoke: the server's database only, as its owner.
std::shared_ptr<store::Database> serverDatabase(const Invocation &invocation)
{
    // Thrown before anything is opened, so a database file given by mistake is left alone.
    if (!store::Location::parse(invocation.file).isServer())
        throw UsageError(QCoreApplication::translate("schooldb", "roles are a server's: a database file has one user, who may do everything"));
    return store::Database::OpenDatabase(invocation.file);
}

// The role is checked before the server is reached, so a misspelt one needs no connection.
int grant(const Invocation &invocation)
{
    const store::Access access = accessOperand(invocation);
    const QString &login = invocation.operands.at(2);
    const QString role = store::groupRoleName(access);
    // The connection is a temporary: it lasts until the call has finished and is given up before
    // the message is printed. False means the login held the role already, which is no failure, so
    // the code is 0 either way.
    if (store::grantAccess(*serverDatabase(invocation), access, login))
        printOut(QCoreApplication::translate("schooldb", "Granted %1 to %2").arg(role, login));
    else
        printOut(QCoreApplication::translate("schooldb", "%1 already holds %2: nothing to do").arg(login, role));
    return 0;
}

// The counterpart of grant, with the same operands and order of checks. Taking back a role the
// login does not hold returns 0 too.
int revoke(const Invocation &invocation)
{
    const store::Access access = accessOperand(invocation);
    const QString &login = invocation.operands.at(2);
    const QString role = store::groupRoleName(access);
    if (store::revokeAccess(*serverDatabase(invocation), access, login))
        printOut(QCoreApplication::translate("schooldb", "Revoked %1 from %2").arg(role, login));
    else
        printOut(QCoreApplication::translate("schooldb", "%1 does not hold %2: nothing to do").arg(login, role));
    return 0;
}

} // namespace

// An option's name must be the text its function looks up, such as "force" or "pdf"; a rename on
// one side would leave the option accepted but without effect. The operand names matter too: the
// error report finds the database by the name FILE or DB, which is why restore calls its second
// one DB.
const QList<Command> &commands()
{
    // Built once, on the first call, with the texts translated at that moment, so translators have
    // to be installed before. An entry gives name, summary, options, function and operands; one
    // that leaves out the operands takes a single FILE.
    static const QList<Command> list = {
        {"init",
         QCoreApplication::translate("schooldb", "Creates FILE as a database holding the four tables, their keys, cascades and triggers;"
         " on a server, creates them in its database."),
         {{"force", "", QCoreApplication::translate("schooldb", "replace FILE if it exists (on a server: the tables and their rows)")}},
         init},
        {"demo",
         QCoreApplication::translate("schooldb", "Fills an empty database (made by init) with demo data; creates FILE first if it does not exist."),
         {{"students", "N", QCoreApplication::translate("schooldb", "students to add (default 500, at most 100000)")},
          {"courses", "N", QCoreApplication::translate("schooldb", "courses to add (default 60, at most 10000)")},
          {"registrations", "N", QCoreApplication::translate("schooldb", "registrations to add, 2 to 10 courses each (default 400)")},
          {"seed", "S", QCoreApplication::translate("schooldb", "seed of the generator: the same seed gives the same data (default 1)")},
           {"force", "", QCoreApplication::translate("schooldb", "replace FILE with a new demo database if it exists")}},
         demo},
        {"report",
         QCoreApplication::translate("schooldb", "Writes the course selection report of FILE, as printed, without opening a window."),
         {{"pdf", "OUT.pdf", QCoreApplication::translate("schooldb", "write the report's pages to OUT.pdf")},
          {"text", "", QCoreApplication::translate("schooldb", "print the report's lines to standard output, one band line a line")},
           {"force", "", QCoreApplication::translate("schooldb", "replace OUT.pdf if it exists")}},
         report},
        importCommand(),
        exportCommand(),
        {"upgrade",
         QCoreApplication::translate("schooldb", "Brings a database made by an older version up to date, all at once or not at all; "
         "running it again does nothing."),
         {},
         upgrade},
        {"backup",
         QCoreApplication::translate("schooldb", "Writes a copy of DB to OUT, as committed at one moment, while the application may be using DB;"
         " a server's database as a pg_dump archive."),
         {{"force", "", QCoreApplication::translate("schooldb", "replace OUT if it exists")}},
         backup,
         {"DB", "OUT"}},
        {"restore",
         QCoreApplication::translate("schooldb", "Checks BACKUP and, when it is sound, puts it in place of DB, keeping the replaced file as DB.before-restore;"
         " on a server, restores the archive in one transaction, keeping what DB held as NAME.before-restore"
         " beside BACKUP."),
         {},
         restore,
         {"BACKUP", "DB"}},
        {"verify",
         QCoreApplication::translate("schooldb", "Checks DB: the integrity and foreign key checks, the tables, and rows that refer to rows that are gone"
         " (on a server the server checks its own storage)."),
         {},
         verify,
         {"DB"}},
        {"history",
         QCoreApplication::translate("schooldb", "Prints the changes saved in DB, newest first, one a line: when (UTC), who, the change they belong to, table, key, action, old and new values."),
         {{"table", "T", QCoreApplication::translate("schooldb", "only changes of table T (student_data, course, select_father, select_son)")},
          {"key", "K", QCoreApplication::translate("schooldb", "only changes of the row numbered K (a registration: its courses too)")},
          {"since", "DATE", QCoreApplication::translate("schooldb", "only changes at or after DATE (YYYY-MM-DD or YYYY-MM-DDTHH:MM, UTC)")}},
         history,
         {"DB"}},
        {"grant",
         QCoreApplication::translate("schooldb", "Lets the login LOGIN work in the server's database DB as ROLE: reader (reads), clerk (reads and writes"
         " the rows, undoes its own changes) or head (a clerk who may also undo anyone's change and restore);"
         " run by the owner of the tables."),
         {},
         grant,
         {"DB", "ROLE", "LOGIN"}},
        {"revoke",
         QCoreApplication::translate("schooldb", "Takes the role ROLE (reader, clerk or head) back from the login LOGIN."),
         {},
         revoke,
         {"DB", "ROLE", "LOGIN"}},
    };
    return list;
}

} // namespace schooldb
