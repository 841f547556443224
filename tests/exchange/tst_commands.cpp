/*
 * Starts the school-db program as a separate process for each row of a data table and checks its
 * exit code, its printed texts and the number of students left in the database. Before each row
 * init() builds a new database and a folder of input files, and cleanup() drops both, so no row
 * sees what another one stored. The data function only lists the cases; importAndExport() puts the
 * real paths into the arguments, runs the program and compares.
 */
#include "programrun.h"
#include "testdb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Run = ProgramRun;

// Runs the built school-db with the arguments and waits for it.
Run schoolDb(const QStringList &arguments)
{
    return runProgram(SCHOOL_DB_PROGRAM, arguments);
}

} // namespace

// school-db import and export as a user runs them: exit codes, what they print,
// and what ends up stored.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importAndExport_data();
    void importAndExport();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every data row, not once per test function, so each expected student
// count starts from the 1 stored here.
void CommandsTest::init()
{
    m_db = std::make_unique<TestDb>();
    m_db->addStudent("A0800001", "王小明", "101");
    m_db->addCourse("0001", "國文", "3");
    m_dir = std::make_unique<QTemporaryDir>();
    const QList<std::pair<const char *, QByteArray>> files = {
        {"students.csv", "student_no,cname,sex\nA0800002,李大華,male\nA0800003,陳,0\n"},
        {"refused.csv", "student_no,cname,sex\nA0800002,李大華,1\nA0800003,陳,x\nA0800004,林,0\n"},
        {"stored.csv", "student_no,cname\nA0800001,王曉明\n"},
        {"quote.csv", "sub_no,sub_name\n0002,\"open\n0003,x\n"},
        {"big5.csv", "student_no,cname\nA0800002,\xA4\xFD\xA4\x70\xA9\xFA\n"},
        {"registrations.csv", "register_no,student_no,register_date,sub_no\n200101010001,A0800001,,0009\n"},
    };
    for (const auto &[name, bytes] : files) {
        // The file closes at the end of each pass, which flushes its bytes before the program
        // reads them.
        QFile file(m_dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
}

void CommandsTest::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

void CommandsTest::importAndExport_data()
{
    QTest::addColumn<QStringList>("arguments");  // after the database; @ stands for the folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("said");       // texts of standard output and error together
    QTest::addColumn<int>("students");           // stored afterwards
    // The exit codes follow one rule: 0 for work done, a dry run included, 1 when the data or a
    // file stops it, and 2 when the command line itself is wrong.
    const auto row = [](const char *name, const QStringList &arguments, int exitCode, const QStringList &said,
                        int students) { QTest::newRow(name) << arguments << exitCode << said << students; };
    // The two new students join the one from init(), 1 + 2 = 3.
    row("import", {"import", "--students", "@/students.csv"}, 0,
        {"@/students.csv: UTF-8 (detected)", "2 students added, 0 updated"}, 3);
    row("dry run", {"import", "--students", "@/students.csv", "--dry-run"}, 0,
        {"@/students.csv:2: add A0800002", "Dry run, nothing stored: 2 students would be added"}, 1);
    row("refused row", {"import", "--students", "@/refused.csv"}, 1,
        {"@/refused.csv:3: refused: sex \"x\" must be 1 or 0", "1 of 3 rows refused; nothing stored"}, 1);
    row("stored key without update", {"import", "--students", "@/stored.csv"}, 1,
        {"@/stored.csv:2: refused: student_no \"A0800001\" is already stored"}, 1);
    row("stored key with update", {"import", "--students", "@/stored.csv", "--update"}, 0,
        {"0 students added, 1 updated"}, 1);
    row("unbalanced quote", {"import", "--courses", "@/quote.csv"}, 1,
        {"@/quote.csv:2: a quoted field that begins in the record here is never closed; nothing stored"}, 1);
    row("Big5 named", {"import", "--students", "@/big5.csv", "--encoding", "big5"}, 0, {"@/big5.csv: Big5\n"}, 2);
    row("unknown course", {"import", "--registrations", "@/registrations.csv"}, 1,
        {"@/registrations.csv:2: refused: sub_no \"0009\" no course has this number"}, 1);
    row("missing file", {"import", "--students", "@/none.csv"}, 1, {"@/none.csv: "}, 1);
    row("no kind", {"import"}, 2, {"import needs --students FILE"}, 1);
    // Both options name a file that exists, so a missing file can't be what fails here.
    row("two kinds", {"import", "--students", "@/students.csv", "--courses", "@/students.csv"}, 2,
        {"one of --students, --courses and --registrations at a time"}, 1);
    row("unknown encoding", {"import", "--students", "@/students.csv", "--encoding", "latin1"}, 2,
        {"--encoding takes auto, utf-8 or big5"}, 1);
    row("export", {"export", "student_data", "--csv", "@/out.csv"}, 0, {"Wrote 1 row to @/out.csv"}, 1);
    // One student and one course make the 2 rows; no registrations are stored, which is also why
    // the class lists below have 0.
    row("export workbook", {"export", "all", "--xlsx", "@/out.xlsx"}, 0, {"Wrote 2 rows to @/out.xlsx"}, 1);
    row("export class lists", {"export", "classlist", "--xlsx", "@/out.xlsx"}, 0, {"Wrote 0 rows"}, 1);
    row("export without TABLE", {"export", "--csv", "@/out.csv"}, 2, {"export needs a TABLE"}, 1);
    row("export unknown table", {"export", "students", "--csv", "@/out.csv"}, 2, {"unknown TABLE \"students\""}, 1);
    row("export to both", {"export", "course", "--csv", "@/a.csv", "--xlsx", "@/a.xlsx"}, 2,
        {"exactly one of --csv OUT and --xlsx OUT"}, 1);
    row("every table as CSV", {"export", "all", "--csv", "@/out.csv"}, 2, {"all writes one workbook"}, 1);
    row("export to a missing folder", {"export", "course", "--csv", "@/no/such/out.csv"}, 1, {"@/no/such/out.csv: "}, 1);
}

void CommandsTest::importAndExport()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    QFETCH(int, students);
    arguments.replaceInStrings("@", m_dir->path());
    // The database path goes right after the command: "import --students FILE" is run as "import
    // DATABASE --students FILE". Each row therefore needs at least the command in its arguments.
    const Run run = schoolDb(QStringList{arguments.first(), m_db->path()} + arguments.mid(1));
    const QString output = run.out + run.err;
    QCOMPARE(run.exitCode, exitCode);
    // Each text is taken by value because replace() changes it in place. Only its presence is
    // checked, so other output around it doesn't matter.
    for (QString text : said)
        QVERIFY2(output.contains(text.replace("@", m_dir->path())), qPrintable(output));
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM student_data").toInt(), students);
}

QTEST_GUILESS_MAIN(CommandsTest)
#include "tst_commands.moc"
