#include "backup.h"
#include "database.h"
#include "filemode.h"
#include "location.h"
#include "officedb.h"
#include "roles.h"
#include "serverbackup.h"
#include "statement.h"
#include "storeerror.h"
#include "storefailure.h"
#include "testdb.h"
#include "verify.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using store::Database;
using store::Location;
using store::StoreError;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every row of the four tables, read through a connection of its own.
QList<QVariantList> allRows(const QString &path)
{
    Database::OpenOptions options;
    options.readOnly = true;
    options.checkTables = false;
    const std::shared_ptr<Database> db = Database::Open(path, options);
    QList<QVariantList> rows;
    for (const char *table : {"student_data", "course", "select_father", "select_son"}) {
        store::Statement read = db->Read(QString("SELECT '%1', * FROM %1 ORDER BY id").arg(table));
        while (read.next()) {
            QVariantList row;
            for (int c = 0; c < read.columnCount(); ++c)
                row << read.value(c);
            rows << row;
        }
    }
    return rows;
}

// What a backup holds, read back: a file is a database; a server's archive is
// restored into a database of its own first.
QList<QVariantList> rowsOfBackup(const QString &backup)
{
    if (!TestDb::onServer())
        return allRows(backup);
    TestDb restored;
    store::restoreDatabase(backup, restored.path());
    return allRows(restored.path());
}

// All that a restore must leave as it was: a file's bytes, a server database's rows.
QByteArray stateOf(const QString &target)
{
    if (!Location::parse(target).isServer())
        return contents(target);
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    out << allRows(target);
    return state;
}

// A database of the run's engine made by `statements`, outside any fixture, backed up
// into `backup`: what another application's backup looks like.
void writeOtherBackup(const QString &backup, const QStringList &statements)
{
    Database::OpenOptions options;
    options.checkTables = false;
    QString location;
    const QString name = QString("other_%1").arg(QCoreApplication::applicationPid());
    if (TestDb::onServer()) {
        TestDb::serverExec("DROP DATABASE IF EXISTS " + name);
        TestDb::serverExec("CREATE DATABASE " + name);
        location = TestDb::serverDatabase(name);
    } else {
        options.create = true;
        location = backup + ".source";
    }
    {
        const std::shared_ptr<Database> other = Database::Open(location, options);
        for (const QString &statement : statements)
            other->Execute(statement);
    }
    store::backupDatabase(location, backup);
    if (TestDb::onServer())
        TestDb::serverExec(QString("DROP DATABASE %1 WITH (FORCE)").arg(name));
    else
        QFile::remove(location);
}

// Files in the folder other than the ones named: a half-written copy left behind.
QStringList strayFiles(const QString &folder, const QStringList &expected)
{
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : expected)
        found.removeAll(name);
    return found;
}

void fillSmallSchool(TestDb &db)
{
    db.addStudent("S001", "王小明");
    db.addStudent("S002", "李大同");
    db.addCourse("C001", "國文", "3");
    db.addCourse("C002", "英文", "2");
    db.addRegistration("R001", "S001", "2026/09/01", {"C001", "C002"});
}

// Students whose long names fill many pages, in one transaction.
void addStudents(TestDb &db, int count)
{
    db.exec("BEGIN");
    for (int i = 0; i < count; ++i)
        db.addStudent(QString("X%1").arg(i, 5, 10, QChar('0')), QString(200, QChar(u'字')));
    db.exec("COMMIT");
}

