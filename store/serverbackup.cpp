#include "serverbackup.h"

#include "database.h"
#include "dialect.h"
#include "location.h"
#include "partialfile.h"
#include "roles.h"
#include "schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace store {

namespace {

// An archive's name as the programs' operand: absolute, so that a name starting
// with '-' is never read as an option.
QString archiveArgument(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

struct Finished {
    QByteArray out;
    QString err;
};

// Runs the command to its end, or until `keepGoing` says no (asked as soon as the
// program has started, then every tenth of a second); a failure throws StoreError
// with what the program said on its error output.
Finished run(const ClientCommand &command, const KeepGoing &keepGoing = {})
{
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setProcessEnvironment(command.environment);
    process.start();
    if (!process.waitForStarted(-1))
        throw StoreError(QCoreApplication::translate("store", "Cannot start %1: %2").arg(command.program, process.errorString()));
    process.closeWriteChannel();
    do {
        if (keepGoing && !keepGoing()) {
            process.kill();
            process.waitForFinished(-1);
            throw StoreError(QCoreApplication::translate("store", "%1 was cancelled.").arg(QFileInfo(command.program).fileName()));
        }
    } while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning);
    Finished finished{process.readAllStandardOutput(), QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
    if (process.exitStatus() != QProcess::NormalExit)
        throw StoreError(QCoreApplication::translate("store", "%1 stopped before its end: %2").arg(QFileInfo(command.program).fileName(),
                                                                              process.errorString()));
    if (process.exitCode() != 0) {
        const StoreError::Kind kind = finished.err.contains(QLatin1String("no password supplied"))
            ? StoreError::Kind::PasswordNeeded
            : StoreError::Kind::Other;
        throw StoreError(finished.err.isEmpty() ? QCoreApplication::translate("store", "%1 failed (exit code %2)")
                                                      .arg(QFileInfo(command.program).fileName())
                                                      .arg(process.exitCode())
                                                : finished.err,
                         QString(), kind);
    }
    return finished;
}

int programMajorVersion(const QString &program)
{
    const Finished version = run(ClientCommand{program, {QStringLiteral("--version")},
                                               QProcessEnvironment::systemEnvironment()});
    // "pg_dump (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)"
    static const QRegularExpression number(QStringLiteral("\\)\\s*(\\d+)"));
    return number.match(QString::fromUtf8(version.out)).captured(1).toInt();
}

// An older pg_dump refuses a newer server, and an older pg_restore the archives a
// newer pg_dump writes: named plainly before anything is begun.
void checkProgramVersion(const ClientCommand &command, Database &db)
{
    int server = 0;
    {
        Statement read = db.Read(QStringLiteral("SHOW server_version_num"));
        if (read.next())
            server = read.text(0).toInt() / 10000;
    }
    const int program = programMajorVersion(command.program);
    if (program < server)
        throw StoreError(QCoreApplication::translate("store", "%1 is of PostgreSQL %2, older than the server's PostgreSQL %3: install the "
                                        "server's client programs (Debian package postgresql-client-%3).")
                             .arg(command.program)
                             .arg(program)
                             .arg(server));
}

// The rows of one table of a schema script: CREATE TABLE school.name ( ... );
// one column or constraint a line. An archive made before the program's schema
// holds the table in public.
QStringList scriptColumns(const QString &script, const QString &table)
{
    QString start;
    qsizetype from = -1;
    for (const QString &schema : {postgresDialect().schema, QStringLiteral("public")}) {
        start = QStringLiteral("CREATE TABLE %1.%2 (\n").arg(schema, table);
        from = script.indexOf(start);
        if (from >= 0)
            break;
    }
    if (from < 0)
        return {};
    const qsizetype body = from + start.size();
    const qsizetype end = script.indexOf(QStringLiteral("\n);"), body);
    QStringList columns;
    for (const QString &line : script.mid(body, end < 0 ? -1 : end - body).split(u'\n')) {
        const QString name = line.trimmed().section(u' ', 0, 0);
        if (!name.isEmpty() && name != QLatin1String("CONSTRAINT"))
            columns << name;
    }
    return columns;
}

// A clerk in the middle of a save, found within the store's wait for a lock:
// pg_restore itself waits without end (its archive turns the wait's limit off).
void checkNoOneAtWork(Database &db)
{
    QStringList present;
    for (const QString &table : requiredTables()) {
        if (db.hasTable(table))
            present << db.dialect().quote(table);
    }
    if (present.isEmpty())
        return;
    try {
        Transaction probe(db);
        db.Execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(present.join(QStringLiteral(", "))));
    } catch (const StoreError &error) {
        throw StoreError(QCoreApplication::translate("store", "The database is in use: another connection is reading or saving in it (%1). "
                                        "Try again when that is done.")
                             .arg(error.description()),
                         error.nativeCode(), error.kind());
    }
}

// Written aside and put in place when whole, as every backup is, under a name of
// its own: an earlier copy, or a link planted at the name, is left alone.
QString keepWhatItHolds(Database &db, const QString &keepAs, const KeepGoing &keepGoing)
{
    try {
        PartialFile kept(keepAs, PartialFile::Placing::Keep);
        dumpServerDatabase(db, kept.fileName(), keepGoing);
        return kept.commit();
    } catch (const StoreError &error) {
        throw StoreError(
            QCoreApplication::translate("store", "Cannot keep what the database holds as %1: %2").arg(keepAs, error.description()),
            error.nativeCode(), error.kind());
    } catch (const std::runtime_error &error) {
        // The partial file's own failure names the file.
        throw StoreError(
            QCoreApplication::translate("store", "Cannot keep what the database holds: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

// What of an archive is the program's own: its tables, their numbering, rows,
// keys, indexes and defaults, and its functions and triggers, as named by the
// statements that make them. Everything else an archive may hold (grants, other
// schemas, functions of someone else's) is never restored.
class OwnObjects {
public:
    OwnObjects()
    {
        static const QRegularExpression made(
            QStringLiteral("CREATE (?:OR REPLACE )?(TABLE|FUNCTION|TRIGGER|INDEX|UNIQUE INDEX) (?:\\w+\\.)?(\\w+)"));
        for (const QString &statement : schemaStatements(postgresDialect())) {
            auto found = made.globalMatch(statement);
            while (found.hasNext()) {
                const auto match = found.next();
                m_names[match.captured(1).section(u' ', -1)] << match.captured(2);
            }
        }
    }

    // One line of `pg_restore -l`: "id; tableoid oid KIND schema tag owner".
    bool admits(const QString &line, const QString &schema) const
    {
        static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ (.*) (\\S+)$"));
        const auto match = entry.match(line);
        if (!match.hasMatch())
            return false;
        const QString rest = match.captured(1);
        for (const char *kind : {"TABLE DATA", "TABLE", "SEQUENCE SET", "SEQUENCE OWNED BY", "SEQUENCE", "DEFAULT",
                                 "FK CONSTRAINT", "CONSTRAINT", "INDEX", "TRIGGER", "FUNCTION"}) {
            const QString prefix = QLatin1String(kind) + u' ' + schema + u' ';
            if (rest.startsWith(prefix))
                return admitsTag(QLatin1String(kind), rest.mid(prefix.size()));
        }
        return false;
    }

    bool isTable(const QString &name) const { return m_names.value(QStringLiteral("TABLE")).contains(name); }

private:
    bool admitsTag(const QString &kind, const QString &tag) const
    {
        const QString first = tag.section(u' ', 0, 0);
        if (kind == QLatin1String("FUNCTION"))
            return m_names.value(kind).contains(tag.section(u'(', 0, 0));
        if (kind == QLatin1String("INDEX"))
            return m_names.value(kind).contains(tag);
        if (kind == QLatin1String("TRIGGER"))
            return isTable(first) && m_names.value(kind).contains(tag.section(u' ', 1));
        if (kind.startsWith(QLatin1String("SEQUENCE"))) {
            for (const QString &table : m_names.value(QStringLiteral("TABLE"))) {
                if (tag.startsWith(table + u'_') && tag.endsWith(QLatin1String("_seq")))
                    return true;
            }
            return false;
        }
        return isTable(first);
    }

    QHash<QString, QStringList> m_names;
};

// The archive's table of contents with only the program's own entries, for -L.
QByteArray ownEntries(const QString &archive)
{
    const QString schema = postgresDialect().schema;
    const OwnObjects own;
    const QStringList lines =
        QString::fromUtf8(run(clientCommand(QStringLiteral("pg_restore"), QString(), {QStringLiteral("--list"), archive})).out)
            .split(u'\n');
    QByteArray kept;
    bool inPublic = false;
    for (const QString &line : lines) {
        if (own.admits(line, schema))
            kept += line.toUtf8() + '\n';
        else if (own.admits(line, QStringLiteral("public")))
            inPublic = true;
    }
    // Restoring into the schema would mean rewriting the archive's statements;
    // the way the program already has for such a database is safer.
    if (kept.isEmpty() && inPublic)
        throw StoreError(QCoreApplication::translate("store",
            "it was made before the program kept its tables in the schema %1 (they are in public): restore it with "
            "pg_restore into a new, empty database as the owner of the tables, bring that up to date with school-db "
            "upgrade, and back that up to restore from")
                             .arg(schema));
    return kept;
}

// Checked in the restore's own transaction, so that a restore that would leave
// the history off or the tables open to others is rolled back.
QString restoredChecks(const QString &schema)
{
    const QString roles = QStringLiteral("'school_reader', 'school_clerk', 'school_head'");
    return QStringLiteral(
               "DO $$ DECLARE problem text; BEGIN\n"
               "SELECT string_agg(format('the trigger %s on %s is disabled', t.tgname, c.relname), '; ') INTO problem"
               " FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
               " WHERE n.nspname = '%1' AND NOT t.tgisinternal AND t.tgenabled = 'D';\n"
               "IF problem IS NOT NULL THEN RAISE EXCEPTION 'The backup would leave the history off: %', problem; END IF;\n"
               "SELECT string_agg(DISTINCT format('%s holds %s on %s', CASE a.grantee WHEN 0 THEN 'PUBLIC'"
               " ELSE a.grantee::regrole::text END, a.privilege_type, c.relname), '; ') INTO problem"
               " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace, aclexplode(c.relacl) a"
               " WHERE n.nspname = '%1' AND a.grantee <> c.relowner"
               " AND (a.grantee = 0 OR a.grantee::regrole::text NOT IN (%2));\n"
               "IF problem IS NOT NULL THEN RAISE EXCEPTION 'The backup would give rights to others: %', problem;"
               " END IF;\n"
               "END $$;\n")
        .arg(schema, roles);
}

// The roles' rights given again, where the roles are made: on a server whose
// databases init never saw there are none yet, and the owner alone holds the
// restored tables until init or upgrade makes them.
QString grantsWhereRolesExist(const QString &schema)
{
    QStringList roles;
    for (const Access access : {Access::Reader, Access::Clerk, Access::Head})
        roles << QStringLiteral("'%1'").arg(groupRoleName(access));
    QStringList grants;
    for (const QString &statement : roleGrantStatements(schema))
        grants << QStringLiteral("EXECUTE '%1';").arg(statement);
    return QStringLiteral("DO $$ BEGIN IF (SELECT count(*) FROM pg_catalog.pg_roles WHERE rolname IN (%1)) = %2 THEN"
                          " %3 END IF; END $$;")
        .arg(roles.join(QLatin1String(", ")))
        .arg(roles.size())
        .arg(grants.join(u' '));
}

// psql's "psql:FILE:LINE: ERROR:  text" as the text.
StoreError withoutScriptPlace(const StoreError &error)
{
    static const QRegularExpression place(QStringLiteral("^psql:[^\\n]*?:\\d+: (ERROR|FATAL):\\s+"),
                                          QRegularExpression::MultilineOption);
    QString text = error.description();
    text.replace(place, QString());
    return StoreError(text, error.nativeCode(), error.kind());
}

// The archive's own entries as a script of statements, run by psql in one
// transaction as the owner of the tables, ending with the roles' rights and the
// checks: the target is wholly the backup or as it was.
void restoreOwnEntries(Database &db, const QString &archive, const QByteArray &entries, const KeepGoing &keepGoing)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw StoreError(QCoreApplication::translate("store", "Cannot make a folder for the restore: %1").arg(work.errorString()));
    const QString list = work.filePath(QStringLiteral("entries.list"));
    const QString script = work.filePath(QStringLiteral("restore.sql"));
    QFile listFile(list);
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(entries) != entries.size())
        throw StoreError(QCoreApplication::translate("store", "Cannot write %1: %2").arg(list, listFile.errorString()));
    listFile.close();
    // The tables are dropped and made again, which only their owner may do; a
    // head takes the owner's role up for this one script. Objects made belong to
    // it, whatever role owned them where the archive was made.
    const QString schema = db.dialect().schema;
    const QString owner = schemaOwner(db);
    QByteArray text;
    if (!owner.isEmpty())
        text += QStringLiteral("SET ROLE %1;\n").arg(db.dialect().quote(owner)).toUtf8();
    text += QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1;\n").arg(schema).toUtf8();
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(text) != text.size())
        throw StoreError(QCoreApplication::translate("store", "Cannot write %1: %2").arg(script, scriptFile.errorString()));
    scriptFile.close();
    const Finished statements =
        run(clientCommand(QStringLiteral("pg_restore"), QString(),
                          {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
                           QStringLiteral("--no-acl"), QStringLiteral("--use-list=") + list, QStringLiteral("--file=-"),
                           archive}),
            keepGoing);
    QByteArray tail = QStringLiteral("\n%1\n").arg(grantsWhereRolesExist(schema)).toUtf8();
    tail += restoredChecks(schema).toUtf8();
    if (!scriptFile.open(QIODevice::Append) || scriptFile.write(statements.out) != statements.out.size()
        || scriptFile.write(tail) != tail.size())
        throw StoreError(QCoreApplication::translate("store", "Cannot write %1: %2").arg(script, scriptFile.errorString()));
    scriptFile.close();
    try {
        ClientCommand psql = clientCommand(QStringLiteral("psql"), db.path(),
                                           {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"),
                                            QStringLiteral("--single-transaction"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                                            QStringLiteral("--file=") + script});
        // The script's notices ("already exists, skipping") are no news.
        psql.environment.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
        run(psql, keepGoing);
    } catch (const StoreError &error) {
        throw withoutScriptPlace(error);
    }
}

} // namespace

namespace {

// libpq reads a service file's value to the end of its line, blanks at the end cut off.
std::shared_ptr<QTemporaryFile> sslPasswordService(const QString &sslPassword, QProcessEnvironment &environment)
{
    if (sslPassword.contains(u'\n') || sslPassword.contains(u'\r') || sslPassword.back().isSpace())
        throw StoreError(QCoreApplication::translate("store", "The client key's password (sslpassword) holds a line break or ends in a "
                                        "blank, which the PostgreSQL client programs cannot be given."));
    auto file = std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("school-office-XXXXXX.conf")));
    // A temporary file is made readable by its owner only.
    const QByteArray service = "school-office";
    if (!file->open() || file->write("[" + service + "]\nsslpassword=" + sslPassword.toUtf8() + "\n") < 0
        || !file->flush())
        throw StoreError(QCoreApplication::translate("store", "Cannot write the client programs' service file: %1").arg(file->errorString()));
    environment.insert(QStringLiteral("PGSERVICEFILE"), file->fileName());
    environment.insert(QStringLiteral("PGSERVICE"), QString::fromLatin1(service));
    return file;
}

} // namespace

