/*
 * Runs the built school-db as a child process and checks its exit code, what it prints on standard
 * output and standard error, and what it leaves on disk or in a PostgreSQL database. A typical
 * test makes a database with init or demo, runs the command under test, then reads the result back
 * over a connection of its own, so that the program's word is not taken for it. A few tests call
 * the demo and store code in-process instead. initTestCase makes one demo database that later
 * tests read or copy but do not write, and its sizes are expected in several of them. Exit codes
 * are part of what is checked: 0 for success, 1 for a run that failed, 2 for wrong use and 3 for a
 * verify that found problems. The tests of a server's database skip themselves when there is no
 * test server.
 */
#include "badfile.h"
#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "demorows.h"
#include "filemode.h"
#include "history.h"
#include "officedb.h"
#include "programrun.h"
#include "recordset.h"
#include "schema.h"
#include "dialect.h"
#include "statement.h"
#include "storeerror.h"
#include "testdb.h"
#include "version.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

using Run = ProgramRun;
using Environment = QHash<QString, QString>;

// Runs the built school-db with the arguments (and environment, see runProgram) and waits for it.
Run schoolDb(const QStringList &arguments, const QHash<QString, QString> &environment = {})
{
    // Nothing is judged here: a run that failed comes back like one that succeeded, so the caller
    // has to compare exitCode or the output itself.
    return runProgram(SCHOOL_DB_PROGRAM, arguments, environment);
}

// A connection of the test's own, without the check of the tables.
std::shared_ptr<store::Database> open(const QString &path)
{
    // Without this a database lacking the expected tables might be turned away, yet some tests
    // need to look into one: serverRefusalsSayWhatIsWrong counts the tables of a database that was
    // only just created.
    store::Database::OpenOptions options;
    options.checkTables = false;
    return store::Database::Open(path, options);
}

// The rows of a statement, read through a connection of its own.
QList<QVariantList> rows(const QString &path, const QString &statement)
{
    // The pointer open() returns is a temporary, gone at the end of this line, so the loop below
    // relies on the Statement to keep alive what it still needs of the connection.
    store::Statement query = open(path)->Read(statement);
    QList<QVariantList> result;
    while (query.next()) {
        // Values are kept by position, in the order of the statement's columns; callers such as
        // initCreatesTables pick them by index.
        QVariantList row;
        for (int i = 0; i < query.columnCount(); ++i)
            row << query.value(i);
        result << row;
    }
    return result;
}

// The first column of the first row. A statement that returns no rows gives an invalid QVariant,
// whose toInt() is 0 and whose toString() is empty, so a check that expects 0 should use a
// statement that returns a row in any case, such as count(*).
QVariant scalar(const QString &path, const QString &statement)
{
    return rows(path, statement).value(0).value(0);
}

// Replaces whatever the file held. The QFile closes on return, so a school-db started next finds
// all the bytes. A failed QVERIFY leaves only this helper: the failure is recorded, but the
// calling test runs on unless it checks for itself.
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads as empty, just like an empty file, so comparing with some
// expected text also proves that the file is there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows of the four tables in one list, table after table. Ordering by id makes two lists
// comparable with ==. SELECT * takes in id and, where the table has it, row_version, so two
// databases compare equal only if those match too.
QList<QVariantList> allRows(const QString &path)
{
    QList<QVariantList> result;
    for (const char *table : {"student_data", "course", "select_father", "select_son"})
        result += rows(path, QString("SELECT * FROM %1 ORDER BY id").arg(table));
    return result;
}

} // namespace

// Qt Test calls initTestCase first and then the other private slots in the order they are
// declared. A slot named with _data is not a test: it fills a table, and the slot of the same name
// without the suffix runs once for each of its rows, reading them with QFETCH. A new pair needs
// both declarations here, spelled alike, or the rows are not found.
class ToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void initCreatesTables_data();
    void initCreatesTables();
    void keysFollowChanges_data();
    void keysFollowChanges();
    void initRefusesExistingFile();
    void initForceReplacesFile();

    void demoIsDeterministicForASeed();
    void demoRowsKeepWidthsAndFormats_data();
    void demoRowsKeepWidthsAndFormats();
    void demoFillsOnlyAnEmptyDatabase();
    void demoDatabaseOpensInTheStore();
    void filesStayWritableByTheSqliteShell_data();
    void filesStayWritableByTheSqliteShell();
    void studentNumbersStayUniqueToAMillion_data();
    void studentNumbersStayUniqueToAMillion();
    void demoTellsItsProgress();

    void ensureDemoDatabaseMakesAMissingFile();
    void ensureDemoDatabaseLeavesAnExistingFile();
    void ensureDemoDatabaseLeavesNothingWhenItFails();

    void reportWritesTextAndPdf();
    void newFilesAreTheirOwnersAlone_data();
    void newFilesAreTheirOwnersAlone();
    void outputIntoAFifoGoesIntoIt_data();
    void outputIntoAFifoGoesIntoIt();
    void reportIntoAFullDeviceFails();
    void writersReplaceAFileOnlyWithForce_data();
    void writersReplaceAFileOnlyWithForce();
    void notADatabaseNamesTheFile_data();
    void notADatabaseNamesTheFile();
    void reportTellsItsProgressOnATerminalOnly();
    void noWarningWithoutARuntimeFolder_data();
    void noWarningWithoutARuntimeFolder();
    void upgradeBringsAnOlderFileUpToDateOnce();
    void backupRestoreAndVerify();
    void historyPrintsTheChanges();
    void storedControlCharactersReachNoTerminal_data();
    void storedControlCharactersReachNoTerminal();
    void helpAndVersion();
    void wrongUseFails_data();
    void wrongUseFails();
    void speaksTheLanguageOfTheLocale_data();
    void speaksTheLanguageOfTheLocale();
    void countsTakeTheirPluralForms_data();
    void countsTakeTheirPluralForms();

    void serverGetsTheSameRowsAsAFile();
    void serverRefusalsSayWhatIsWrong_data();
    void serverRefusalsSayWhatIsWrong();
    void serverBackupRestoreAndVerify();
    void serverBackupNamesTheClientItLacks_data();
    void serverBackupNamesTheClientItLacks();
    void serverKeepsTheHistory();
    void aLoginGrantedClerkMayOnlyWriteRows();
    void grantAndRevokeSayWhatTheyDid();

private:
    // Shared by the whole run and removed with the object. Since init and demo refuse a file that
    // exists, tests writing here need file names of their own; those that check exactly which
    // files remain make a QTemporaryDir for themselves.
    QTemporaryDir m_dir;
    QString m_demo;  // a demo database shared by the read-only checks
};

// If a check in here fails, Qt Test runs none of the tests, which is wanted because many of them
// depend on m_demo.
void ToolsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_demo = m_dir.filePath("demo.db");
    // Later tests expect these sizes: demoRowsKeepWidthsAndFormats compares all three counts,
    // demoDatabaseOpensInTheStore wants 500 registrations and backupRestoreAndVerify looks for 400
    // student rows. Change them together.
    const Run run = schoolDb({"demo", m_demo, "--students", "400", "--courses", "30", "--registrations", "500"});
    QCOMPARE(run.exitCode, 0);
}

// The columns are listed in the order the table declares them, since the test compares the lists
// whole: a column added, renamed or moved has to be changed here too. row_version stands last,
// which upgradeBringsAnOlderFileUpToDateOnce relies on as well.
void ToolsTest::initCreatesTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("student_data") << "student_data"
        << QStringList{"student_no", "cname", "birthplace", "birthday", "sex", "id_no", "subject",
                       "year", "period", "class", "local_address", "now_address", "telephone",
                       "portable_tel", "graduate_year", "graduate_school", "graduated", "guardian",
                       "occupation", "relation", "guardian_address", "guardian_tel", "id", "row_version"};
    QTest::newRow("course") << "course" << QStringList{"sub_no", "sub_name", "credit", "id", "row_version"};
    QTest::newRow("select_father") << "select_father"
                                   << QStringList{"register_no", "student_no", "register_date", "id", "row_version"};
    QTest::newRow("select_son") << "select_son" << QStringList{"register_no", "sub_no", "id", "row_version"};
}

void ToolsTest::initCreatesTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // One file for each table, because init would refuse the file that the row before had made.
    const QString path = m_dir.filePath("init-" + table + ".db");
    const Run run = schoolDb({"init", path});
    QCOMPARE(run.exitCode, 0);
    QStringList found;
    // table_info gives one row per column, in order, with the column's name at index 1 after its
    // number at index 0.
    for (const QVariantList &row : rows(path, "PRAGMA table_info(" + table + ")"))
        found << row.at(1).toString();
    QCOMPARE(found, columns);
}

// The changes are plain SQL run against the seeded rows: one student, two courses and one
// registration with two selections. Selections follow their registration through both a
// renumbering and a deletion. The links to students and courses follow a renumbering only:
// deleting a student or a course leaves the rows that name it, which is what verify later reports
// as missing.
void ToolsTest::keysFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("renumbered registration carries its selections")
        << "UPDATE select_father SET register_no = '200103010009'"
        << "SELECT count(*) FROM select_son WHERE register_no = '200103010009'" << QVariant(2);
    QTest::newRow("deleted registration takes its selections")
        << "DELETE FROM select_father" << "SELECT count(*) FROM select_son" << QVariant(0);
    QTest::newRow("renumbered student carries the registration")
        << "UPDATE student_data SET student_no = 'A0800009'"
        << "SELECT student_no FROM select_father" << QVariant("A0800009");
    // Only course 0001 is renumbered, so its selection turns to 0009 while the other stays 0002.
    // The inner ORDER BY fixes the order in which the numbers are joined: 0002,0009.
    QTest::newRow("renumbered course carries its selections")
        << "UPDATE course SET sub_no = '0009' WHERE sub_no = '0001'"
        << "SELECT group_concat(sub_no) FROM (SELECT sub_no FROM select_son ORDER BY sub_no)"
        << QVariant("0002,0009");
    // The one registration stays although its student is gone, so the count is 1 and not 0.
    QTest::newRow("deleted student keeps the registration")
        << "DELETE FROM student_data" << "SELECT count(*) FROM select_father" << QVariant(1);
    QTest::newRow("deleted course keeps its selections")
        << "DELETE FROM course" << "SELECT count(*) FROM select_son" << QVariant(2);
}