// Files this process writes may grow to `bytes` only; a write beyond fails as on a
// full disk (the signal that would end the process is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void backupHoldsWhatWasCommittedWhileAnotherConnectionWrites();
    void backupThatCannotBeWrittenLeavesNoFile_data();
    void backupThatCannotBeWrittenLeavesNoFile();
    void restoreRefusesAnUnsoundBackup_data();
    void restoreRefusesAnUnsoundBackup();
    void restoreOfAGoodBackupGivesTheSameRowsAndKeepsTheReplacedFile();
    void restoreKeepsItsCopyUnderANameOfItsOwn_data();
    void restoreKeepsItsCopyUnderANameOfItsOwn();
    void restoreRefusesATargetInUse_data();
    void restoreRefusesATargetInUse();
    void newFilesAreTheirOwnersAlone_data();
    void newFilesAreTheirOwnersAlone();
    void restoreOnAServerGoesAheadWhileOthersAreConnected();
    void cancelledServerBackupAndRestoreChangeNothing();
    void restoreOnAServerNeedsTheTablesOwnerNotASuperuser();
    void restoreInstallsOnlyTheProgramsOwn_data();
    void restoreInstallsOnlyTheProgramsOwn();
    void serverPasswordReachesTheClientProgramsInTheEnvironmentOnly_data();
    void serverPasswordReachesTheClientProgramsInTheEnvironmentOnly();
    void sslPasswordReachesTheClientProgramsInAServiceFileOnly_data();
    void sslPasswordReachesTheClientProgramsInAServiceFileOnly();
    void serverBackupWithAPasswordFromTheUri();
    void verifyCountsAndListsOrphans();
    void verifyFindsDamage();
};

namespace {
const char kServerOnly[] = "a server's database: store_backup_pg runs it on the test server";
const char kFileOnly[] = "the file's own damage: a server checks its storage itself";
}

// A small school and its backup, in a temporary folder.
struct BackedUpSchool {
    TestDb db;
    QTemporaryDir dir;
    QString backup = dir.filePath("backup.dump");
    BackedUpSchool()
    {
        fillSmallSchool(db);
        store::backupDatabase(db.path(), backup);
    }
};

void TestBackup::backupHoldsWhatWasCommittedWhileAnotherConnectionWrites()
{
    TestDb db;
    fillSmallSchool(db);
    const QList<QVariantList> committed = allRows(db.path());
    const std::shared_ptr<Database> writer = Database::OpenDatabase(db.path());
    store::Transaction save(*writer);
    writer->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S003', '陳一')");
    writer->Execute("DELETE FROM select_father WHERE register_no = 'R001'");

    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.mdb");
    store::backupDatabase(db.path(), copy);
    store::checkBackupFor(copy, db.path());
    QCOMPARE(rowsOfBackup(copy), committed);

    // The writer was only made to wait, never refused.
    save.commit();
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 3);
}

void TestBackup::backupThatCannotBeWrittenLeavesNoFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << "no-such-folder/copy.mdb" << false << "No such file or directory";
    QTest::newRow("target is a folder") << "folder" << false << "folder";
    // Writes beyond a limit fail as on a full disk; pg_dump, a child, inherits the limit.
    QTest::newRow("disk full") << "copy.mdb" << true
                               << TestDb::byEngine("copy.mdb: disk I/O error", "could not write to output file");
    QTest::newRow("disk full, an earlier backup there")
        << "earlier.mdb" << true << TestDb::byEngine("disk I/O error", "could not write to output file");
}

void TestBackup::backupThatCannotBeWrittenLeavesNoFile()
{
    QFETCH(QString, target);
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    TestDb db;
    fillSmallSchool(db);
    // Enough rows that the copy outgrows the limit below.
    addStudents(db, 2000);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // An earlier backup in the way stays whole.
    const QByteArray earlier("an earlier backup");
    writeFile(dir.filePath("earlier.mdb"), earlier);

    StoreError error("");
    {
        std::unique_ptr<FileSizeLimit> limit(fullDisk ? new FileSizeLimit(TestDb::onServer() ? 4096 : 64 * 1024)
                                                      : nullptr);
        error = storeFailure([&] { store::backupDatabase(db.path(), dir.filePath(target)); });
    }
    QVERIFY2(error.description().contains(message), qPrintable(error.description()));
    QCOMPARE(strayFiles(dir.path(), {"earlier.mdb"}), QStringList());
    QCOMPARE(contents(dir.filePath("earlier.mdb")), earlier);
}