ClientCommand clientCommand(const QString &tool, const QString &location, const QStringList &arguments)
{
    ClientCommand command;
    // Debian's postgresql-client-common puts them on the PATH, choosing among the
    // versions installed; a client installed elsewhere is found there too.
    command.program = QStandardPaths::findExecutable(tool);
    if (command.program.isEmpty())
        throw StoreError(QCoreApplication::translate("store", "%1 was not found: install the PostgreSQL client programs "
                                        "(Debian package postgresql-client-15, or the server's version).")
                             .arg(tool));
    command.arguments = arguments;
    command.environment = QProcessEnvironment::systemEnvironment();
    if (location.isEmpty())
        return command;
    const Location where = Location::parse(location);
    command.arguments << QStringLiteral("--no-password") << QStringLiteral("--dbname=") + where.safeText();
    QString password = where.password();
    if (password.isEmpty())
        password = sessionPasswords::find(where.safeText());
    if (!password.isEmpty())
        command.environment.insert(QStringLiteral("PGPASSWORD"), password);
    QString sslPassword = where.sslPassword();
    if (sslPassword.isEmpty())
        sslPassword = sessionPasswords::findSslPassword(where.safeText());
    if (!sslPassword.isEmpty())
        command.serviceFile = sslPasswordService(sslPassword, command.environment);
    return command;
}