void ToolsTest::keysFollowChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, check);
    QFETCH(QVariant, expected);
    // The row's name becomes the file's, with dashes for spaces, as in
    // keys-deleted-course-keeps-its-selections.db. Each row thus starts from a file that init has
    // just made.
    const QString path = m_dir.filePath(QString("keys-%1.db").arg(QTest::currentDataTag()).replace(' ', '-'));
    QCOMPARE(schoolDb({"init", path}).exitCode, 0);
    {
        // The block lets go of this connection before scalar() below opens another to read the
        // result.
        const std::shared_ptr<store::Database> db = open(path);
        // The order matters: the student and the courses come before the registration that names
        // the student, the registration before its selections, and the change under test last,
        // when there are rows for it to act on.
        const QStringList statements = {
                 "INSERT INTO student_data (student_no, cname) VALUES ('A0800001', '陳志明')",
                 "INSERT INTO course (sub_no, sub_name, credit) VALUES ('0001', '國文', '2')",
                 "INSERT INTO course (sub_no, sub_name, credit) VALUES ('0002', '英文', '3')",
                 "INSERT INTO select_father (register_no, student_no, register_date)"
                 " VALUES ('200103010001', 'A0800001', '2001/03/01')",
                 "INSERT INTO select_son (register_no, sub_no) VALUES ('200103010001', '0001')",
                 "INSERT INTO select_son (register_no, sub_no) VALUES ('200103010001', '0002')",
                 change};
        for (const QString &statement : statements)
            db->Execute(statement);
    }
    // Compared as text, because the expected value may be an int and the stored one a wider
    // integer or a string; 2 is the same text either way.
    QCOMPARE(scalar(path, check).toString(), expected.toString());
}

// The file holds plain text, not a database, so the refusal has to rest on the file being there,
// not on what is in it. The exit code is 2, as for wrong use, since adding --force would make the
// command valid.
void ToolsTest::initRefusesExistingFile()
{
    const QString path = m_dir.filePath("precious.db");
    writeText(path, "the clerk's only copy");
    const Run run = schoolDb({"init", path});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("already exists"), qPrintable(run.err));
    QCOMPARE(readAll(path), QByteArray("the clerk's only copy"));
}

void ToolsTest::initForceReplacesFile()
{
    const QString path = m_dir.filePath("replaced.db");
    // Five students are put in first so that the count of 0 below proves a new file; with an empty
    // one it would prove nothing.
    QCOMPARE(schoolDb({"demo", path, "--students", "5", "--courses", "3", "--registrations", "2"}).exitCode, 0);
    // A journal a crashed session left behind must not be played into the new file.
    writeText(path + "-journal", "stale");
    QCOMPARE(schoolDb({"init", path, "--force"}).exitCode, 0);
    // SQLite looks for a journal by the database's name plus this suffix, and could roll an old
    // one back into the new file.
    QVERIFY(!QFile::exists(path + "-journal"));
    QCOMPARE(scalar(path, "SELECT count(*) FROM student_data").toInt(), 0);
    // The four tables and the change history.
    QCOMPARE(scalar(path, "SELECT count(*) FROM sqlite_master WHERE type = 'table'").toInt(), 5);
}

void ToolsTest::demoIsDeterministicForASeed()
{
    // Makes a database of fixed sizes where only the name and the seed differ, and returns its
    // rows, or an empty list if the run failed.
    const auto demo = [this](const QString &name, const QString &seed) {
        const QString path = m_dir.filePath(name);
        const Run run = schoolDb({"demo", path, "--students", "50", "--courses", "12", "--registrations", "40",
                                  "--seed", seed});
        return run.exitCode == 0 ? allRows(path) : QList<QVariantList>();
    };
    const QList<QVariantList> first = demo("seed7a.db", "7");
    // Needed before the comparison: two failed runs would both give an empty list and so compare
    // equal.
    QVERIFY(!first.isEmpty());
    QCOMPARE(demo("seed7b.db", "7"), first);
    QVERIFY(demo("seed8.db", "8") != first);
}

void ToolsTest::demoRowsKeepWidthsAndFormats_data()
{
    // Each statement counts the rows that break a rule; none may.
    QTest::addColumn<QString>("offending");
    // Not a count like the others: three comparisons joined by OR give 0 when all the totals are
    // right and 1 as soon as one is off.
    QTest::newRow("counts") << "SELECT (SELECT count(*) FROM student_data) != 400 OR (SELECT count(*) FROM course) != 30"
                               " OR (SELECT count(*) FROM select_father) != 500";
    // GLOB matches the whole value, so this fixes the length at eight characters too. The A08
    // prefix holds for 400 students; it changes only past a hundred thousand, as
    // studentNumbersStayUniqueToAMillion shows.
    QTest::newRow("student numbers")
        << "SELECT count(*) FROM student_data WHERE student_no NOT GLOB 'A08[0-9][0-9][0-9][0-9][0-9]'";
    QTest::newRow("course numbers") << "SELECT count(*) FROM course WHERE sub_no NOT GLOB '[0-9][0-9][0-9][0-9]'";
    QTest::newRow("credits") << "SELECT count(*) FROM course WHERE credit NOT IN ('1', '2', '3', '4')";
    // coalesce makes a NULL name count as an empty one; a bare comparison with NULL is neither
    // true nor false and would not be counted.
    QTest::newRow("course names") << "SELECT count(*) FROM course WHERE coalesce(sub_name, '') = ''";
    // The pattern reads as a date from 2000 to 2009 written without separators, then four digits:
    // 200103010001 is 2001, 03, 01 and 0001. It bounds only the first digit of the month and of
    // the day.
    QTest::newRow("registration numbers")
        << "SELECT count(*) FROM select_father WHERE register_no NOT GLOB '200[0-9][01][0-9][0-3][0-9][0-9][0-9][0-9][0-9]'"
           " OR coalesce(register_date, '') = ''";
    QTest::newRow("codes") << "SELECT count(*) FROM student_data WHERE sex NOT IN ('1', '0') OR graduated NOT IN ('1', '0')";
    // Three well-known keys are expected once each: 3 - 1 - 1 - 1 = 0. Other tests look these keys
    // up by value, such as the registration that demoDatabaseOpensInTheStore finds.
    QTest::newRow("known keys") << "SELECT 3 - (SELECT count(*) FROM select_father WHERE register_no = '200103010001')"
                                   " - (SELECT count(*) FROM student_data WHERE student_no = 'A0800001')"
                                   " - (SELECT count(*) FROM course WHERE sub_no = '0001')";
    QTest::newRow("registrations refer to students")
        << "SELECT count(*) FROM select_father WHERE student_no NOT IN (SELECT student_no FROM student_data)";
    QTest::newRow("selections refer to courses")
        << "SELECT count(*) FROM select_son WHERE sub_no NOT IN (SELECT sub_no FROM course)";
    // A registration without selections counts 0 distinct courses, lies outside 1 to 10, and so is
    // reported.
    QTest::newRow("1 to 10 distinct courses a registration")
        << "SELECT count(*) FROM select_father f WHERE (SELECT count(DISTINCT sub_no) FROM select_son s"
           " WHERE s.register_no = f.register_no) NOT BETWEEN 1 AND 10";
    // SQLite's length() counts characters of text, not bytes, so a Chinese character counts as
    // one. The class must be exactly three characters; the other columns have only an upper limit.
    // The length of NULL is NULL, so a column left NULL is not counted as too long.
    QTest::newRow("student widths")
        << "SELECT count(*) FROM student_data WHERE length(cname) > 16 OR length(birthplace) > 22"
           " OR length(birthday) > 8 OR length(id_no) > 10 OR length(subject) > 15 OR length(year) > 3"
           " OR length(period) > 1 OR length(class) != 3 OR length(local_address) > 63"
           " OR length(now_address) > 63 OR length(telephone) > 11 OR length(portable_tel) > 10"
           " OR length(graduate_year) > 7 OR length(graduate_school) > 20 OR length(guardian) > 16"
           " OR length(occupation) > 15 OR length(relation) > 15 OR length(guardian_address) > 63"
           " OR length(guardian_tel) > 11";
    // unicode() gives the code point of the first character, and 19968 is U+4E00, where the main
    // block of Chinese characters begins. Only the first character is tested; the length covers
    // the rest of the rule.
    QTest::newRow("names are Chinese")
        << "SELECT count(*) FROM student_data WHERE unicode(cname) < 19968 OR length(cname) NOT BETWEEN 2 AND 3";
}

void ToolsTest::demoRowsKeepWidthsAndFormats()
{
    QFETCH(QString, offending);
    // Reads the shared demo database and must not change it, as later tests use it again.
    QCOMPARE(scalar(m_demo, offending).toInt(), 0);
}

// init followed by demo is the allowed path, because the tables are there but empty. A second demo
// is refused with exit code 1, and comparing all rows before and after shows that it neither added
// nor replaced any.
void ToolsTest::demoFillsOnlyAnEmptyDatabase()
{
    const QString path = m_dir.filePath("filled-twice.db");
    QCOMPARE(schoolDb({"init", path}).exitCode, 0);
    QCOMPARE(schoolDb({"demo", path, "--students", "20", "--courses", "5", "--registrations", "10"}).exitCode, 0);
    const QList<QVariantList> before = allRows(path);
    // Another seed, so that rows wrongly written would differ from those already there.
    const Run again = schoolDb({"demo", path, "--seed", "2"});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains("already holds rows"), qPrintable(again.err));
    QCOMPARE(allRows(path), before);
}

// Opens the file through OpenDatabase and not through this test's own open(), so that a database
// made by the command line is met by the store's own way in, its recordsets and its prepared
// statements.
void ToolsTest::demoDatabaseOpensInTheStore()
{
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(m_demo);
    const std::shared_ptr<store::Recordset> headers = db->OpenRecordset(store::statements::registrationHeaders());
    QCOMPARE(headers->RecordCount(), 500);
    // FindFirst reports a miss through NoMatch(), so that is checked before a field is read from
    // the row it stopped at.
    headers->FindFirst("register_no", "200103010001");
    QVERIFY(!headers->NoMatch());
    QCOMPARE(headers->Fields("student_no").toString(), QString("A0800001"));
    const std::shared_ptr<store::Recordset> selections =
        db->OpenRecordset(store::statements::selectionsOf("200103010001"));
    // Each registration has at least one selection. The course's name is not in select_son, so a
    // filled sub_name shows that the statement brings it in from the course.
    QVERIFY(selections->RecordCount() >= 1);
    QVERIFY(!selections->Fields("sub_name").toString().isEmpty());
}