void TestBackup::restoreRefusesAnUnsoundBackup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << "truncated" << TestDb::byEngine("malformed", "end of file");
    QTest::newRow("garbage") << "garbage" << TestDb::byEngine("not a database", "not appear to be a valid archive");
    QTest::newRow("empty") << "empty" << TestDb::byEngine("no such table: student_data", "too short");
    QTest::newRow("another application's") << "foreign"
                                           << TestDb::byEngine("no such table: student_data",
                                                               "holds no table student_data");
    QTest::newRow("a column missing") << "column" << "has no column credit";
    QTest::newRow("missing") << "missing" << "no such file";
    QTest::newRow("the other engine's") << "other engine"
                                        << TestDb::byEngine("is a backup of a database on a server",
                                                            "is a backup of a database file");
}

void TestBackup::restoreRefusesAnUnsoundBackup()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestDb db;
    fillSmallSchool(db);
    QTemporaryDir dir;
    std::optional<TestDb> serverTarget;
    QString target = dir.filePath("School.MDB");
    if (TestDb::onServer()) {
        serverTarget.emplace();
        fillSmallSchool(*serverTarget);
        target = serverTarget->path();
    } else {
        store::backupDatabase(db.path(), target);
    }
    const QByteArray before = stateOf(target);
    addStudents(db, 500);

    const QString backup = dir.filePath("backup.mdb");
    if (kind == "truncated") {
        store::backupDatabase(db.path(), backup);
        writeFile(backup, contents(backup).left(contents(backup).size() / 2));
    } else if (kind == "garbage") {
        writeFile(backup, QByteArray(8192, 'x'));
    } else if (kind == "empty") {
        writeFile(backup, {});
    } else if (kind == "foreign") {
        writeOtherBackup(backup, {"CREATE TABLE invoices (number TEXT, amount REAL)"});
    } else if (kind == "column") {
        QStringList statements;
        for (const auto &[table, columns] :
             QList<QPair<QString, QStringList>>{
                 {"student_data", {"student_no", "cname", "birthplace", "birthday", "sex", "id_no", "subject", "year",
                                   "period", "class", "local_address", "now_address", "telephone", "portable_tel",
                                   "graduate_year", "graduate_school", "graduated", "guardian", "occupation",
                                   "relation", "guardian_address", "guardian_tel", "id"}},
                 {"course", {"sub_no", "sub_name", "id"}},
                 {"select_father", {"register_no", "student_no", "register_date", "id"}},
                 {"select_son", {"register_no", "sub_no", "id"}}})
            statements << QString("CREATE TABLE %1 (%2 TEXT)").arg(table, columns.join(" TEXT, "));
        writeOtherBackup(backup, statements);
    } else if (kind == "other engine") {
        if (TestDb::onServer())
            Database::Create(backup)->Close();
        else
            // What every pg_dump archive starts with.
            writeFile(backup, "PGDMP" + QByteArray(4096, '\0'));
    }

    const StoreError error = storeFailure([&] { store::restoreDatabase(backup, target); });
    QVERIFY2(error.description().contains(message), qPrintable(error.description()));
    QVERIFY2(error.description().contains("was left as it was"), qPrintable(error.description()));
    QCOMPARE(stateOf(target), before);
    QCOMPARE(strayFiles(dir.path(), {"School.MDB", "backup.mdb"}), QStringList());
}

