#include "serverbackup.h"

#include "database.h"
#include "dialect.h"
#include "location.h"
#include "partialfile.h"
#include "schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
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
        throw StoreError(QStringLiteral("Cannot start %1: %2").arg(command.program, process.errorString()));
    process.closeWriteChannel();
    do {
        if (keepGoing && !keepGoing()) {
            process.kill();
            process.waitForFinished(-1);
            throw StoreError(QStringLiteral("%1 was cancelled.").arg(QFileInfo(command.program).fileName()));
        }
    } while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning);
    Finished finished{process.readAllStandardOutput(), QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
    if (process.exitStatus() != QProcess::NormalExit)
        throw StoreError(QStringLiteral("%1 stopped before its end: %2").arg(QFileInfo(command.program).fileName(),
                                                                              process.errorString()));
    if (process.exitCode() != 0) {
        const StoreError::Kind kind = finished.err.contains(QLatin1String("no password supplied"))
            ? StoreError::Kind::PasswordNeeded
            : StoreError::Kind::Other;
        throw StoreError(finished.err.isEmpty() ? QStringLiteral("%1 failed (exit code %2)")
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
        throw StoreError(QStringLiteral("%1 is of PostgreSQL %2, older than the server's PostgreSQL %3: install the "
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
        throw StoreError(QStringLiteral("The database is in use: another connection is reading or saving in it (%1). "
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
            QStringLiteral("Cannot keep what the database holds as %1: %2").arg(keepAs, error.description()),
            error.nativeCode(), error.kind());
    } catch (const std::runtime_error &error) {
        // The partial file's own failure names the file.
        throw StoreError(
            QStringLiteral("Cannot keep what the database holds: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace

namespace {

// libpq reads a service file's value to the end of its line, blanks at the end cut off.
std::shared_ptr<QTemporaryFile> sslPasswordService(const QString &sslPassword, QProcessEnvironment &environment)
{
    if (sslPassword.contains(u'\n') || sslPassword.contains(u'\r') || sslPassword.back().isSpace())
        throw StoreError(QStringLiteral("The client key's password (sslpassword) holds a line break or ends in a "
                                        "blank, which the PostgreSQL client programs cannot be given."));
    auto file = std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("school-office-XXXXXX.conf")));
    // A temporary file is made readable by its owner only.
    const QByteArray service = "school-office";
    if (!file->open() || file->write("[" + service + "]\nsslpassword=" + sslPassword.toUtf8() + "\n") < 0
        || !file->flush())
        throw StoreError(QStringLiteral("Cannot write the client programs' service file: %1").arg(file->errorString()));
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
        throw StoreError(QStringLiteral("%1 was not found: install the PostgreSQL client programs "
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
        throw StoreError(QStringLiteral("there is no such file"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
        throw StoreError(QStringLiteral("it is a backup of a database file, not of a server's database: restore it "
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
            throw StoreError(QStringLiteral("it holds no table %1").arg(table->name), QString(),
                             StoreError::Kind::NotADatabase);
        for (const QString &column : table->storedColumnNames()) {
            // An archive of a database made before the row versions is restored
            // as such; `school-db upgrade` adds them.
            if (column != rowVersionColumn() && !columns.contains(column))
                throw StoreError(QStringLiteral("the table %1 has no column %2").arg(table->name, column), QString(),
                                 StoreError::Kind::NotADatabase);
        }
    }
}

RestoreResult restoreServerDatabase(const QString &backup, Database &db, const QString &keepAs,
                                    const KeepGoing &keepGoing)
{
    const ClientCommand restore =
        clientCommand(QStringLiteral("pg_restore"), db.path(),
                      // One transaction: the target is wholly the backup or as it was. The
                      // tables are dropped and made again, which their owner may do (the
                      // role that ran `init`), so no superuser is needed. They keep that
                      // owner, and the clerks' grants come with the archive.
                      {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                       archiveArgument(backup)});
    checkProgramVersion(restore, db);
    // Refused before anything is written, and looked at again after the dump, which
    // takes a while.
    checkNoOneAtWork(db);
    RestoreResult result;
    result.keptAs = keepWhatItHolds(db, keepAs, keepGoing);
    checkNoOneAtWork(db);
    run(restore, keepGoing);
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