void dumpServerDatabase(Database &db, const QString &path, const KeepGoing &keepGoing)
{
    // The location without its password: one that served is remembered for the run.
    const ClientCommand dump = clientCommand(QStringLiteral("pg_dump"), db.path(),
                                             {QStringLiteral("--format=custom"), QStringLiteral("--file=") + path});
    checkProgramVersion(dump, db);
    run(dump, keepGoing);
}

void checkServerArchive(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw StoreError(QCoreApplication::translate("store", "there is no such file"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
        throw StoreError(QCoreApplication::translate("store", "it is a backup of a database file, not of a server's database: restore it "
                                        "onto a database file"),
                         QString(), StoreError::Kind::NotADatabase);
    const QString archive = archiveArgument(path);
    // Read whole, so that a file cut short is found before anything is replaced.
    run(clientCommand(QStringLiteral("pg_restore"), QString(), {QStringLiteral("--file=/dev/null"), archive}));
    const ClientCommand schema = clientCommand(QStringLiteral("pg_restore"), QString(),
                                               {QStringLiteral("--schema-only"), QStringLiteral("--file=-"), archive});
    const QString script = QString::fromUtf8(run(schema).out);
    for (const TableDef *table : allTables()) {
        const QStringList columns = scriptColumns(script, table->name);
        if (columns.isEmpty())
            throw StoreError(QCoreApplication::translate("store", "it holds no table %1").arg(table->name), QString(),
                             StoreError::Kind::NotADatabase);
        for (const QString &column : table->storedColumnNames()) {
            // An archive of a database made before the row versions is restored
            // as such; `school-db upgrade` adds them.
            if (column != rowVersionColumn() && !columns.contains(column))
                throw StoreError(QCoreApplication::translate("store", "the table %1 has no column %2").arg(table->name, column), QString(),
                                 StoreError::Kind::NotADatabase);
        }
    }
}

RestoreResult restoreServerDatabase(const QString &backup, Database &db, const QString &keepAs,
                                    const KeepGoing &keepGoing)
{
    // The store refuses, not only the menu: a restore replaces every clerk's work.
    const Access access = accessOf(db);
    if (!mayActForOthers(access))
        throw StoreError(QCoreApplication::translate("store", "Only the owner of the tables or a head of the office (role school_head) may "
                                        "restore; this login is %1.")
                             .arg(access == Access::None ? QCoreApplication::translate("store", "granted none of the program's roles")
                                                         : QCoreApplication::translate("store", "a %1").arg(groupRoleName(access))));
    const QString archive = archiveArgument(backup);
    const QByteArray entries = ownEntries(archive);
    checkProgramVersion(clientCommand(QStringLiteral("pg_restore"), QString(), {}), db);
    // Refused before anything is written, and looked at again after the dump, which
    // takes a while.
    checkNoOneAtWork(db);
    RestoreResult result;
    result.keptAs = keepWhatItHolds(db, keepAs, keepGoing);
    checkNoOneAtWork(db);
    restoreOwnEntries(db, archive, entries, keepGoing);
    result.counts = tableCounts(db);
    return result;
}

QString serverBeforeRestorePath(const QString &backup, const QString &target)
{
    // displayName() ends with the database's name, libpq's default filled in.
    QString name = Location::parse(target).displayName().section(u'/', -1);
    if (name.isEmpty())
        name = QStringLiteral("database");
    return QFileInfo(backup).absoluteDir().filePath(name + QStringLiteral(".before-restore"));
}

} // namespace store