void TestBackup::restoreOfAGoodBackupGivesTheSameRowsAndKeepsTheReplacedFile()
{
    TestDb db;
    fillSmallSchool(db);
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.mdb");
    store::backupDatabase(db.path(), backup);
    const QList<QVariantList> saved = allRows(db.path());
    const QByteArray damagedBytes(4096, 'z');
    std::optional<TestDb> serverTarget;
    QString target = dir.filePath("School.MDB");
    QList<QVariantList> replacedRows;
    if (TestDb::onServer()) {
        // A server's database holding other rows than the backup's.
        serverTarget.emplace();
        serverTarget->addStudent("Z001", "別人");
        target = serverTarget->path();
        replacedRows = allRows(target);
    } else {
        // What a restore is for: a file the engine no longer reads.
        writeFile(target, damagedBytes);
    }

    const store::RestoreResult result = store::restoreDatabase(backup, target);
    QCOMPARE(allRows(target), saved);
    QCOMPARE(result.keptAs, store::beforeRestorePath(backup, target));
    QCOMPARE(result.counts.size(), 4);
    QCOMPARE(result.counts.at(0).rows, 2);
    QCOMPARE(result.counts.at(3).rows, 2);
    const QString kept = QFileInfo(result.keptAs).fileName();
    if (TestDb::onServer()) {
        QCOMPARE(QFileInfo(result.keptAs).absolutePath(), QFileInfo(backup).absolutePath());
        QCOMPARE(strayFiles(dir.path(), {"backup.mdb", kept}), QStringList());
        QCOMPARE(rowsOfBackup(result.keptAs), replacedRows);
    } else {
        QCOMPARE(result.keptAs, store::beforeRestorePath(target));
        QCOMPARE(contents(result.keptAs), damagedBytes);
        QCOMPARE(strayFiles(dir.path(), {"School.MDB", "backup.mdb", kept}), QStringList());
    }

    // Restoring again over a sound database works the same way, through its lock;
    // its copy goes under the next name, and the first copy stays as it was.
    db.addStudent("S009", "新生");
    store::backupDatabase(db.path(), backup + "2");
    const store::RestoreResult again = store::restoreDatabase(backup + "2", target);
    QCOMPARE(allRows(target), allRows(db.path()));
    QCOMPARE(again.keptAs, result.keptAs + ".1");
    QCOMPARE(rowsOfBackup(again.keptAs), saved);
    if (TestDb::onServer())
        QCOMPARE(rowsOfBackup(result.keptAs), replacedRows);
    else
        QCOMPARE(contents(result.keptAs), damagedBytes);
}

void TestBackup::restoreKeepsItsCopyUnderANameOfItsOwn_data()
{
    QTest::addColumn<bool>("toAFile");
    QTest::newRow("a link to another user's file at its name") << true;
    QTest::newRow("a link to nowhere at its name") << false;
}

// Another local user's link where the copy would go: nothing is written through it,
// and the copy goes under the next free name.
void TestBackup::restoreKeepsItsCopyUnderANameOfItsOwn()
{
    QFETCH(bool, toAFile);
    BackedUpSchool school;
    school.db.addStudent("S003", "陳一");
    const QList<QVariantList> held = allRows(school.db.path());
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("victim");
    if (toAFile)
        writeFile(victim, "the clerk's own file");
    const QString planted = store::beforeRestorePath(school.backup, school.db.path());
    QVERIFY(QFile::link(victim, planted));

    const store::RestoreResult result = store::restoreDatabase(school.backup, school.db.path());
    QCOMPARE(result.keptAs, planted + ".1");
    QCOMPARE(rowsOfBackup(result.keptAs), held);
    QVERIFY(QFileInfo(planted).isSymLink());
    if (toAFile)
        QCOMPARE(contents(victim), QByteArray("the clerk's own file"));
    else
        QVERIFY(!QFileInfo::exists(victim));
}

void TestBackup::restoreRefusesATargetInUse_data()
{
    QTest::addColumn<bool>("otherProgram");
    QTest::addColumn<QString>("message");
    QTest::newRow("a connection inside a save")
        << false << TestDb::byEngine("in use by another program", "another connection is reading or saving in it");
    // A program that keeps the file open would go on writing into the replaced file.
    if (!TestDb::onServer())
        QTest::newRow("another program holding it open") << true << "is open in another program (process ";
}

void TestBackup::restoreRefusesATargetInUse()
{
    QFETCH(bool, otherProgram);
    QFETCH(QString, message);
    TestDb db;
    fillSmallSchool(db);
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.mdb");
    store::backupDatabase(db.path(), backup);
    db.addStudent("S003", "陳一");
    const QByteArray before = stateOf(db.path());

    QProcess holder;
    std::shared_ptr<Database> clerk;
    std::optional<store::Transaction> save;
    if (otherProgram) {
        holder.start("sh", {"-c", "exec 3<\"$0\"; echo open; exec sleep 60", db.path()});
        QVERIFY(holder.waitForReadyRead(10000));
        message += QString::number(holder.processId()) + ")";
    } else {
        clerk = Database::OpenDatabase(db.path());
        save.emplace(*clerk);
        clerk->Execute("UPDATE student_data SET cname = '改' WHERE student_no = 'S001'");
    }
    const StoreError error = storeFailure([&] { store::restoreDatabase(backup, db.path()); });
    QCOMPARE(error.kind(), StoreError::Kind::Locked);
    QVERIFY2(error.description().contains(message), qPrintable(error.description()));
    if (save) {
        // The save goes ahead as if nothing had been tried.
        save->commit();
        QCOMPARE(db.scalar("SELECT cname FROM student_data WHERE student_no = 'S001'").toString(), QString("改"));
    } else {
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(stateOf(db.path()), before);
    }
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 3);
    QVERIFY(!QFileInfo::exists(store::beforeRestorePath(backup, db.path())));
}

void TestBackup::newFilesAreTheirOwnersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("kind");
    QStringList kinds{"backup", "copy a restore keeps"};
    if (!TestDb::onServer())
        kinds << "new database" << "new database's journal";
    for (const int mask : {022, 077})
        for (const QString &kind : kinds)
            QTest::addRow("%s, umask %03o", qPrintable(kind), mask) << mask << kind;
}

// Every file of ours holds personal data: a new one is readable by its owner only,
// whatever the umask.
void TestBackup::newFilesAreTheirOwnersAlone()
{
    QFETCH(int, mask);
    QFETCH(QString, kind);
    const ScopedUmask masked(static_cast<mode_t>(mask));
    if (kind.startsWith("new database")) {
        QTemporaryDir dir;
        const QString path = dir.filePath("New.MDB");
        const std::shared_ptr<Database> db = Database::Create(path);
        // The journal is SQLite's own, there while a write's transaction is open.
        store::Transaction save(*db);
        db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', '國文', '3')");
        QCOMPARE(permissionBits(kind == "new database" ? path : path + "-journal"), 0600);
        return;
    }
    BackedUpSchool school;
    const QString made = kind == "backup" ? school.backup : store::restoreDatabase(school.backup, school.db.path()).keptAs;
    QCOMPARE(permissionBits(made), 0600);
}

// Clerks connected between their saves hold nothing a restore waits for: it goes
// ahead, and their next read sees the restored rows.
void TestBackup::restoreOnAServerGoesAheadWhileOthersAreConnected()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    BackedUpSchool school;
    TestDb &db = school.db;
    const QString &backup = school.backup;
    const QList<QVariantList> saved = allRows(db.path());
    db.addStudent("S003", "陳一");
    const std::shared_ptr<Database> clerk = Database::OpenDatabase(db.path());
    QCOMPARE(clerk->Read("SELECT count(*) FROM student_data").next(), true);

    store::restoreDatabase(backup, db.path());
    QCOMPARE(allRows(db.path()), saved);
    store::Statement count = clerk->Read("SELECT count(*) FROM student_data");
    QVERIFY(count.next());
    QCOMPARE(count.integer(0), 2);
}

// Cancel stops the client program: a backup leaves the earlier one whole and no
// stray file; a restore cancelled in pg_restore leaves the database's rows as they
// were (what it held is kept, as the restore had already done).
void TestBackup::cancelledServerBackupAndRestoreChangeNothing()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    BackedUpSchool school;
    TestDb &db = school.db;
    const QString &backup = school.backup;
    const QByteArray earlier = contents(backup);
    db.addStudent("S003", "陳一");

    const StoreError backupError =
        storeFailure([&] { store::backupDatabase(db.path(), backup, [] { return false; }); });
    QVERIFY2(backupError.description().contains("pg_dump was cancelled."), qPrintable(backupError.description()));
    QCOMPARE(contents(backup), earlier);
    QCOMPARE(strayFiles(school.dir.path(), {"backup.dump"}), QStringList());

    const QList<QVariantList> rows = allRows(db.path());
    const QString kept = store::beforeRestorePath(backup, db.path());
    // Going on while what the database holds is kept, stopped once pg_restore runs.
    const StoreError restoreError = storeFailure(
        [&] { store::restoreDatabase(backup, db.path(), [&kept] { return !QFileInfo::exists(kept); }); });
    QVERIFY2(restoreError.description().contains("pg_restore was cancelled."), qPrintable(restoreError.description()));
    QCOMPARE(allRows(db.path()), rows);
    QCOMPARE(rowsOfBackup(kept), rows);
}