// Each command is one string with its words parted by single spaces, and the test splits it again;
// an argument here can therefore hold no space. A lone @ is where the database's path goes.
void ToolsTest::filesStayWritableByTheSqliteShell_data()
{
    QTest::addColumn<QStringList>("commands");
    const QStringList demo{"demo", "@", "--students", "20", "--courses", "5", "--registrations", "10"};
    QTest::newRow("made by init") << QStringList{"init @"};
    QTest::newRow("made by demo") << QStringList{demo.join(' ')};
    QTest::newRow("filled by demo after init") << QStringList{"init @", demo.join(' ')};
}

// An administrator's sqlite3 shell writes the files school-db makes (unlogged: the
// history is this program's own), and the demo's made-up rows are not in it.
void ToolsTest::filesStayWritableByTheSqliteShell()
{
    QFETCH(QStringList, commands);
    const QString path = m_dir.filePath(QString("shell-%1.db").arg(QTest::currentDataTag()).replace(' ', '-'));
    // The path goes in after the split, so spaces in it would do no harm, and the anchored pattern
    // replaces only an argument that is @ and nothing else.
    for (const QString &command : commands)
        QCOMPARE(schoolDb(command.split(' ').replaceInStrings(QRegularExpression("^@$"), path)).exitCode, 0);
    QCOMPARE(scalar(path, "SELECT count(*) FROM change_log").toInt(), 0);

    // A separate program that knows nothing of school-db's code. Triggers and keys stored in the
    // file have to work with what plain SQLite offers, or these statements would fail.
    QProcess shell;
    // -bail stops the shell at the first error with a failing exit code, so that 0 means every
    // statement ran. Foreign keys are switched on by hand because SQLite leaves them off for a new
    // connection by default, and without them the changes would not carry over.
    shell.start("sqlite3", {"-bail", path,
                            "PRAGMA foreign_keys=ON;"
                            " INSERT INTO student_data (student_no, cname) VALUES ('X0000001', '陳志明');"
                            " INSERT INTO course (sub_no, sub_name, credit) VALUES ('X001', '國文', '2');"
                            " INSERT INTO select_father (register_no, student_no, register_date)"
                            " VALUES ('X00000000001', 'X0000001', '2001/03/01');"
                            " INSERT INTO select_son (register_no, sub_no) VALUES ('X00000000001', 'X001');"
                            " UPDATE student_data SET student_no = 'X0000002' WHERE student_no = 'X0000001';"
                            " DELETE FROM course WHERE sub_no = 'X001';"
                            " DELETE FROM select_father WHERE register_no = 'X00000000001';"});
    // False when the program could not be started as well as when it is still running after 60
    // seconds.
    QVERIFY2(shell.waitForFinished(60000), "the sqlite3 shell (Debian's sqlite3) did not run");
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    // The result of the statements in turn: the student was renumbered to X0000002 and stays,
    // deleting the course left the selection in place, and deleting the registration then took it
    // away.
    QCOMPARE(scalar(path, "SELECT count(*) FROM student_data WHERE student_no = 'X0000002'").toInt(), 1);
    QCOMPARE(scalar(path, "SELECT count(*) FROM select_son WHERE register_no = 'X00000000001'").toInt(), 0);
    QCOMPARE(scalar(path, "SELECT count(*) FROM change_log").toInt(), 0);
}

// The index starts at 0 and the number at 1. The expected values fit 8 + index / 100000 for the
// first two digits and (index + 1) % 100000 for the last five. Index 99999 gives 8 and 0, so
// A0800000, a number otherwise unused in that range; index 100000 gives 9 and 1, so A0900001;
// index 999999 gives 17 and 0, so A1700000.
void ToolsTest::studentNumbersStayUniqueToAMillion_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("number");
    QTest::newRow("first") << 0 << "A0800001";
    QTest::newRow("last of the first hundred thousand") << 99998 << "A0899999";
    QTest::newRow("hundred thousandth") << 99999 << "A0800000";
    QTest::newRow("next year") << 100000 << "A0900001";
    QTest::newRow("millionth") << 999999 << "A1700000";
}

// Today's numbers stay as they were up to 100,000 students; beyond, each hundred
// thousand takes the next year's two digits, eight characters still.
void ToolsTest::studentNumbersStayUniqueToAMillion()
{
    QFETCH(int, index);
    QFETCH(QString, number);
    QCOMPARE(QString::fromLatin1(demo::DemoRows::studentNo(index)), number);
    // The walk over all the numbers needs to run only once, so it is tied to the row of index 0;
    // the other rows end here after their own comparison.
    if (index != 0)
        return;
    QSet<QByteArray> numbers;
    numbers.reserve(demo::DemoRows::maxStudents);
    for (int i = 0; i < demo::DemoRows::maxStudents; ++i) {
        const QByteArray studentNo = demo::DemoRows::studentNo(i);
        QCOMPARE(studentNo.size(), 8);
        // The set drops duplicates, so in the end its size equals the number of students only if
        // no two of them share a number.
        numbers.insert(studentNo);
    }
    QCOMPARE(numbers.size(), demo::DemoRows::maxStudents);
}

// A long fill tells how far it has come on standard error; short tables say nothing.
void ToolsTest::demoTellsItsProgress()
{
    const QString path = m_dir.filePath("progress.db");
    // Twenty thousand students are enough for progress to be told, while 30 courses and 10
    // registrations are short enough to pass in silence.
    const Run run = schoolDb({"demo", path, "--students", "20000", "--courses", "30", "--registrations", "10"});
    QCOMPARE(run.exitCode, 0);
    // Looked for as fragments, so that further steps between these three are allowed: halfway is
    // 10000 of 20000 rows.
    for (const char *line : {"students 0% (0 of 20000 rows)", "students 50% (10000 of 20000 rows)",
                             "students 100% (20000 of 20000 rows)"})
        QVERIFY2(run.err.contains(line), qPrintable(run.err));
    QVERIFY2(!run.err.contains("courses") && !run.err.contains("registrations"), qPrintable(run.err));
}

void ToolsTest::ensureDemoDatabaseMakesAMissingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    // Called in-process and not through school-db. The third number asks for 15 registrations,
    // which the count below confirms.
    demo::ensureDemoDatabase(path, {20, 6, 15, 3});
    QCOMPARE(scalar(path, "SELECT count(*) FROM select_father").toInt(), 15);
    // Only the finished file remains: no temporary file beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"School.MDB"});
}

void ToolsTest::ensureDemoDatabaseLeavesAnExistingFile()
{
    const QString path = m_dir.filePath("existing.MDB");
    // Text and no database, so the call would have to fail or change it if it did more than notice
    // that the file is there.
    writeText(path, "not touched");
    demo::ensureDemoDatabase(path, {});
    QCOMPARE(readAll(path), QByteArray("not touched"));
}

void ToolsTest::ensureDemoDatabaseLeavesNothingWhenItFails()
{
    QTemporaryDir dir;
    // Called with sizes from which no demo can be made. It has to throw a StoreError and, as the
    // listing below shows, take away whatever it had begun.
    QVERIFY_THROWS_EXCEPTION(store::StoreError, demo::ensureDemoDatabase(dir.filePath("School.MDB"), {5, 0, 3, 1}));
    // QDir::Hidden is needed in this listing, since a leftover temporary file whose name starts
    // with a dot would otherwise go unseen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// A database made before the row versions, their triggers and the history: upgrade
// says what it added and keeps every row; the store then checks the versions and
// keeps the history; run again, it has nothing to do.
void ToolsTest::upgradeBringsAnOlderFileUpToDateOnce()
{
    const QString path = m_dir.filePath("older.db");
    // Worked on as a copy, because the steps below take the shared demo database apart.
    QVERIFY(QFile::copy(m_demo, path));
    {
        const auto db = open(path);
        for (const QString &table : store::requiredTables()) {
            // The trigger goes first: SQLite refuses to drop a column that a trigger still names.
            db->Execute(QString("DROP TRIGGER %1_row_version").arg(table));
            db->Execute(QString("ALTER TABLE %1 DROP COLUMN row_version").arg(table));
        }
        db->Execute("DROP TABLE change_log");
    }
    const QList<QVariantList> before = allRows(path);
    // Makes sure that the file really counts as an older one; otherwise the upgrade below could
    // pass without doing anything.
    QVERIFY(!store::Database::OpenDatabase(path)->hasRowVersions());

    // The whole output is compared, so both the wording and the order are fixed: row version, then
    // history, then triggers.
    Run run = schoolDb({"upgrade", path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "Upgraded " + path + ": Added the row version that lets several clerks edit at once"
                                           " without overwriting each other's changes\n"
                                    "Upgraded " + path + ": Added the history of changes (school-db history, and"
                                    " History in the application's Data menu); it starts with the next change\n"
                                    "Upgraded " + path + ": Added the triggers that move the row version whatever"
                                    " program changes a row, so that a clerk's save sees changes made outside the"
                                    " application too\n");
    QVERIFY(store::Database::OpenDatabase(path)->hasRowVersions());
    QVERIFY(store::hasHistory(*store::Database::OpenDatabase(path)));
    QList<QVariantList> after = allRows(path);
    for (QVariantList &row : after) {
        // The upgrade adds row_version as the last column, with 0 in the rows that were there.
        // Taking it off leaves the columns as they were before, so that the lists can be compared.
        QCOMPARE(row.takeLast().toInt(), 0);
    }
    QCOMPARE(after, before);

    // A second run has to see that each part is there already, and still succeeds.
    run = schoolDb({"upgrade", path});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, path + " is up to date: nothing to do\n");

    // A path with no file is an error for upgrade, exit code 1, and not a cue to make one.
    run = schoolDb({"upgrade", m_dir.filePath("missing.db")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("Could not find the database file"), qPrintable(run.err));
}

void ToolsTest::reportWritesTextAndPdf()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("School.MDB");
    QCOMPARE(schoolDb({"demo", file, "--students", "40", "--courses", "5", "--registrations", "30"}).exitCode, 0);

    const Run text = schoolDb({"report", file, "--text"});
    QCOMPARE(text.exitCode, 0);
    // Headings and labels of the report, matched letter for letter with their spelling as printed,
    // and the first student number as a sign that rows are there too.
    for (const char *expected : {"Subject_selected Student list", "Cninese_name", ":Total select_no", "A0800001"})
        QVERIFY2(text.out.contains(expected), expected);

    const QString pdf = dir.filePath("report.pdf");
    const Run written = schoolDb({"report", file, "--pdf", pdf});
    QCOMPARE(written.exitCode, 0);
    QVERIFY(readAll(pdf).startsWith("%PDF"));
}

// Six commands that make a file, each under two umasks: twelve rows. With 022 a file created the
// ordinary way with 0666 would end as 0644, so only a program that narrows the mode itself gives
// 0600. With 077 the result has to be 0600 as well.
void ToolsTest::newFilesAreTheirOwnersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("arguments"); // @: the new file, %demo: the demo database
    const QList<QPair<const char *, QStringList>> kinds{
        {"init", {"init", "@"}},
        {"demo", {"demo", "@", "--students", "20", "--courses", "5", "--registrations", "10"}},
        {"backup", {"backup", "%demo", "@"}},
        {"export to CSV", {"export", "%demo", "student_data", "--csv", "@"}},
        {"export to XLSX", {"export", "%demo", "all", "--xlsx", "@"}},
        {"report as PDF", {"report", "%demo", "--pdf", "@"}},
    };
    for (const int mask : {022, 077})
        for (const auto &[kind, arguments] : kinds)
            QTest::addRow("%s, umask %03o", kind, mask) << mask << arguments;
}

