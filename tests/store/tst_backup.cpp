#include "backup.h"
#include "database.h"
#include "storeerror.h"
#include "storefailure.h"
#include "testdb.h"
#include "verify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

using store::Database;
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
    void restoreRefusesATargetInUse_data();
    void restoreRefusesATargetInUse();
    void verifyCountsAndListsOrphans();
    void verifyFindsDamage();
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
    QCOMPARE(allRows(copy), committed);
    QVERIFY(store::checkBackup(copy).size() == 4);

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
    // Writes beyond a limit fail as on a full disk (the engine calls it an I/O error).
    QTest::newRow("disk full") << "copy.mdb" << true << "copy.mdb: disk I/O error";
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

    StoreError error("");
    {
        std::unique_ptr<FileSizeLimit> limit(fullDisk ? new FileSizeLimit(64 * 1024) : nullptr);
        error = storeFailure([&] { store::backupDatabase(db.path(), dir.filePath(target)); });
    }
    QVERIFY2(error.description().contains(message), qPrintable(error.description()));
    QCOMPARE(strayFiles(dir.path(), {}), QStringList());
}

void TestBackup::restoreRefusesAnUnsoundBackup_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("truncated") << "truncated" << "malformed";
    QTest::newRow("garbage") << "garbage" << "not a database";
    QTest::newRow("empty") << "empty" << "no such table: student_data";
    QTest::newRow("another application's") << "foreign" << "no such table: student_data";
    QTest::newRow("a column missing") << "column" << "has no column credit";
    QTest::newRow("missing") << "missing" << "no such file";
}

void TestBackup::restoreRefusesAnUnsoundBackup()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestDb db;
    fillSmallSchool(db);
    QTemporaryDir dir;
    const QString target = dir.filePath("School.MDB");
    store::backupDatabase(db.path(), target);
    const QByteArray before = contents(target);
    addStudents(db, 500);

    const QString backup = dir.filePath("backup.mdb");
    if (kind == "truncated") {
        store::backupDatabase(db.path(), backup);
        writeFile(backup, contents(backup).left(contents(backup).size() / 2));
    } else if (kind == "garbage") {
        writeFile(backup, QByteArray(8192, 'x'));
    } else if (kind == "empty") {
        writeFile(backup, {});
    } else if (kind == "foreign" || kind == "column") {
        Database::OpenOptions options;
        options.create = true;
        options.checkTables = false;
        const std::shared_ptr<Database> other = Database::Open(backup, options);
        if (kind == "foreign") {
            other->Execute("CREATE TABLE invoices (number TEXT, amount REAL)");
        } else {
            for (const char *statement : {"CREATE TABLE student_data (student_no, cname, birthplace, birthday, sex,"
                                             " id_no, subject, year, period, class, local_address, now_address,"
                                             " telephone, portable_tel, graduate_year, graduate_school, graduated,"
                                             " guardian, occupation, relation, guardian_address, guardian_tel, id)",
                                             "CREATE TABLE course (sub_no, sub_name, id)",
                                             "CREATE TABLE select_father (register_no, student_no, register_date, id)",
                                             "CREATE TABLE select_son (register_no, sub_no, id)"})
                other->Execute(statement);
        }
    }

    const StoreError error = storeFailure([&] { store::restoreDatabase(backup, target); });
    QVERIFY2(error.description().contains(message), qPrintable(error.description()));
    QVERIFY2(error.description().contains("was left as it was"), qPrintable(error.description()));
    QCOMPARE(contents(target), before);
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
    const QString target = dir.filePath("School.MDB");
    // What a restore is for: a file the engine no longer reads.
    writeFile(target, damagedBytes);

    const store::RestoreResult result = store::restoreDatabase(backup, target);
    QCOMPARE(allRows(target), saved);
    QCOMPARE(result.keptAs, store::beforeRestorePath(target));
    QCOMPARE(contents(result.keptAs), damagedBytes);
    QCOMPARE(result.counts.size(), 4);
    QCOMPARE(result.counts.at(0).rows, 2);
    QCOMPARE(result.counts.at(3).rows, 2);
    QCOMPARE(strayFiles(dir.path(), {"School.MDB", "backup.mdb", "School.MDB.before-restore"}), QStringList());

    // Restoring again over a sound file works the same way, through its lock.
    db.addStudent("S009", "新生");
    store::backupDatabase(db.path(), backup + "2");
    store::restoreDatabase(backup + "2", target);
    QCOMPARE(allRows(target), allRows(db.path()));
    QCOMPARE(allRows(result.keptAs), saved);
}

void TestBackup::restoreRefusesATargetInUse_data()
{
    QTest::addColumn<bool>("otherProgram");
    QTest::addColumn<QString>("message");
    QTest::newRow("a connection inside a save") << false << "in use by another program";
    // A program that keeps the file open would go on writing into the replaced file.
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
    const QByteArray before = contents(db.path());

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
        QCOMPARE(contents(db.path()), before);
    }
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 3);
    QVERIFY(!QFileInfo::exists(store::beforeRestorePath(db.path())));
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