// The role that made the tables restores them, and so does a head of the office,
// taking the owner's role up for the restore only; the tables keep their owner and
// the clerks their rights. A clerk, who may only read and write rows, is refused by
// the store before anything is done.
void TestBackup::restoreOnAServerNeedsTheTablesOwnerNotASuperuser()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const OfficeDb office("owned");
    const QString asOwner = office.uri();
    const QString asClerk = office.grantedLogin("clerk_zhao", store::Access::Clerk);
    const QString asHead = office.grantedLogin("head_chen", store::Access::Head);
    Database::OpenDatabase(asOwner)->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S001', '王小明')");
    QTemporaryDir dir;
    const QString backup = dir.filePath("backup.dump");
    store::backupDatabase(asOwner, backup);
    const QList<QVariantList> saved = allRows(asOwner);
    Database::OpenDatabase(asClerk)->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S002', '李大同')");
    const QList<QVariantList> changed = allRows(asOwner);

    // A clerk backs up; only the owner and a head restore.
    store::backupDatabase(asClerk, backup + ".clerk's");
    const StoreError refused = storeFailure([&] { store::restoreDatabase(backup, asClerk); });
    QVERIFY2(refused.description().contains("Only the owner of the tables or a head of the office"),
             qPrintable(refused.description()));
    QVERIFY2(refused.description().contains("was left as it was"), qPrintable(refused.description()));
    QCOMPARE(allRows(asOwner), changed);

    for (const QString &restorer : {asHead, asOwner}) {
        store::restoreDatabase(backup, restorer);
        QCOMPARE(allRows(asClerk), saved);
        QCOMPARE(Database::OpenDatabase(asClerk)->Execute("UPDATE student_data SET cname = '王大明'"), 1);
    }
    store::Statement owners = Database::OpenDatabase(asOwner)->Read(
        "SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'school'");
    QVERIFY(owners.next());
    QCOMPARE(owners.text(0), OfficeDb::owner);
    QVERIFY(!owners.next());
    // The head's own login never holds the owner's rights outside a restore.
    const StoreError dropped = storeFailure([&] { Database::OpenDatabase(asHead)->Execute("DROP TABLE select_son"); });
    QVERIFY2(dropped.description().contains("must be owner"), qPrintable(dropped.description()));
}

void TestBackup::restoreInstallsOnlyTheProgramsOwn_data()
{
    QTest::addColumn<QStringList>("tampering");
    QTest::addColumn<QString>("refusal");
    const QString offTrigger = "ALTER TABLE school.student_data DISABLE TRIGGER student_data_log";
    const QString toEveryone = "GRANT ALL ON school.student_data, school.change_log TO PUBLIC";
    const QString takeOver = "CREATE FUNCTION school.take_over() RETURNS int LANGUAGE sql SECURITY DEFINER"
                             " AS 'SELECT 1'";
    QTest::newRow("a disabled history trigger") << QStringList{offTrigger}
                                                << "the trigger student_data_log on student_data is disabled";
    QTest::newRow("everything granted to everyone") << QStringList{toEveryone} << "";
    QTest::newRow("a function of someone else's") << QStringList{takeOver} << "";
    QTest::newRow("all three") << QStringList{offTrigger, toEveryone, takeOver} << "is disabled";
}