// Every file school-db makes holds personal data: readable by its owner only,
// whatever the umask.
void ToolsTest::newFilesAreTheirOwnersAlone()
{
    QFETCH(int, mask);
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    const QString made = dir.filePath("new");
    // replaceInStrings changes the list in place and returns it, hence the chain. Both patterns
    // are anchored, so only whole arguments are replaced and not a part of some path.
    arguments.replaceInStrings(QRegularExpression("^@$"), made).replaceInStrings(QRegularExpression("^%demo$"), m_demo);
    // A child process inherits the umask, so it has to be set before school-db starts.
    const ScopedUmask masked(static_cast<mode_t>(mask));
    const Run run = schoolDb(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(permissionBits(made), 0600);
}

void ToolsTest::outputIntoAFifoGoesIntoIt_data()
{
    QTest::addColumn<QStringList>("arguments"); // @: the FIFO
    QTest::addColumn<QByteArray>("start");      // how what is written starts
    // The start of the output is enough to tell the kind: %PDF for a PDF, and for CSV the three
    // bytes of the UTF-8 byte order mark followed by the first column's name.
    QTest::newRow("report as PDF") << QStringList{"report", "%demo", "--pdf", "@"} << QByteArray("%PDF");
    QTest::newRow("export to CSV") << QStringList{"export", "%demo", "course", "--csv", "@"}
                                   << QByteArray("\xEF\xBB\xBFsub_no,");
}

// A FIFO named as the output (a pipe to another program) is written into, as a
// shell's redirection would, and stays a FIFO.
void ToolsTest::outputIntoAFifoGoesIntoIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    // mkfifo is a system call that takes the name as bytes, so the path goes through encodeName as
    // Qt does for its own files.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    arguments.replaceInStrings(QRegularExpression("^@$"), fifo).replaceInStrings(QRegularExpression("^%demo$"), m_demo);
    // Into a file: a pipe back to this process would fill up while it waits.
    const QString copy = dir.filePath("read");
    QProcess reader;
    reader.setStandardOutputFile(copy);
    // The reader has to be there first: opening a FIFO for writing blocks until somebody opens it
    // for reading, and schoolDb() waits for its program to end. cat ends by itself once the writer
    // closes the FIFO.
    reader.start("cat", {fifo});
    QVERIFY(reader.waitForStarted());

    const Run run = schoolDb(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // If the FIFO was replaced by a file, cat stays waiting at the old one. It is then killed
    // before the check fails, so that no process is left behind.
    const bool readerDone = reader.waitForFinished(20000);
    if (!readerDone)
        reader.kill();
    QVERIFY2(readerDone, "nothing was written into the FIFO");
    QVERIFY(readAll(copy).startsWith(start));
    // Still a FIFO, so the output was written into it and no finished file was moved over its
    // name.
    QCOMPARE(fileType(fifo), mode_t(S_IFIFO));
}

// A device that refuses what is written: the error, naming it, and a failure, never
// "Wrote"; the device stays as it was.
void ToolsTest::reportIntoAFullDeviceFails()
{
    const QString full = "/dev/full";
    // /dev/full is a character device that answers each write with ENOSPC. Where the system has
    // none, there is nothing to test.
    if (fileType(full) != S_IFCHR)
        QSKIP("needs /dev/full");
    const Run run = schoolDb({"report", m_demo, "--pdf", full});
    QCOMPARE(run.exitCode, 1);
    // The path, a colon and the system's own text for ENOSPC: the cause has to come through from
    // the failed write and not be a general message.
    QVERIFY2(run.err.contains(full + ": " + QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(run.err));
    QVERIFY2(!run.out.contains("Wrote"), qPrintable(run.out));
    // A program that writes beside its target and then renames would have put a plain file in the
    // device's place.
    QCOMPARE(fileType(full), mode_t(S_IFCHR));
}

// An empty "before" asks the test to put a copy of the demo database there. Refusals give 2,
// except for demo, which gives 1, as it can be run on an existing database as long as that is
// empty. "PK" is how a zip archive starts, and an XLSX file is one.
void ToolsTest::writersReplaceAFileOnlyWithForce_data()
{
    QTest::addColumn<QStringList>("arguments"); // @: the file there already, %demo: the demo database
    QTest::addColumn<QByteArray>("before");     // what the file holds
    QTest::addColumn<int>("refusedCode");
    QTest::addColumn<QByteArray>("written");    // how the replacing file starts
    const QByteArray sqlite("SQLite format 3");
    QTest::newRow("export to CSV") << QStringList{"export", "%demo", "course", "--csv", "@"} << QByteArray("keep")
                                   << 2 << QByteArray("\xEF\xBB\xBFsub_no,");
    QTest::newRow("export to XLSX") << QStringList{"export", "%demo", "all", "--xlsx", "@"} << QByteArray("keep") << 2
                                    << QByteArray("PK");
    QTest::newRow("report as PDF") << QStringList{"report", "%demo", "--pdf", "@"} << QByteArray("keep") << 2
                                   << QByteArray("%PDF");
    QTest::newRow("backup") << QStringList{"backup", "%demo", "@"} << QByteArray("keep") << 2 << sqlite;
    const QStringList demo{"demo", "@", "--students", "20", "--courses", "5", "--registrations", "10"};
    QTest::newRow("demo over a text file") << demo << QByteArray("keep") << 1 << sqlite;
    QTest::newRow("demo over a database") << demo << QByteArray() << 1 << sqlite;
}

// What school-db writes replaces no file unasked: the file named, --force named as
// what replaces it, nothing written; with --force the file is replaced.
void ToolsTest::writersReplaceAFileOnlyWithForce()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, before);
    QFETCH(int, refusedCode);
    QFETCH(QByteArray, written);
    QTemporaryDir dir;
    const QString there = dir.filePath("there");
    if (before.isEmpty()) {
        QVERIFY(QFile::copy(m_demo, there));
        // The bytes actually there take the place of the empty value, so that the comparison after
        // the refusal works the same for both kinds of row.
        before = readAll(there);
    } else {
        writeText(there, before);
    }
    arguments.replaceInStrings(QRegularExpression("^@$"), there).replaceInStrings(QRegularExpression("^%demo$"), m_demo);

    const Run refused = schoolDb(arguments);
    QCOMPARE(refused.exitCode, refusedCode);
    // The full path and the way out stand in one message, so that the user can tell which file was
    // meant and what to add.
    QVERIFY2(refused.err.contains(there + " already exists; add --force to replace it"), qPrintable(refused.err));
    QVERIFY2(!refused.out.contains("Wrote") && !refused.out.contains("Filled"), qPrintable(refused.out));
    QCOMPARE(readAll(there), before);
    // Nothing but the original file: a refusal must not leave a half-written file next to it. The
    // same listing after the replacement shows that no temporary or set-aside file remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"there"});

    // The same arguments with nothing but --force added, so the difference in the outcome comes
    // from that option alone.
    const Run replaced = schoolDb(arguments + QStringList{"--force"});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QVERIFY(readAll(there).startsWith(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"there"});
}

// Commands that read a database, and demo, which writes one; they share one error text. demo over
// a plain text file also appears in writersReplaceAFileOnlyWithForce, where the hint at --force is
// expected.
void ToolsTest::notADatabaseNamesTheFile_data()
{
    QTest::addColumn<QStringList>("arguments"); // @: a file that is no database, %out: a new file
    QTest::newRow("verify") << QStringList{"verify", "@"};
    QTest::newRow("report") << QStringList{"report", "@", "--text"};
    QTest::newRow("history") << QStringList{"history", "@"};
    QTest::newRow("export") << QStringList{"export", "@", "course", "--csv", "%out"};
    QTest::newRow("demo") << QStringList{"demo", "@"};
}

// SQLite's "file is not a database" names no file: school-db names it, escaped as
// everything it prints.
void ToolsTest::notADatabaseNamesTheFile()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    // The file's name itself holds an ESC sequence that would clear the screen if it were printed
    // as it is. In the expected text the ESC has become the four characters \x1b, and the rest of
    // the name is unchanged.
    const QString text = dir.filePath("notes\x1b[2J.db");
    QVERIFY(makeBadFile("text", text));
    arguments.replaceInStrings(QRegularExpression("^@$"), text).replaceInStrings("%out", dir.filePath("out"));
    const Run run = schoolDb(arguments);
    QCOMPARE(run.exitCode, 1);
    const QString shown = dir.filePath("notes\\x1b[2J.db");
    QVERIFY2(run.err.contains("school-db: " + shown + ": file is not a database\n"), qPrintable(run.err));
    // Over the whole of standard error, not just the one message, since the path could be printed
    // elsewhere too.
    QVERIFY2(!run.err.contains(QChar(0x1b)), qPrintable(run.err));
}