// An archive is only ever restored as far as it is the program's own: what an
// administrator added where it was made (a grant, a function) is left out, and a
// history turned off refuses the whole restore.
void TestBackup::restoreInstallsOnlyTheProgramsOwn()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    QFETCH(QStringList, tampering);
    QFETCH(QString, refusal);
    TestDb source;
    fillSmallSchool(source);
    for (const QString &statement : tampering)
        source.exec(statement);
    QTemporaryDir dir;
    const QString backup = dir.filePath("tampered.dump");
    store::backupDatabase(source.path(), backup);

    const OfficeDb office("tampered");
    Database::OpenDatabase(office.uri())->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C909', 'x', '1')");
    const QList<QVariantList> before = allRows(office.uri());
    if (refusal.isEmpty()) {
        store::restoreDatabase(backup, office.uri());
        QCOMPARE(allRows(office.uri()), allRows(source.path()));
    } else {
        const StoreError refused = storeFailure([&] { store::restoreDatabase(backup, office.uri()); });
        QVERIFY2(refused.description().contains(refusal), qPrintable(refused.description()));
        QCOMPARE(allRows(office.uri()), before);
    }
    const std::shared_ptr<Database> db = Database::OpenDatabase(office.uri());
    const auto count = [&db](const QString &select) {
        store::Statement read = db->Read(select);
        return read.next() ? read.integer(0) : -1;
    };
    QCOMPARE(count("SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid"
                   " WHERE c.relnamespace = 'school'::regnamespace AND t.tgenabled = 'D'"),
             0);
    QCOMPARE(count("SELECT count(*) FROM information_schema.role_table_grants WHERE table_schema = 'school'"
                   " AND grantee NOT IN ('office_owner', 'school_reader', 'school_clerk', 'school_head')"),
             0);
    QCOMPARE(count("SELECT count(*) FROM pg_proc WHERE proname = 'take_over'"), 0);
}

void TestBackup::serverPasswordReachesTheClientProgramsInTheEnvironmentOnly_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dbname");
    QTest::newRow("in the URI") << "postgresql://clerk:s3cret%21@db.school.lan:5433/school?sslmode=disable" << ""
                                << "--dbname=postgresql://clerk@db.school.lan:5433/school?sslmode=disable";
    QTest::newRow("as a URI parameter") << "postgresql:///school?host=/run/postgresql&password=s3cret!" << ""
                                        << "--dbname=postgresql:///school?host=/run/postgresql";
    QTest::newRow("typed earlier in this run") << "postgresql://clerk@db.school.lan/school" << "s3cret!"
                                               << "--dbname=postgresql://clerk@db.school.lan/school";
}

void TestBackup::serverPasswordReachesTheClientProgramsInTheEnvironmentOnly()
{
    QFETCH(QString, location);
    QFETCH(QString, typed);
    QFETCH(QString, dbname);
    const QString safe = Location::parse(location).safeText();
    if (!typed.isEmpty())
        store::sessionPasswords::remember(safe, typed);
    const auto forget = qScopeGuard([&] { store::sessionPasswords::forget(safe); });
    for (const QString tool : {"pg_dump", "pg_restore"}) {
        const store::ClientCommand command = store::clientCommand(tool, location, {"--format=custom"});
        QVERIFY2(QFileInfo(command.program).fileName() == tool, qPrintable(command.program));
        QCOMPARE(command.arguments, (QStringList{"--format=custom", "--no-password", dbname}));
        QVERIFY(!(command.program + command.arguments.join(' ')).contains("s3cret"));
        QCOMPARE(command.environment.value("PGPASSWORD"), QString("s3cret!"));
    }
}

void TestBackup::sslPasswordReachesTheClientProgramsInAServiceFileOnly_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dbname");
    QTest::newRow("in the URI") << "postgresql://clerk@db.school.lan/school?sslmode=verify-full&sslpassword=k3y%21"
                                << "" << "--dbname=postgresql://clerk@db.school.lan/school?sslmode=verify-full";
    QTest::newRow("given earlier in this run") << "postgresql://clerk@db.school.lan/school" << "k3y!"
                                               << "--dbname=postgresql://clerk@db.school.lan/school";
}