// A PDF of many pages tells how far it has come on a terminal, one line rewritten
// and ended before "Wrote"; written into a log, its output stays as it was.
void ToolsTest::reportTellsItsProgressOnATerminalOnly()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    const Run told = runProgramOnTerminal(SCHOOL_DB_PROGRAM, {"report", m_demo, "--pdf", pdf});
    QVERIFY2(told.exitCode == 0, qPrintable(told.err));
    // Each step starts with a carriage return and is followed by the next one's, so the line is
    // rewritten in place. Finding a return after "2 pages" shows that no line break was put in
    // between.
    for (const QString &line : {pdf + ": 1 pages", pdf + ": 2 pages"})
        QVERIFY2(told.err.contains("\rschool-db: " + line + "\r"), qPrintable(told.err));
    // The terminal turns the final line feed into a return and a line feed, hence \r\n here, while
    // standard output below has a plain \n.
    QVERIFY2(told.err.endsWith(" pages\r\n"), qPrintable(told.err));
    QCOMPARE(told.out, "Wrote " + pdf + "\n");

    // --force because the run above has left its PDF there. With standard error no terminal,
    // nothing at all may be written to it.
    const Run logged = schoolDb({"report", m_demo, "--pdf", pdf, "--force"});
    QCOMPARE(logged.exitCode, 0);
    QCOMPARE(logged.err, QString());
}

void ToolsTest::noWarningWithoutARuntimeFolder_data()
{
    QTest::addColumn<QStringList>("arguments"); // %demo: the demo database, @: a new file
    QTest::newRow("report as text") << QStringList{"report", "%demo", "--text"};
    QTest::newRow("report as PDF") << QStringList{"report", "%demo", "--pdf", "@"};
    QTest::newRow("export") << QStringList{"export", "%demo", "course", "--csv", "@"};
    QTest::newRow("verify") << QStringList{"verify", "%demo"};
}

// Without XDG_RUNTIME_DIR (a cron job, a service, su) standard error holds only
// what school-db says itself: no warning of Qt's.
void ToolsTest::noWarningWithoutARuntimeFolder()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir dir;
    // A row without @ simply has nothing replaced, so the same line serves the commands that write
    // no file.
    arguments.replaceInStrings(QRegularExpression("^@$"), dir.filePath("out"))
        .replaceInStrings(QRegularExpression("^%demo$"), m_demo);
    const Run run = schoolDb(arguments, {{"XDG_RUNTIME_DIR", ""}});
    QCOMPARE(run.exitCode, 0);
    // Compared with the empty string and not searched for a known warning, so that any message
    // from a library fails the test, whatever its words.
    QCOMPARE(run.err, QString());
}

void ToolsTest::helpAndVersion()
{
    const Run help = schoolDb({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("school-db init FILE [--force]"));
    QVERIFY(help.out.contains("school-db demo FILE [--students N] [--courses N] [--registrations N] [--seed S]"));
    const Run commandHelp = schoolDb({"demo", "--help"});
    QCOMPARE(commandHelp.exitCode, 0);
    QVERIFY(commandHelp.out.contains("--seed S"));
    const Run version = schoolDb({"--version"});
    QCOMPARE(version.exitCode, 0);
    // The version is joined to the text by the compiler, so SCHOOL_OFFICE_VERSION has to be a
    // macro that gives a string literal.
    QCOMPARE(version.out, QString("school-db " SCHOOL_OFFICE_VERSION "\n"));
}

// One chain in which each step needs the one before: back up, verify the copy, restore it over an
// empty database, then damage the restored one and see that verify finds it.
void ToolsTest::backupRestoreAndVerify()
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.db");
    const QString target = dir.filePath("School.MDB");
    QCOMPARE(schoolDb({"backup", m_demo, copy}).exitCode, 0);
    const Run again = schoolDb({"backup", m_demo, copy});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains("add --force"), qPrintable(again.err));
    QCOMPARE(schoolDb({"backup", m_demo, copy, "--force"}).exitCode, 0);

    const Run sound = schoolDb({"verify", copy});
    QCOMPARE(sound.exitCode, 0);
    QVERIFY2(sound.out.contains("Integrity check: ok") && sound.out.contains("Foreign key check: ok")
                 && sound.out.contains("Selections of a missing course: 0"),
             qPrintable(sound.out));

    // An empty database is made first so that restore has something to set aside.
    QCOMPARE(schoolDb({"init", target}).exitCode, 0);
    const Run restored = schoolDb({"restore", copy, target});
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.out.contains(QRegularExpression("student_data +400 rows")), qPrintable(restored.out));
    QVERIFY2(restored.out.contains("kept as " + target + ".before-restore"), qPrintable(restored.out));
    QCOMPARE(allRows(target), allRows(m_demo));
    // The file set aside has no students, so it is what the target held before and not a second
    // copy of the restored rows.
    QCOMPARE(scalar(target + ".before-restore", "SELECT count(*) FROM student_data").toInt(), 0);

    // A student deleted leaves registrations naming a student that is gone.
    const QString student = scalar(target, "SELECT student_no FROM select_father LIMIT 1").toString();
    open(target)->Execute("DELETE FROM student_data WHERE student_no = ?", {student});
    const Run orphans = schoolDb({"verify", target});
    // A code of its own, 3, tells a database with problems from a verify that could not be run, 1,
    // and from wrong use, 2.
    QCOMPARE(orphans.exitCode, 3);
    // One or more, as the demo may have given the student several registrations; they all lose
    // their student at once.
    QVERIFY2(orphans.out.contains(QRegularExpression("Registrations of a missing student: [1-9]")), qPrintable(orphans.out));
    QVERIFY2(orphans.out.contains("student_no " + student), qPrintable(orphans.out));
}

void ToolsTest::historyPrintsTheChanges()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    QCOMPARE(schoolDb({"init", path}).exitCode, 0);
    const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(path);
    db->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S001', '王小明')");
    db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', '國文', '3')");
    db->Execute("UPDATE student_data SET cname = '王大明' WHERE student_no = 'S001'");

    const Run all = schoolDb({"history", path});
    QCOMPARE(all.exitCode, 0);
    // A heading line and one line for each of the three changes.
    QCOMPARE(all.out.count('\n'), 4);
    // The course's insert is filtered out by key and table, which leaves the heading, the update
    // and the insert of student S001.
    const Run student = schoolDb({"history", path, "--key", "S001", "--table", "student_data", "--since", "2000-01-01"});
    QCOMPARE(student.exitCode, 0);
    const QStringList lines = student.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QStringList newest = lines.at(1).split('\t');
    // From index 3 on a line holds the table, the key, the action, the values before and the
    // values after. Only the column that changed is written, so student_no is in neither value.
    QCOMPARE(newest.mid(3), (QStringList{"student_data", "S001", "update", "{\"cname\":\"王小明\"}", "{\"cname\":\"王大明\"}"}));
    // The update was the third statement run, and the field at index 2 says 3.
    QCOMPARE(newest.at(2), QString("3"));
    QVERIFY(lines.at(2).contains("\tinsert\t"));
    // A date beyond all the changes is no error: the heading is printed alone.
    QCOMPARE(schoolDb({"history", path, "--since", "2999-01-01"}).out.count('\n'), 1);

    // A file made before the history was kept.
    db->Execute("DROP TABLE change_log");
    // Told apart from a history that is empty: without the table the command fails and says so,
    // instead of printing only the heading.
    const Run older = schoolDb({"history", path});
    QCOMPARE(older.exitCode, 1);
    QVERIFY2(older.err.contains("keeps no history"), qPrintable(older.err));
}

void ToolsTest::storedControlCharactersReachNoTerminal_data()
{
    // In the arguments "@db" stands for the database, "@csv" for a CSV file to import.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");
    // One row for each place where stored text can come out: a key in the history, a name in the
    // report, the key of a missing student in verify, and a value from a CSV file in the import's
    // refusal.
    QTest::newRow("history") << QStringList{"history", "@db"} << "S\\x09\\x1b[2J\\x07";
    QTest::newRow("report") << QStringList{"report", "@db", "--text"} << "N\\x1b]0;x\\x07";
    QTest::newRow("verify") << QStringList{"verify", "@db"} << "Z\\x1b[31m";
    QTest::newRow("import's refusal") << QStringList{"import", "@db", "--students", "@csv", "--dry-run"}
                                      << "\\x1b[5m\\x0d\\x0a";
}

// Keys and names holding ESC, BEL, a tab or a line break are printed as escapes: only
// the output's own line breaks and separating tabs reach the terminal.
void ToolsTest::storedControlCharactersReachNoTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    QCOMPARE(schoolDb({"init", path}).exitCode, 0);
    {
        const std::shared_ptr<store::Database> db = store::Database::OpenDatabase(path);
        // The values go in as parameters, so the control characters are stored as they are and the
        // printing alone is put to the test.
        db->Execute("INSERT INTO student_data (student_no, cname) VALUES (?, ?)", {"S\t\x1b[2J\a", "N\x1b]0;x\a"});
        db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', 'Art', '3')");
        db->Execute("INSERT INTO select_father (register_no, student_no) VALUES ('R1', ?)", {"S\t\x1b[2J\a"});
        db->Execute("INSERT INTO select_son (register_no, sub_no) VALUES ('R1', 'C001')");
        // A registration of a student who is gone.
        db->Execute("INSERT INTO select_father (register_no, student_no) VALUES ('R2', ?)", {"Z\x1b[31m"});
    }
    // The quotes make the return and the line feed part of the field, so the message about this
    // row has to show them as \x0d\x0a and not break its own line there.
    writeText(dir.filePath("in.csv"), "student_no,cname\nT1,\"\x1b[5m\r\n01234567890123456789\"\n");
    arguments.replaceInStrings(QRegularExpression("^@db$"), path);
    arguments.replaceInStrings(QRegularExpression("^@csv$"), dir.filePath("in.csv"));
    const Run run = schoolDb(arguments);
    const QString printed = run.out + run.err;
    QVERIFY2(printed.contains(shown), qPrintable(printed));
    for (const QChar c : printed) {
        // C0 is below 0x20, DEL is 0x7f and C1 runs from 0x80 to 0x9f; 0xa0 is a printable
        // no-break space and allowed. Of the controls, only the line feed and the tab that shape
        // the output may appear.
        const bool control = c < QChar(0x20) || (c >= QChar(0x7f) && c < QChar(0xa0));
        QVERIFY2(!control || c == u'\n' || c == u'\t', qPrintable(QString::number(c.unicode(), 16)));
    }
    // Seven tabs part the eight fields of a line. The stored key holds a tab too, so one printed
    // as it is would make it eight.
    if (arguments.first() == "history") {
        for (const QString &line : run.out.trimmed().split(u'\n'))
            QCOMPARE(line.count(u'\t'), 7);
    }
}

// The exit code tells where a command stopped: 2 when the arguments alone are wrong, with the
// usage printed as well, and 1 when they were fine but the work could not be done.
void ToolsTest::wrongUseFails_data()
{
    // In the arguments "@dir" stands for an existing folder, "@text" for a file
    // that is not a database, "@new" for a path where nothing is yet.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << 2 << "no command";
    QTest::newRow("unknown command") << QStringList{"frob", "@new"} << 2 << "unknown command frob";
    QTest::newRow("missing FILE") << QStringList{"init"} << 2 << "needs a FILE";
    QTest::newRow("two files") << QStringList{"init", "@new", "@new"} << 2 << "unexpected argument";
    QTest::newRow("unknown option") << QStringList{"init", "@new", "--fast"} << 2 << "unknown option --fast";
    QTest::newRow("flag with a value") << QStringList{"init", "@new", "--force=yes"} << 2 << "takes no value";
    QTest::newRow("missing value") << QStringList{"demo", "@new", "--seed"} << 2 << "needs a value";
    QTest::newRow("not a number") << QStringList{"demo", "@new", "--students", "many"} << 2 << "\"many\"";
    QTest::newRow("negative count") << QStringList{"demo", "@new", "--courses=-1"} << 2 << "\"-1\"";
    // One more than the million that student numbers can tell apart, see
    // studentNumbersStayUniqueToAMillion.
    QTest::newRow("too many students") << QStringList{"demo", "@new", "--students", "1000001"} << 2 << "0 to 1000000";
    // Only the courses are set to 0, so the registrations keep their default count and there is no
    // course left for them to select.
    QTest::newRow("registrations without courses")
        << QStringList{"demo", "@new", "--courses", "0"} << 2 << "at least one student and one course";
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold.
    QTest::newRow("seed out of range") << QStringList{"demo", "@new", "--seed", "4294967296"} << 2 << "--seed";
    QTest::newRow("demo into a folder") << QStringList{"demo", "@dir"} << 1 << "is a folder, not a database file";
    QTest::newRow("demo into a text file") << QStringList{"demo", "@text"} << 1 << "file is not a database";
    QTest::newRow("init in a missing folder") << QStringList{"init", "@dir/missing/School.MDB"} << 1 << "Cannot create";
    // A usage error although the file is no database either: the options are judged before the
    // file is opened. The history row with another table shows the same.
    QTest::newRow("report without an output") << QStringList{"report", "@text"} << 2 << "exactly one of";
    QTest::newRow("report of a text file") << QStringList{"report", "@text", "--text"} << 1 << "file is not a database";
    QTest::newRow("report of a missing file") << QStringList{"report", "@new", "--text"} << 1 << "new.db";
    QTest::newRow("init over a folder") << QStringList{"init", "@dir", "--force"} << 1 << "Cannot move";
    QTest::newRow("backup without OUT") << QStringList{"backup", "@text"} << 2 << "needs a OUT";
    QTest::newRow("backup of a missing file") << QStringList{"backup", "@new", "@dir/copy.db"} << 1 << "Could not find";
    QTest::newRow("backup of a text file") << QStringList{"backup", "@text", "@dir/copy.db"} << 1 << "file is not a database";
    QTest::newRow("restore of a text file") << QStringList{"restore", "@text", "@new"} << 1 << "is not a usable backup";
    QTest::newRow("history of another table") << QStringList{"history", "@text", "--table", "orders"} << 2 << "--table needs one of";
    QTest::newRow("verify of a text file") << QStringList{"verify", "@text"} << 1 << "file is not a database";
}

void ToolsTest::wrongUseFails()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString text = dir.filePath("text.db");
    QVERIFY(makeBadFile("text", text));
    const QByteArray before = readAll(text);
    const QString folder = dir.filePath("folder");
    QVERIFY(QDir().mkpath(folder));
    // Replaced anywhere within an argument and not only as the whole of it, because some rows
    // build on the folder, as in @dir/missing/School.MDB.
    for (QString &argument : arguments)
        argument.replace("@dir", folder).replace("@text", text).replace("@new", dir.filePath("new.db"));

    const Run run = schoolDb(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    if (exitCode == 2)
        QVERIFY2(run.err.contains("Usage:"), qPrintable(run.err));
    // A refused or failed run leaves nothing behind.
    QVERIFY(!QFile::exists(dir.filePath("new.db")));
    // QDir::Files leaves out the folder made above, so the text file is the only name expected.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"text.db"});
    QCOMPARE(readAll(text), before);
}

// school-db speaks the language the locale names (LC_ALL before LANG), in its help
// and its errors, the store's included; a language it has no translation for reads English.
void ToolsTest::speaksTheLanguageOfTheLocale_data()
{
    QTest::addColumn<Environment>("locale");
    QTest::addColumn<QStringList>("arguments");  // "@new" stands for a path where nothing is
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");           // on standard output or error
    QTest::addColumn<QString>("notSaid");
    // A fragment of the other language is given as what must not be said, so that an output
    // holding both languages fails too.
    const Environment chinese{{"LANG", "zh_TW.UTF-8"}};
    const Environment english{{"LANG", "C"}};
    QTest::newRow("help in Chinese") << chinese << QStringList{"--help"} << 0
                                     << "用法：school-db COMMAND FILE [OPTIONS]" << "Usage:";
    QTest::newRow("a command's help in Chinese")
        << chinese << QStringList{"import", "--help"} << 0 << "從 CSV 檔將學生、課程或選課單匯入資料庫" << "Reads students";
    QTest::newRow("a usage error in Chinese")
        << chinese << QStringList{"frob", "@new"} << 2 << "school-db：未知的指令 frob" << "unknown command";
    // The message comes from the store and not from the command line's own code, so both sets of
    // texts have to be translated for it to read Chinese.
    QTest::newRow("the store's error in Chinese")
        << chinese << QStringList{"backup", "@new", "@new.copy"} << 1 << "找不到資料庫檔案" << "Could not find";
    QTest::newRow("help in C") << english << QStringList{"--help"} << 0 << "Usage: school-db COMMAND FILE [OPTIONS]"
                               << "用法";
    QTest::newRow("the store's error in C")
        << english << QStringList{"backup", "@new", "@new.copy"} << 1 << "Could not find the database file" << "找不到";
    // The two variables contradict each other on purpose: Chinese by LANG, English by LC_ALL, and
    // LC_ALL has to win.
    QTest::newRow("LC_ALL before LANG")
        << Environment{{"LANG", "zh_TW.UTF-8"}, {"LC_ALL", "C"}} << QStringList{"--help"} << 0
        << "Usage: school-db" << "用法";
    QTest::newRow("an untranslated language reads English")
        << Environment{{"LANG", "de_DE.UTF-8"}} << QStringList{"frob", "@new"} << 2
        << "school-db: unknown command frob" << "未知";
}

void ToolsTest::speaksTheLanguageOfTheLocale()
{
    // QFETCH is a macro, and the comma in QHash<QString, QString> would split it into two
    // arguments; the alias keeps it one.
    QFETCH(Environment, locale);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QFETCH(QString, notSaid);
    QTemporaryDir dir;
    // A plain text replacement, so that @new.copy becomes new.db.copy in the same folder.
    arguments.replaceInStrings("@new", dir.filePath("new.db"));

    const Run run = schoolDb(arguments, locale);
    QCOMPARE(run.exitCode, exitCode);
    // Help goes to standard output and errors to standard error; joined, one check serves both
    // kinds of row.
    const QString output = run.out + run.err;
    QVERIFY2(output.contains(said), qPrintable(output));
    QVERIFY2(!output.contains(notSaid), qPrintable(output));
}

// Every count reads in its plural form: English "1 row" and "2 rows", Chinese without one.
void ToolsTest::countsTakeTheirPluralForms_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("said");  // by demo, export and a dry run of import, in order
    // The three texts belong to the three runs in the order the test starts them. "0 students" and
    // "0 registrations" show that zero takes the plural in English.
    QTest::newRow("one in English") << "C" << 1
                                    << QStringList{"1 student, 1 course, 0 registrations", "Wrote 1 row to",
                                                   "0 students would be added, 0 would be updated, 1 row refused."};
    QTest::newRow("two in English") << "C" << 2
                                    << QStringList{"2 students, 2 courses, 0 registrations", "Wrote 2 rows to",
                                                   "0 students would be added, 0 would be updated, 2 rows refused."};
    QTest::newRow("one in Chinese") << "zh_TW.UTF-8" << 1
                                    << QStringList{"1 位學生、1 門課程、0 張選課單", "已將 1 列寫入",
                                                   "將新增 0 位學生，將更新 0 筆，拒絕 1 列。"};
}

void ToolsTest::countsTakeTheirPluralForms()
{
    QFETCH(QString, lang);
    QFETCH(int, count);
    QFETCH(QStringList, said);
    const Environment locale{{"LANG", lang}};
    QTemporaryDir dir;
    const QString path = dir.filePath("plural.db");
    const QString number = QString::number(count);
    // Each row has a number of its own, A0900000 then A0900001, and an x as sex, which is neither
    // of the codes 1 and 0. The import therefore refuses as many rows as the test asks for and
    // adds none.
    QByteArray refused = "student_no,cname,sex\n";
    for (int i = 0; i < count; ++i)
        refused += "A090000" + QByteArray::number(i) + ",x,x\n";
    writeText(dir.filePath("refused.csv"), refused);

    // The items of a braced list are evaluated from left to right, so demo has made the database
    // before export and import open it.
    const QList<Run> runs = {
        schoolDb({"demo", path, "--students", number, "--courses", number, "--registrations", "0"}, locale),
        schoolDb({"export", path, "student_data", "--csv", dir.filePath("out.csv")}, locale),
        schoolDb({"import", path, "--students", dir.filePath("refused.csv"), "--dry-run"}, locale),
    };
    for (qsizetype i = 0; i < runs.size(); ++i)
        QVERIFY2(runs.at(i).out.contains(said.at(i)), qPrintable(runs.at(i).out + runs.at(i).err));
}