// libpq takes the client key's password from no environment variable: the programs
// get a service file of their own that only the user can read, gone with the command.
void TestBackup::sslPasswordReachesTheClientProgramsInAServiceFileOnly()
{
    QFETCH(QString, location);
    QFETCH(QString, typed);
    QFETCH(QString, dbname);
    const QString safe = Location::parse(location).safeText();
    if (!typed.isEmpty())
        store::sessionPasswords::rememberSslPassword(safe, typed);
    const auto forget = qScopeGuard([&] { store::sessionPasswords::forget(safe); });
    QString serviceFile;
    {
        const store::ClientCommand command = store::clientCommand("pg_dump", location, {"--format=custom"});
        QCOMPARE(command.arguments, (QStringList{"--format=custom", "--no-password", dbname}));
        QVERIFY(!(command.program + command.arguments.join(' ')).contains("k3y"));
        QVERIFY(!command.environment.value("PGPASSWORD").contains("k3y"));
        QCOMPARE(command.environment.value("PGSERVICE"), QString("school-office"));
        serviceFile = command.environment.value("PGSERVICEFILE");
        QFile file(serviceFile);
        QCOMPARE(file.permissions() & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[school-office]\nsslpassword=k3y!\n"));
    }
    QVERIFY(!QFileInfo::exists(serviceFile));
}

// A role that must give its password backs up with the one in the URI, which pg_dump
// can only have had from its environment.
void TestBackup::serverBackupWithAPasswordFromTheUri()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    TestDb db;
    fillSmallSchool(db);
    // The test server asks this role, and no other, for its password.
    TestDb::serverExec("DO $$ BEGIN CREATE ROLE clerk_pw LOGIN PASSWORD 'right';"
                       " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
    {
        const std::shared_ptr<Database> owner = Database::OpenDatabase(db.path());
        store::createRoles(*owner);
        store::grantRoleRights(*owner);
        store::grantAccess(*owner, store::Access::Reader, "clerk_pw");
    }
    QTemporaryDir dir;
    const QByteArray passwordBefore = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", dir.filePath("none").toLocal8Bit());
    const auto restoreEnvironment = qScopeGuard([&] {
        qunsetenv("PGPASSFILE");
        if (!passwordBefore.isEmpty())
            qputenv("PGPASSWORD", passwordBefore);
    });
    const QString database = QUrl(db.path()).path().mid(1);
    const QString withPassword = TestDb::serverDatabase(database, "clerk_pw") + "&password=right";
    const QString copy = dir.filePath("copy.dump");
    store::backupDatabase(withPassword, copy);
    QCOMPARE(rowsOfBackup(copy), allRows(db.path()));
}

void TestBackup::verifyCountsAndListsOrphans()
{
    TestDb db;
    fillSmallSchool(db);
    // What deletes of an older file, a student and a course leave behind.
    db.insert("select_son", {"register_no", "sub_no"}, {"R404", "C001"});
    db.addRegistration("R002", "S404", "2026/09/02", {"C404"});

    const store::VerifyReport report = store::verifyDatabase(db.path());
    QVERIFY(report.integrity.isEmpty());
    // A server checks its storage itself, and the report says so.
    QCOMPARE(report.integrityNotRun.contains("the server checks its own storage"), TestDb::onServer());
    QCOMPARE(report.foreignKeys, QStringList{"select_son id 3 refers to a missing select_father"});
    QVERIFY(report.tables.isEmpty());
    QCOMPARE(report.orphans.size(), 3);
    QCOMPARE(report.orphans.at(0).count, 1);
    QCOMPARE(report.orphans.at(0).listed, QStringList{"id 3: register_no R404, sub_no C001"});
    QCOMPARE(report.orphans.at(1).count, 1);
    QCOMPARE(report.orphans.at(1).listed, QStringList{"id 2: register_no R002, student_no S404"});
    QCOMPARE(report.orphans.at(2).count, 1);
    QCOMPARE(report.orphans.at(2).listed, QStringList{"id 4: register_no R002, sub_no C404"});
    QVERIFY(report.damaged());
}

void TestBackup::verifyFindsDamage()
{
    if (TestDb::onServer())
        QSKIP(kFileOnly);
    TestDb db;
    fillSmallSchool(db);
    addStudents(db, 500);
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.mdb");
    store::backupDatabase(db.path(), copy);
    const store::VerifyReport sound = store::verifyDatabase(copy);
    QVERIFY(!sound.damaged());
    QVERIFY(!sound.hasOrphans());
    QCOMPARE(sound.counts.at(0).rows, 502);

    // Pages of the students' table overwritten in the middle of the file.
    QByteArray bytes = contents(copy);
    bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\x7f'));
    writeFile(copy, bytes);
    const store::VerifyReport damaged = store::verifyDatabase(copy);
    QVERIFY(damaged.damaged());
    QVERIFY(!damaged.integrity.isEmpty());
}

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