namespace {

// A new empty database on the test server, as createdb makes it; its URI.
QString emptyServerDatabase(const QString &name)
{
    // The process id keeps two runs on one server apart, as in tools_same_4711. The database is
    // dropped first because a test with several rows asks for the same name each time.
    const QString unique = QString("%1_%2").arg(name).arg(QCoreApplication::applicationPid());
    // Two calls and not one with both statements: PostgreSQL runs neither DROP DATABASE nor CREATE
    // DATABASE inside a transaction, and several statements sent together count as one.
    TestDb::serverExec("DROP DATABASE IF EXISTS " + unique);
    TestDb::serverExec("CREATE DATABASE " + unique);
    return TestDb::serverDatabase(unique);
}

// How school-db names a server's database: [user@]host/dbname as the URI writes them
// (the test server's URIs name the user and host as parameters), never the URI.
QString addressOf(const QString &uri)
{
    const QUrl url(uri);
    const QUrlQuery query(url);
    const QString user = query.hasQueryItem("user") ? query.queryItemValue("user") : url.userName();
    const QString host = query.hasQueryItem("host") ? query.queryItemValue("host") : url.host();
    return (user.isEmpty() ? QString() : user + "@") + (host.isEmpty() ? QString("localhost") : host) + url.path();
}

const char kServerOnly[] = "a server's database: tools_schooldb_pg runs it on the test server";

} // namespace

// init, demo and report on a server's URI: the same seed gives the same rows as in
// a file, so the report prints the same lines; init never replaces without --force.
void ToolsTest::serverGetsTheSameRowsAsAFile()
{
    // Comes before anything that talks to the server, so that the tests can run where there is
    // none. The other tests of a server's database start the same way.
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const QString uri = emptyServerDatabase("tools_same");
    const QString file = m_dir.filePath("same.db");
    const QStringList sizes{"--students", "300", "--courses", "25", "--registrations", "350", "--seed", "11"};
    QCOMPARE(schoolDb({"init", uri}).exitCode, 0);
    // The tables are there now, so init refuses as it does for an existing file, with exit code 2
    // and the hint at --force.
    const Run again = schoolDb({"init", uri});
    QCOMPARE(again.exitCode, 2);
    QVERIFY2(again.err.contains("--force"), qPrintable(again.err));
    // A URI can hold a password, so messages must not repeat it.
    QVERIFY2(!again.err.contains("postgresql://"), qPrintable(again.err));

    QCOMPARE(schoolDb(QStringList{"demo", uri} + sizes).exitCode, 0);
    QCOMPARE(schoolDb(QStringList{"demo", file} + sizes).exitCode, 0);
    const Run onServer = schoolDb({"report", uri, "--text"});
    const Run inFile = schoolDb({"report", file, "--text"});
    QCOMPARE(onServer.exitCode, 0);
    // With 350 registrations there have to be more lines than that. Without this check two reports
    // that are both nearly empty would count as the same.
    QVERIFY(onServer.out.count('\n') > 350);
    QCOMPARE(onServer.out, inFile.out);
    // The report alone does not show every table, so the counts are compared as well, table by
    // table.
    for (const char *table : {"student_data", "course", "select_father", "select_son"})
        QCOMPARE(scalar(uri, QString("SELECT count(*) FROM %1").arg(table)),
                 scalar(file, QString("SELECT count(*) FROM %1").arg(table)));

    // --force starts again from empty tables.
    QCOMPARE(schoolDb({"init", uri, "--force"}).exitCode, 0);
    QCOMPARE(scalar(uri, "SELECT count(*) FROM student_data").toInt(), 0);
}

void ToolsTest::serverRefusalsSayWhatIsWrong_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("expected");
    QTest::newRow("malformed URI") << "postgresql://host:port/school" << "the port after a host is not a number";
    QTest::newRow("unknown host") << "postgresql://no-such-host.invalid/school" << "no-such-host.invalid";
    // Qt Test calls this function before the test can skip itself, so this URI is built even when
    // there is no server.
    QTest::newRow("no such database") << TestDb::serverDatabase("no_such_school")
                                      << "database \"no_such_school\" does not exist";
    // "empty", "password" and "wrong password" are no locations: the test makes a database for
    // them and puts its URI in their place.
    QTest::newRow("no tables") << "empty" << "no such table: student_data";
    QTest::newRow("no password given") << "password" << "PGPASSWORD";
    QTest::newRow("wrong password") << "wrong password" << "password authentication failed for user \"clerk_pw\"";
}

// Every refusal names what is wrong, exits 1, and leaves the server's database as it was.
void ToolsTest::serverRefusalsSayWhatIsWrong()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    QFETCH(QString, location);
    QFETCH(QString, expected);
    // Whatever password, service or password file the person running the tests has set up would
    // let the login succeed, so all three are overridden; the password file named here does not
    // exist.
    QHash<QString, QString> environment{{"PGPASSWORD", ""}, {"PGSERVICE", ""}, {"PGPASSFILE", m_dir.filePath("none")}};
    QString database;
    if (location == "empty" || location.contains("password")) {
        location = emptyServerDatabase("tools_refused");
        database = location;
    }
    // True only for the two password rows: they got a database above and expect something other
    // than the table error.
    if (location == database && expected != "no such table: student_data") {
        // A role that must give its password (the test server asks it of this role only).
        TestDb::serverExec("DO $$ BEGIN CREATE ROLE clerk_pw LOGIN PASSWORD 'right';"
                           " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
        // The path of the URI is a slash and the database's name; mid(1) takes the slash off.
        location = TestDb::serverDatabase(QUrl(database).path().mid(1), "clerk_pw");
        if (expected.contains("authentication failed"))
            environment.insert("PGPASSWORD", "wrong");
    }
    // One command that only reads and one that would write, so that demo too is shown to stop
    // before it makes anything.
    for (const QStringList &command : {QStringList{"report", location, "--text"}, QStringList{"demo", location}}) {
        const Run run = schoolDb(command, environment);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    }
    // The count is taken with the test's own login, as the one under test cannot get in. The rows
    // without a database of their own have nothing to look at.
    if (!database.isEmpty())
        QCOMPARE(scalar(database, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'").toInt(), 0);
}

// backup, restore and verify on a server's URI: the archive restores into a database
// just made with createdb, rows and all; a database file's backup is refused there.
void ToolsTest::serverBackupRestoreAndVerify()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const QString uri = emptyServerDatabase("tools_backup");
    // A second database, with no tables at all, since a restore has to work where init was never
    // run.
    const QString target = emptyServerDatabase("tools_restored");
    const Run made = schoolDb({"init", uri});
    QCOMPARE(made.exitCode, 0);
    QCOMPARE(made.out, "Created the tables in " + addressOf(uri) + "\n");
    const Run filled = schoolDb({"demo", uri, "--students", "300", "--courses", "25", "--registrations", "200"});
    QCOMPARE(filled.exitCode, 0);
    QCOMPARE(filled.out, "Filled " + addressOf(uri) + ": 300 students, 25 courses, 200 registrations\n");
    QTemporaryDir dir;
    const QString archive = dir.filePath("school.dump");
    const Run backedUp = schoolDb({"backup", uri, archive});
    QCOMPARE(backedUp.exitCode, 0);
    QVERIFY2(backedUp.out.contains("to " + archive) && !backedUp.out.contains("postgresql://"),
             qPrintable(backedUp.out));
    QCOMPARE(backedUp.out, "Backed up " + addressOf(uri) + " to " + archive + "\n");

    const Run restored = schoolDb({"restore", archive, target});
    QCOMPARE(restored.exitCode, 0);
    QVERIFY2(restored.out.contains("Restored " + addressOf(target) + " from " + archive + "; it holds:"),
             qPrintable(restored.out));
    QVERIFY2(restored.out.contains(QRegularExpression("student_data +300 rows")), qPrintable(restored.out));
    // A server's database has no folder of its own, so what it held before is kept beside the
    // archive, under the database's name.
    const QString kept = dir.filePath(QUrl(target).path().mid(1) + ".before-restore");
    QVERIFY2(restored.out.contains("kept as " + kept), qPrintable(restored.out));
    QVERIFY(QFile::exists(kept));
    // Includes id and row_version, so the archive has to bring back the rows as they were and not
    // insert them anew.
    QCOMPARE(allRows(target), allRows(uri));

    const Run verified = schoolDb({"verify", target});
    QCOMPARE(verified.exitCode, 0);
    // The integrity check belongs to database files, so on a server the command says that it was
    // not run instead of calling it ok.
    QVERIFY2(verified.out.contains("Integrity check: not run here") && verified.out.contains("Foreign key check: ok")
                 && verified.out.contains(QRegularExpression("select_son +[1-9]")),
             qPrintable(verified.out));

    // m_demo is a file's database and no server archive. The restore has to notice this before it
    // touches the target, which the last comparison confirms.
    const Run refused = schoolDb({"restore", m_demo, target});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains("is a backup of a database file") && refused.err.contains("was left as it was"),
             qPrintable(refused.err));
    QCOMPARE(allRows(target), allRows(uri));
}

void ToolsTest::serverBackupNamesTheClientItLacks_data()
{
    QTest::addColumn<QByteArray>("pgDump");
    QTest::addColumn<QString>("message");
    // An empty script means that no pg_dump is put on the PATH. The other one only prints an old
    // version, which is enough for the comparison with the server. The expected text ends in
    // "PostgreSQL 1" so that it fits any server version that starts with that digit.
    QTest::newRow("not installed") << QByteArray() << "pg_dump was not found: install the PostgreSQL client programs";
    QTest::newRow("older than the server") << QByteArray("#!/bin/sh\necho 'pg_dump (PostgreSQL) 9.6.24'\n")
                                           << "is of PostgreSQL 9, older than the server's PostgreSQL 1";
}

// The client programs are looked for on the PATH; one missing or too old is named
// with what to install, before anything is written.
void ToolsTest::serverBackupNamesTheClientItLacks()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    QFETCH(QByteArray, pgDump);
    QFETCH(QString, message);
    const QString uri = emptyServerDatabase("tools_client");
    // Run with the ordinary environment, before the PATH is cut down, as only the backup is to
    // miss the client programs.
    QCOMPARE(schoolDb({"init", uri}).exitCode, 0);
    QTemporaryDir dir;
    const QString bin = dir.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    if (!pgDump.isEmpty()) {
        writeText(bin + "/pg_dump", pgDump);
        // Without the execute permission the script would not count as a program.
        QVERIFY(QFile::setPermissions(bin + "/pg_dump", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The PATH holds this one folder, so a pg_dump installed on the machine cannot be found in its
    // stead.
    const Run run = schoolDb({"backup", uri, dir.filePath("school.dump")}, {{"PATH", bin}});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message) && run.err.contains("postgresql-client-"), qPrintable(run.err));
    // No archive was begun; the bin folder does not show, as only files are listed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// On a server init makes the history and demo leaves its rows out of it; history
// prints what a clerk's role changed; upgrade adds the history to a database made
// without it, once; init --force starts it again.
void ToolsTest::serverKeepsTheHistory()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const QString uri = emptyServerDatabase("tools_history");
    QCOMPARE(schoolDb({"init", uri}).exitCode, 0);
    QCOMPARE(schoolDb({"demo", uri, "--students", "20", "--courses", "5", "--registrations", "10"}).exitCode, 0);
    QCOMPARE(scalar(uri, "SELECT count(*) FROM change_log").toInt(), 0);

    // A change made outside school-db, over the test's own connection. It has to be logged all the
    // same, so on a server the logging is done by the database's triggers.
    open(uri)->Execute("UPDATE student_data SET cname = '王大明' WHERE student_no = 'A0800001'");
    const Run printed = schoolDb({"history", uri, "--table", "student_data"});
    QCOMPARE(printed.exitCode, 0);
    const QStringList lines = printed.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QStringList change = lines.at(1).split('\t');
    // The field at index 1 names who made the change. Both connections use the same URI, so
    // session_user gives the name to expect.
    QCOMPARE(change.at(1), scalar(uri, "SELECT session_user").toString());
    QCOMPARE(change.mid(3, 3), (QStringList{"student_data", "A0800001", "update"}));
    QCOMPARE(change.at(7), QString("{\"cname\":\"王大明\"}"));

    // A database made before the history was kept.
    {
        const auto db = open(uri);
        for (const QString &table : store::requiredTables()) {
            // The trigger goes before its function, because PostgreSQL refuses to drop a function
            // that a trigger still uses. The table the functions write to goes last.
            db->Execute(QString("DROP TRIGGER %1_log ON %1").arg(table));
            db->Execute(QString("DROP FUNCTION %1_log()").arg(table));
        }
        db->Execute("DROP TABLE change_log");
    }
    const Run older = schoolDb({"history", uri});
    QCOMPARE(older.exitCode, 1);
    QVERIFY2(older.err.contains("keeps no history"), qPrintable(older.err));
    Run run = schoolDb({"upgrade", uri});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(": Added the history of changes"), qPrintable(run.out));
    // Only the history was taken away, so the upgrade must not claim to have added the row
    // version, which is still there.
    QVERIFY2(!run.out.contains("row version"), qPrintable(run.out));
    open(uri)->Execute("DELETE FROM course WHERE sub_no = '0001'");
    // Exactly one entry: the upgrade does not make up a past, it logs from the next change on.
    QCOMPARE(rows(uri, "SELECT table_name, row_key, action FROM change_log ORDER BY id"),
             (QList<QVariantList>{{"course", "0001", "delete"}}));
    run = schoolDb({"upgrade", uri});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("is up to date: nothing to do"), qPrintable(run.out));

    QCOMPARE(schoolDb({"init", uri, "--force"}).exitCode, 0);
    QCOMPARE(scalar(uri, "SELECT count(*) FROM change_log").toInt(), 0);
    // A count of 0 alone would also fit a history that no longer works; this insert shows that
    // init --force has put the triggers back.
    open(uri)->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES ('C001', 'x', '1')");
    QCOMPARE(scalar(uri, "SELECT count(*) FROM change_log").toInt(), 1);
}

// A clerk's login, granted by the command after init made the tables as their owner,
// saves rows under its own name and can neither drop, empty nor alter the tables,
// nor turn the history's triggers off.
void ToolsTest::aLoginGrantedClerkMayOnlyWriteRows()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const OfficeDb office("tools_clerk", false);
    // init succeeds here without --force, so the office database has to come without tables; the
    // command itself is to make them as their owner.
    QCOMPARE(schoolDb({"init", office.uri()}).exitCode, 0);
    // A role is shared by all the databases of the server, hence the process id in its name.
    const QString login = QString("clerk_wang_%1").arg(QCoreApplication::applicationPid());
    OfficeDb::makeLogin(login);
    // Runs however the test ends, a failed check included. The clerk's connection is declared
    // later and so is closed before the role is dropped.
    const auto dropLogin = qScopeGuard([&] { TestDb::serverExec("DROP ROLE IF EXISTS " + login); });
    const Run granted = schoolDb({"grant", office.uri(), "clerk", login});
    QCOMPARE(granted.exitCode, 0);
    QVERIFY2(granted.out.contains("Granted school_clerk to " + login), qPrintable(granted.out + granted.err));

    const std::shared_ptr<store::Database> clerk = open(office.uri(login));
    clerk->Execute("INSERT INTO student_data (student_no, cname) VALUES ('S001', '王小明')");
    // The history is read by the owner, and the name in it is the clerk's own login, not the group
    // role school_clerk or the owner.
    QCOMPARE(scalar(office.uri(), "SELECT changed_by FROM change_log").toString(), login);
    // Each of these goes beyond writing rows: dropping, emptying or altering a table, turning
    // triggers off, erasing the history, and making a table in the schema.
    for (const char *statement : {"DROP TABLE student_data CASCADE", "TRUNCATE student_data CASCADE",
                                  "ALTER TABLE student_data ADD COLUMN note text",
                                  "ALTER TABLE student_data DISABLE TRIGGER ALL", "DELETE FROM change_log",
                                  "CREATE TABLE school.extra (id int)"}) {
        try {
            clerk->Execute(statement);
            // Reached only if the server allowed the statement; QFAIL then ends the test.
            QFAIL(qPrintable(QString("a clerk ran %1").arg(statement)));
        } catch (const store::StoreError &error) {
            // PostgreSQL words it in two ways: "must be owner" for what only a table's owner may
            // do, "permission denied" for a right that was not granted. Any other error, such as a
            // mistake in the statement, does not count as a refusal.
            QVERIFY2(error.description().contains("must be owner") || error.description().contains("permission denied"),
                     qPrintable(error.description()));
        }
    }
    // The clerk's own row is still there, so none of the attempts had an effect.
    QCOMPARE(scalar(office.uri(), "SELECT count(*) FROM student_data").toInt(), 1);
}

// grant and revoke say what they did, do nothing the second time, and refuse a role
// or a login that does not exist; no name is ever spliced into a statement unquoted.
void ToolsTest::grantAndRevokeSayWhatTheyDid()
{
    if (!TestDb::onServer())
        QSKIP(kServerOnly);
    const OfficeDb office("tools_grant");
    // A capital letter, a space and double quotes: without correct quoting such a name would break
    // the statement or mean another role. Names that need no quotes would not show this.
    const QString login = QString("Reader \"%1\"").arg(QCoreApplication::applicationPid());
    TestDb::serverExec(QString("CREATE ROLE %1 LOGIN").arg(store::postgresDialect().quote(login)));
    const auto dropLogin = qScopeGuard([&] {
        TestDb::serverExec(QString("DROP ROLE IF EXISTS %1").arg(store::postgresDialect().quote(login)));
    });
    // The steps run in this order on one login and build on each other: the second grant and the
    // second revoke find their work already done and must still exit with 0. A role may be given
    // in its short form or in full, reader or school_reader.
    const struct {
        QStringList arguments;
        int exitCode;
        QString said;
    } steps[] = {
        {{"grant", office.uri(), "reader", login}, 0, "Granted school_reader to " + login},
        {{"grant", office.uri(), "school_reader", login}, 0, login + " already holds school_reader: nothing to do"},
        {{"grant", office.uri(), "owner", login}, 2, "ROLE is one of reader, clerk and head"},
        {{"grant", office.uri(), "clerk", "nobody_here"}, 1, "There is no role nobody_here on the server"},
        {{"revoke", office.uri(), "reader", login}, 0, "Revoked school_reader from " + login},
        {{"revoke", office.uri(), "reader", login}, 0, login + " does not hold school_reader: nothing to do"},
        {{"grant", m_dir.filePath("office.db"), "clerk", login}, 2, "a database file has one user"},
    };
    for (const auto &step : steps) {
        const Run run = schoolDb(step.arguments);
        QCOMPARE(run.exitCode, step.exitCode);
        QVERIFY2((run.out + run.err).contains(step.said), qPrintable(run.out + run.err));
        // The program's words are checked against the server: a member after the grant, 1, and no
        // longer one after both revokes, 0. pg_has_role takes the login as a string and not as an
        // identifier, so single quotes are doubled here instead of using quote(). The cast turns
        // its boolean into a number.
        if (step.arguments.at(2) == "reader" && step.exitCode == 0)
            QCOMPARE(scalar(office.uri(), QString("SELECT pg_has_role('%1', 'school_reader', 'MEMBER')::int")
                                              .arg(QString(login).replace("'", "''")))
                         .toInt(),
                     step.arguments.at(0) == "grant" ? 1 : 0);
    }
}

// A main without a GUI application: the PDFs and reports are made by the child process, so the
// tests need no display.
QTEST_GUILESS_MAIN(ToolsTest)
#include "tst_tools.moc"
