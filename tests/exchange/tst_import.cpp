/*
 * Runs CSV files through the import and checks what ends up stored, what is refused and why, and
 * what the listener and the change history receive. Most tests build their own ExchangeFixture,
 * fill it with stockDatabase where stored rows matter, send the bytes through runImport, then
 * compare the returned summary, the RecordingListener and rows read back from the database.
 * Functions ending in _data supply the rows for the test of the same name, which fetches them by
 * column name, so the names and types of a pair must change together. Problems in single rows
 * arrive as refusals with a line number, while a file that cannot be used as a whole throws
 * ExchangeError.
 */
#include "database.h"
#include "exchangeerror.h"
#include "exchangefixture.h"
#include "rowchecks.h"
#include "tables.h"

#include <QtTest>

using exchange::ImportKind;
using exchange::RowAction;

namespace {

// The UTF-8 byte order mark. As a QByteArray it can be joined to a string literal with +, which
// two bare literals could not.
const QByteArray kBom("\xEF\xBB\xBF");

// The column list comes from the exchange rules, so expected strings follow the order of the
// rules, for example "0001|國文|3" for course. The table must be one tableNamed knows, because its
// result is dereferenced at once, and it needs an id column, which gives the order of the rows.
QStringList tableRows(const TestDb &db, const QString &table)
{
    return rows(db, "SELECT " + exchange::tableNamed(table)->columnNames().join(", ") + " FROM " + table + " ORDER BY id");
}

// The refusal tests lean on exactly these keys: A0800099 and course 0099 must stay absent, and
// registration 200101010001 must hold 0001 and 0002 but not 0003. Adding or renaming a row here
// can change expected refusals and counts further down.
void stockDatabase(TestDb &db)
{
    db.addStudent("A0800001", "王小明", "101");
    db.addStudent("A0800002", "李大華", "102");
    db.addCourse("0001", "國文", "3");
    db.addCourse("0002", "英文", "2");
    db.addCourse("0003", "數學", "4");
    db.addRegistration("200101010001", "A0800001", "2001/1/1", {"0001", "0002"});
}

// The options left unset keep their defaults, under which the encoding is detected. An
// ExchangeError passes through to the caller. The two flags are positional with update first, so a
// dry run without update has to be asked for as false, true.
exchange::ImportSummary runImport(ExchangeFixture &fx, ImportKind kind, const QByteArray &text,
                                  RecordingListener &listener, bool update = false, bool dryRun = false)
{
    exchange::ImportOptions options;
    options.update = update;
    options.dryRun = dryRun;
    return exchange::importFile(fx.store(), kind, fx.file("in.csv", text), options, listener);
}

} // namespace

// QTest runs the private slots in the order they are declared and calls a slot named X_data before
// X instead of as a test of its own. A renamed slot must therefore keep its partner's name plus
// the suffix.
class ImportTest : public QObject {
    Q_OBJECT
private slots:
    void valuesAreCheckedAsTheEditorsCheckThem_data();
    void valuesAreCheckedAsTheEditorsCheckThem();
    void studentsAreStoredAsTheyStandInTheFile();
    void theExportsApostropheIsTakenOff_data();
    void theExportsApostropheIsTakenOff();
    void big5FileIsReadAsBig5();
    void registrationsMakeHeadersAndSelections();
    void aRefusedRowStoresNothing_data();
    void aRefusedRowStoresNothing();
    void rowsAfterARefusalAreCheckedAgainstTheWholeFile_data();
    void rowsAfterARefusalAreCheckedAgainstTheWholeFile();
    void eachImportStartsAfresh();
    void aDryRunNeedsNoWriteLock();
    void updateChangesStoredRowsInPlace();
    void updateReplacesARegistrationsCourses();
    void dryRunReportsWhatWouldHappenAndStoresNothing();
    void wholeFileProblemsAreRefused_data();
    void wholeFileProblemsAreRefused();
    void aCancelledImportStoresNothing();
    void anImportIsOneChangeInTheHistory();
};

void ImportTest::valuesAreCheckedAsTheEditorsCheckThem_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");   // what is stored; "<null>" for no value
    QTest::addColumn<QString>("refusal");  // the reason, empty when accepted
    const auto row = [](const char *name, const char *table, const char *column, const QString &value,
                        const QString &stored, const QString &refusal) {
        QTest::newRow(name) << QString(table) << QString(column) << value << stored << refusal;
    };
    // Refused rows also give this as their stored text, but there it is a filler: the test
    // compares the stored text just for accepted values.
    const QString n = "<null>";
    row("key required", "student_data", "student_no", "", n, "is required");
    row("key at its width", "student_data", "student_no", "A0800001", "A0800001", "");
    row("key too wide", "student_data", "student_no", "A08000011", n, "is 9 characters; at most 8 fit");
    // The width counts characters, not bytes: these 16 take 48 bytes in UTF-8 and still fit.
    row("name of 16 characters", "student_data", "cname", QString(16, QChar(0x738B)), QString(16, QChar(0x738B)), "");
    row("name of 17 characters", "student_data", "cname", QString(17, QChar(0x738B)), n, "is 17 characters; at most 16 fit");
    // Characters beyond the first plane take two places in the editors' boxes.
    row("name of 8 wide characters", "student_data", "cname", QString::fromUcs4(U"\U00020000").repeated(8),
        QString::fromUcs4(U"\U00020000").repeated(8), "");
    // U+20000 is a surrogate pair in UTF-16, so 8 of them count as 16 and fit, while 9 count as
    // 18. The reason gives that count, not the 9 characters a reader sees.
    row("name of 9 wide characters", "student_data", "cname", QString::fromUcs4(U"\U00020000").repeated(9), n,
        "is 18 characters; at most 16 fit");
    row("name required", "student_data", "cname", "", n, "is required");
    row("blanks kept", "student_data", "birthplace", " Tai pei ", " Tai pei ", "");
    // An empty cell in an optional column becomes no value at all, which is different from an
    // empty text. A cell of blanks is a value and keeps them, as the row before shows.
    row("optional empty", "student_data", "telephone", "", n, "");
    row("sex code 1", "student_data", "sex", "1", "1", "");
    row("sex code 0", "student_data", "sex", "0", "0", "");
    // The words are turned into the codes that are stored, male into 1 and female into 0. The
    // match is exact, so "Male" is refused, and the refusal quotes the word as it was given.
    row("sex word male", "student_data", "sex", "male", "1", "");
    row("sex word female", "student_data", "sex", "female", "0", "");
    row("sex word in capitals", "student_data", "sex", "Male", n, "must be 1 or 0 (or \"male\" or \"female\")");
    row("sex other code", "student_data", "sex", "2", n, "must be 1 or 0 (or \"male\" or \"female\")");
    // The spelling is part of the format: "gradure" and "no gradure" are compared as they stand
    // here and appear the same way in the refusal text.
    row("graduated word", "student_data", "graduated", "gradure", "1", "");
    row("not graduated word", "student_data", "graduated", "no gradure", "0", "");
    row("graduated yes", "student_data", "graduated", "yes", n, "must be 1 or 0 (or \"gradure\" or \"no gradure\")");
    row("period one character", "student_data", "period", "12", n, "is 2 characters; at most 1 fit");
    row("course number of 4", "course", "sub_no", "0001", "0001", "");
    // A course number has an exact length, unlike student_no, which has just an upper limit. "001"
    // is refused and not padded to "0001".
    row("course number of 3", "course", "sub_no", "001", n, "must be exactly 4 characters, not 3");
    row("course number of 5", "course", "sub_no", "00001", n, "must be exactly 4 characters, not 5");
    row("course name of any length", "course", "sub_name", QString(80, 'x'), QString(80, 'x'), "");
    // Credit is either empty or one character long. The rule looks at the length and not at
    // digits: "10" fails with 2 characters, while the apostrophe test below stores a "+".
    row("credit of one", "course", "credit", "3", "3", "");
    row("credit of two", "course", "credit", "10", n, "must be exactly 1 character, not 2");
    row("credit may be empty", "course", "credit", "", n, "");
    row("register number of 12", "select_father", "register_no", "200101010001", "200101010001", "");
    row("register number of 13", "select_father", "register_no", "2001010100011", n, "is 13 characters; at most 12 fit");
    row("registering student required", "select_father", "student_no", "", n, "is required");
}

// Calls checkValue directly, without a file or a database, so a failure here points at the column
// rules and not at the reading or storing around them.
void ImportTest::valuesAreCheckedAsTheEditorsCheckThem()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const exchange::TableRules *rules = exchange::tableNamed(table);
    const exchange::ColumnRule &rule = rules->columns.at(rules->indexOf(column));
    const QByteArray utf8 = value.toUtf8();
    // checkValue takes this view by reference and may point it elsewhere: "male" comes back as "1"
    // and an empty optional cell as a null view. The view owns no bytes, so utf8 has to live as
    // long as it is read.
    QByteArrayView checked = utf8;
    const auto refused = exchange::checkValue(rule, checked);
    // One comparison covers both outcomes, because an accepted value counts as an empty reason. An
    // unexpected refusal fails here and shows its text.
    QCOMPARE(refused ? refused->reason : QString(), refusal);
    if (refused) {
        QCOMPARE(refused->column, column);
        QCOMPARE(refused->value, value);
    } else {
        // isNull tells a missing value from an empty one, which fromUtf8 would turn into the same
        // empty text.
        QCOMPARE(checked.isNull() ? "<null>" : QString::fromUtf8(checked), stored);
    }
}

void ImportTest::studentsAreStoredAsTheyStandInTheFile()
{
    ExchangeFixture fx;
    RecordingListener listener;
    // One file gathers several quirks: a BOM, CRLF line ends, header names with blanks and a
    // capital, a comma and a line break inside quotes, doubled quotes, and a blank last line.
    const QByteArray text = kBom
        + "Class, student_no ,cname,sex,local_address,graduated\r\n"
          "101,A0800001,王小明,male,\"12 Lane 3, Da'an\nTaipei\",gradure\r\n"
          "102,A0800002,\"Lee \"\"Amy\"\"\",0, ,\r\n"
          "\r\n";
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Students, text, listener);
    QVERIFY(summary.stored);
    // The blank last line is not taken for a row; otherwise it would be refused for its missing
    // fields and nothing would be stored.
    QCOMPARE(summary.added, 2);
    QCOMPARE(listener.encoding, QString("UTF-8 with BOM (detected)"));
    // Header names arrive trimmed and in lower case, " student_no " as student_no and "Class" as
    // class. Cells get no such treatment, as the address of one blank shows in the next check.
    QCOMPARE(listener.columns, (QStringList{"class", "student_no", "cname", "sex", "local_address", "graduated"}));
    // The file does not name telephone, so it is null for both students. In the second row the
    // address " " is kept, while the empty graduated cell is stored as null.
    QCOMPARE(rows(fx.db, "SELECT student_no, cname, sex, class, local_address, graduated, telephone"
                         " FROM student_data ORDER BY id"),
             (QStringList{"A0800001|王小明|1|101|12 Lane 3, Da'an\nTaipei|1|<null>",
                          "A0800002|Lee \"Amy\"|0|102| |<null>|<null>"}));
}

void ImportTest::theExportsApostropheIsTakenOff_data()
{
    // The cell column holds the rest of the line after "0001,", so it carries both sub_name and
    // credit with the comma between them.
    QTest::addColumn<QByteArray>("cell");      // as the file holds it
    QTest::addColumn<QString>("name");         // sub_name as stored
    QTest::addColumn<QString>("credit");
    QTest::newRow("before a formula") << QByteArray("'=1+1,3") << "=1+1" << "3";
    // Credit may have one character and "'+" has two. The row is stored because the apostrophe
    // comes off first and leaves "+".
    QTest::newRow("before @ and +") << QByteArray("'@x,'+") << "@x" << "+";
    QTest::newRow("before a tab") << QByteArray("'\tx,'-") << "\tx" << "-";
    // The carriage return has to stand inside quotes here, since outside them it belongs to a line
    // end.
    QTest::newRow("before a quoted carriage return") << QByteArray("\"'\rx\",") << "\rx" << "<null>";
    // One apostrophe is removed and not the whole run: "''Tis" becomes "'Tis". The next row starts
    // as "'Tis" and stays so, because T is no character that calls for the removal, so both store
    // the same name.
    QTest::newRow("before an apostrophe") << QByteArray("''Tis,") << "'Tis" << "<null>";
    QTest::newRow("before other text: kept") << QByteArray("'Tis,") << "'Tis" << "<null>";
    QTest::newRow("alone: kept") << QByteArray("',") << "'" << "<null>";
    QTest::newRow("a formula without one, as another program writes it") << QByteArray("=1+1,") << "=1+1" << "<null>";
}

// Every CSV file is read so, the program's own or another's: one apostrophe comes off
// a cell that starts with one before a character a spreadsheet would run, or before
// another apostrophe; the width is checked on what remains.
void ImportTest::theExportsApostropheIsTakenOff()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, name);
    QFETCH(QString, credit);
    ExchangeFixture fx;
    RecordingListener listener;
    QVERIFY(runImport(fx, ImportKind::Courses, "sub_no,sub_name,credit\r\n0001," + cell + "\r\n", listener).stored);
    QCOMPARE(tableRows(fx.db, "course"), QStringList{"0001|" + name + "|" + credit});
}

void ImportTest::big5FileIsReadAsBig5()
{
    ExchangeFixture fx;
    RecordingListener listener;
    // 王小明 and 國文 in Big5.
    runImport(fx, ImportKind::Students, "student_no,cname\nA0800001,\xA4\xFD\xA4\x70\xA9\xFA\n", listener);
    // This second import uses the same listener, so the encoding compared below is the one
    // reported for the course file. For the student file, the name read back shows that its bytes
    // were decoded properly.
    runImport(fx, ImportKind::Courses, "sub_no,sub_name,credit\n0001,\xB0\xEA\xA4\xE5,3\n", listener);
    QCOMPARE(listener.encoding, QString("Big5 (detected)"));
    QCOMPARE(fx.db.scalar("SELECT cname FROM student_data").toString(), QString("王小明"));
    QCOMPARE(fx.db.scalar("SELECT sub_name FROM course").toString(), QString("國文"));
}

void ImportTest::registrationsMakeHeadersAndSelections()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    RecordingListener listener;
    // Rows of one registration need not follow each other; one without a course
    // is a header alone, as the editor saves one with no course picked.
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Registrations,
                                                      "register_no,student_no,register_date,sub_no\n"
                                                      "200101010002,A0800002,2001/1/2,0003\n"
                                                      "200101010003,A0800001,,\n"
                                                      "200101010002,A0800002,2001/1/2,0001\n",
                                                      listener);
    QVERIFY(summary.stored);
    // Both counts differ from the three rows of the file. Added counts registrations, 200101010002
    // once for its two rows and 200101010003 once, and selections counts the rows that name a
    // course.
    QCOMPARE(summary.added, 2);
    QCOMPARE(summary.selections, 2);
    QCOMPARE(tableRows(fx.db, "select_father"), (QStringList{"200101010001|A0800001|2001/1/1",
                                                             "200101010002|A0800002|2001/1/2",
                                                             "200101010003|A0800001|<null>"}));
    // The selections keep the order of the file, 0003 before 0001, and are not sorted by course
    // number. The row without a course leaves nothing here.
    QCOMPARE(tableRows(fx.db, "select_son"), (QStringList{"200101010001|0001", "200101010001|0002",
                                                          "200101010002|0003", "200101010002|0001"}));
}

void ImportTest::aRefusedRowStoresNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("refusals");
    // Puts the header in front of the rows, so the line numbers in the expected texts are one
    // higher than a row's place in the bytes passed here.
    const auto students = [](const char *name, const QByteArray &rows, const QStringList &refusals) {
        QTest::newRow(name) << int(ImportKind::Students) << "student_no,cname,sex\n" + rows << refusals;
    };
    const auto registrations = [](const char *name, const QByteArray &rows, const QStringList &refusals) {
        QTest::newRow(name) << int(ImportKind::Registrations) << "register_no,student_no,register_date,sub_no\n" + rows
                            << refusals;
    };
    students("refused row in the middle", "A0800011,甲,1\nA0800012,乙,m\nA0800013,丙,0\n",
             {"3 sex m: must be 1 or 0 (or \"male\" or \"female\")"});
    students("duplicate keys in the file", "A0800011,甲,1\nA0800012,乙,0\nA0800011,丙,0\n",
             {"4 student_no A0800011: is also on line 2 of this file"});
    students("key stored already", "A0800011,甲,1\nA0800001,乙,0\n",
             {"3 student_no A0800001: is already stored; import with update to change it"});
    // Checking goes on after the first bad column, so one row can give several refusals, listed in
    // column order.
    students("several problems of one row", "A0800011,,x\n",
             {"2 cname : is required", "2 sex x: must be 1 or 0 (or \"male\" or \"female\")"});
    // A row with the wrong number of fields gets this single refusal, with neither column nor
    // value, since its cells cannot be matched to columns with certainty.
    students("fields missing", "A0800011,甲\n", {"2  : has 2 fields where the header row names 3 columns"});
    QTest::newRow("course number of 3") << int(ImportKind::Courses) << QByteArray("sub_no,credit\n0009,1\n009,1\n")
                                        << QStringList{"3 sub_no 009: must be exactly 4 characters, not 3"};
    registrations("unknown course", "200101010002,A0800002,,0003\n200101010002,A0800002,,0099\n",
                  {"3 sub_no 0099: no course has this number"});
    registrations("unknown student", "200101010002,A0800099,,0003\n",
                  {"2 student_no A0800099: no student has this number"});
    registrations("course twice in a registration", "200101010002,A0800002,,0003\n200101010002,A0800002,,0003\n",
                  {"3 sub_no 0003: is selected twice in this registration (also on line 2)"});
    // A row is compared with the first line of its registration, and each differing column gets
    // its own refusal. Both students are stored, so the disagreement is the sole complaint.
    registrations("rows of one registration disagree",
                  "200101010002,A0800002,2001/1/2,0003\n200101010002,A0800001,2001/1/3,0001\n",
                  {"3 student_no A0800001: differs from line 2 (A0800002) of the same register_no",
                   "3 register_date 2001/1/3: differs from line 2 (2001/1/2) of the same register_no"});
    registrations("registration stored already", "200101010001,A0800001,,0003\n",
                  {"2 register_no 200101010001: is already stored; import with update to replace it"});
}

void ImportTest::aRefusedRowStoresNothing()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, refusals);
    ExchangeFixture fx;
    stockDatabase(fx.db);
    const QStringList before = everything(fx.db);
    RecordingListener listener;
    const exchange::ImportSummary summary = runImport(fx, ImportKind(kind), text, listener);
    QVERIFY(!summary.stored);
    QCOMPARE(listener.refusals(), refusals);
    // Counts rows, not messages: "A0800011,,x" gives two refusals and still counts as 1.
    QCOMPARE(summary.refused, 1);
    QCOMPARE(everything(fx.db), before);
}

// Once a row is refused nothing more is written, yet every later row is still
// checked against the keys met before it, in a dry run as in an import.
void ImportTest::rowsAfterARefusalAreCheckedAgainstTheWholeFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("dryRun");
    QTest::addColumn<QStringList>("refusals");
    // Each case runs once as an import and once as a dry run with the same expected refusals, so
    // the two ways cannot drift apart unnoticed.
    for (const bool dryRun : {false, true}) {
        const QByteArray suffix = dryRun ? " (dry run)" : "";
        QTest::newRow("student number twice" + suffix)
            << int(ImportKind::Students) << QByteArray("student_no,cname,sex\nA0800011,甲,x\nA0800012,乙,1\nA0800012,丙,0\n")
            << dryRun
            << QStringList{"2 sex x: must be 1 or 0 (or \"male\" or \"female\")",
                           "4 student_no A0800012: is also on line 3 of this file"};
        QTest::newRow("course twice in a registration" + suffix)
            << int(ImportKind::Registrations)
            << QByteArray("register_no,student_no,register_date,sub_no\n200101010002,A0800099,,0003\n"
                          "200101010003,A0800002,2001/1/3,0003\n200101010003,A0800002,2001/1/4,0003\n")
            << dryRun
            << QStringList{"2 student_no A0800099: no student has this number",
                           "4 register_date 2001/1/4: differs from line 3 (2001/1/3) of the same register_no",
                           "4 sub_no 0003: is selected twice in this registration (also on line 3)"};
    }
}

void ImportTest::rowsAfterARefusalAreCheckedAgainstTheWholeFile()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    QFETCH(bool, dryRun);
    QFETCH(QStringList, refusals);
    ExchangeFixture fx;
    stockDatabase(fx.db);
    const QStringList before = everything(fx.db);
    RecordingListener listener;
    const exchange::ImportSummary summary = runImport(fx, ImportKind(kind), text, listener, false, dryRun);
    QVERIFY(!summary.stored);
    QCOMPARE(listener.refusals(), refusals);
    QCOMPARE(summary.refused, 2);
    QCOMPARE(everything(fx.db), before);
}

// The keys an import meets are its own: the next import on the same connection
// does not take its rows for repeats.
void ImportTest::eachImportStartsAfresh()
{
    ExchangeFixture fx;
    const QByteArray text = "sub_no,sub_name\n0007,甲\n0008,乙\n";
    RecordingListener first;
    QVERIFY(runImport(fx, ImportKind::Courses, text, first).stored);
    RecordingListener again;
    // Update is needed here because the first run has stored both keys; without it the rows would
    // be refused as already stored, which is another matter than being repeats.
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Courses, text, again, true);
    QCOMPARE(again.refusals(), QStringList());
    QVERIFY(summary.stored);
    // A row counts as updated even when the file holds the same values as the database: the text
    // is identical in both runs.
    QCOMPARE(summary.updated, 2);
}

// A dry run writes nothing to the database, so it checks a file while another
// clerk is in the middle of a save.
void ImportTest::aDryRunNeedsNoWriteLock()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    // A second connection to the same database file plays the other clerk.
    const auto other = store::Database::OpenDatabase(fx.db.path());
    // This transaction is not committed before the import, so the other save stays open throughout
    // it. It is declared after the connection it uses and so ends before that connection is
    // destroyed.
    store::Transaction saving(*other);
    other->Execute("UPDATE course SET sub_name = ? WHERE sub_no = ?", {"國語", "0001"});
    RecordingListener listener;
    const exchange::ImportSummary summary =
        runImport(fx, ImportKind::Courses, "sub_no,sub_name\n0001,國文\n0009,體育\n", listener, true, true);
    // Course 0001 is in the stock and 0009 is not, so the dry run has to read the stored keys to
    // tell an update from an addition, even while the other save is open.
    QCOMPARE(summary.added, 1);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(summary.refused, 0);
}

void ImportTest::updateChangesStoredRowsInPlace()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    // The stock leaves telephone for the test to set and the file does not name it, so it can show
    // that an update leaves unnamed columns alone.
    fx.db.exec("UPDATE student_data SET telephone = '0912345678' WHERE student_no = 'A0800001'");
    const QVariant id = fx.db.scalar("SELECT id FROM student_data WHERE student_no = 'A0800001'");
    // Read after the telephone was set, so the version + 1 expected later counts the change made
    // by the import and nothing before it.
    const qint64 version = fx.db.scalar("SELECT row_version FROM student_data WHERE student_no = 'A0800001'").toLongLong();
    RecordingListener listener;
    const QByteArray text = "student_no,cname,class\nA0800001,王曉明,\nA0800003,張三,103\n";
    // Without update the stored key A0800001 gets the whole file refused, including the new
    // student A0800003. The second run confirms this, as it still counts one row as added.
    QVERIFY(!runImport(fx, ImportKind::Students, text, listener).stored);

    // A fresh listener, so that rows.at(0) and rows.at(1) belong to the second run and not to the
    // refused one.
    RecordingListener updating;
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Students, text, updating, true);
    QVERIFY(summary.stored);
    QCOMPARE(summary.added, 1);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(updating.rows.at(0).action, RowAction::Update);
    QCOMPARE(updating.rows.at(1).action, RowAction::Add);
    // The columns the file names are replaced (an empty cell empties one); the
    // others keep what they hold, and the row keeps its identity.
    QCOMPARE(rows(fx.db, "SELECT id, cname, class, telephone FROM student_data WHERE student_no = 'A0800001'"),
             QStringList{id.toString() + "|王曉明|<null>|0912345678"});
    // An editor that read the row before the import sees it changed since.
    QCOMPARE(fx.db.scalar("SELECT row_version FROM student_data WHERE student_no = 'A0800001'").toLongLong(),
             version + 1);
    // Update does not limit the import to stored keys: a key not yet in the table is added in the
    // same run.
    QCOMPARE(fx.db.scalar("SELECT cname FROM student_data WHERE student_no = 'A0800003'").toString(), QString("張三"));
}

void ImportTest::updateReplacesARegistrationsCourses()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    RecordingListener listener;
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Registrations,
                                                      "register_no,student_no,register_date,sub_no\n"
                                                      "200101010001,A0800002,2001/2/1,0003\n"
                                                      "200101010001,A0800002,2001/2/1,0001\n",
                                                      listener, true);
    QVERIFY(summary.stored);
    // Two rows of the file make one updated registration, as the count goes by register_no.
    QCOMPARE(summary.updated, 1);
    QCOMPARE(tableRows(fx.db, "select_father"), QStringList{"200101010001|A0800002|2001/2/1"});
    // The courses are replaced, not merged: 0002 is gone, 0003 is new, and 0001 now comes after it
    // because the selections follow the order of the file.
    QCOMPARE(tableRows(fx.db, "select_son"), (QStringList{"200101010001|0003", "200101010001|0001"}));
}

void ImportTest::dryRunReportsWhatWouldHappenAndStoresNothing()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    const QStringList before = everything(fx.db);
    RecordingListener listener;
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Courses,
                                                      "sub_no,sub_name,credit\n"
                                                      "0004,歷史,2\n0001,國文,5\n0005,地理,22\n",
                                                      listener, true, true);
    QVERIFY(!summary.stored);
    // The counts say what each row would do, even though a third row is refused: 0004 is new, 0001
    // is in the stock, and 0005 fails because its credit "22" has two characters.
    QCOMPARE(summary.added, 1);
    QCOMPARE(summary.updated, 1);
    QCOMPARE(summary.refused, 1);
    // The listener hears of each row, refused or not, in the order of the file. Unlike an import
    // stopped at its first refusal, it also gets the action for the rows that pass.
    QCOMPARE(listener.rows.size(), 3);
    QCOMPARE(listener.rows.at(0).action, RowAction::Add);
    QCOMPARE(listener.rows.at(0).key, QString("0004"));
    QCOMPARE(listener.rows.at(1).action, RowAction::Update);
    QCOMPARE(listener.rows.at(2).action, RowAction::Refuse);
    // A refused row still carries its values as read, so a report can show the whole row and not
    // just the cell at fault.
    QCOMPARE(listener.rows.at(2).values, (QStringList{"0005", "地理", "22"}));
    QCOMPARE(everything(fx.db), before);
}

void ImportTest::wholeFileProblemsAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty file") << QByteArray() << 0 << "the file is empty";
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << 0 << "the file is empty";
    QTest::newRow("header only") << QByteArray(kBom + "sub_no,sub_name,credit\r\n") << 0
                                 << "the file has a header row and no rows below it";
    QTest::newRow("unknown column") << QByteArray("sub_no,title\n0001,x\n") << 1
                                    << "unknown column \"title\"; the columns are: sub_no, sub_name, credit";
    QTest::newRow("key column missing") << QByteArray("sub_name,credit\nx,1\n") << 1
                                        << "the header row lacks the column \"sub_no\"";
    // SUB_NO counts as sub_no again because header names are compared without regard to case. The
    // message is a fragment, since the test just looks for it inside the full text.
    QTest::newRow("column twice") << QByteArray("sub_no,SUB_NO\n0001,0001\n") << 1 << "is named twice";
    // The length 10 is given because the bytes contain NULs; without it the QByteArray would end
    // before the first one.
    QTest::newRow("binary file") << QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10) << 1 << "NUL bytes";
    QTest::newRow("unbalanced quote") << QByteArray("sub_no,sub_name\n0001,x\n0002,\"y\n0003,z\n") << 3
                                      << "never closed";
}

void ImportTest::wholeFileProblemsAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    ExchangeFixture fx;
    stockDatabase(fx.db);
    const QStringList before = everything(fx.db);
    RecordingListener listener;
    try {
        runImport(fx, ImportKind::Courses, text, listener);
        QFAIL("the file was taken");
    } catch (const exchange::ExchangeError &error) {
        // On a mismatch the actual message is printed, which a bare check with contains would not
        // show.
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        QCOMPARE(error.line(), line);
    }
    QCOMPARE(everything(fx.db), before);
    // The connection is free for the next write: no transaction was left open.
    QVERIFY(!fx.database().inTransaction());
}

void ImportTest::aCancelledImportStoresNothing()
{
    ExchangeFixture fx;
    QByteArray text("student_no,cname\n");
    // The keys run from S0000000 to S0000999: one letter and seven digits fill the width of 8, so
    // no row is refused for its key and cancelling is what stops the import.
    for (int i = 0; i < 1000; ++i)
        text += QByteArray("S") + QByteArray::number(i).rightJustified(7, '0') + ",名\n";
    RecordingListener listener;
    listener.cancelAtCall = 3;
    const exchange::ImportSummary summary = runImport(fx, ImportKind::Students, text, listener);
    // Cancelling comes back as a flag in the summary and not as an exception, so a caller has to
    // look at it as well as at stored.
    QVERIFY(summary.cancelled);
    QVERIFY(!summary.stored);
    // The import must stop partway, but the exact row is left open, so the bound is just the
    // length of the file.
    QVERIFY(listener.rows.size() < 1000);
    // The database was not stocked, so 0 means that the rows handled before the cancel were taken
    // back too.
    QCOMPARE(fx.db.scalar("SELECT COUNT(*) FROM student_data").toInt(), 0);
    QVERIFY(!fx.database().inTransaction());
}

// An import is written into the history with its rows, as one change; a refused or
// cancelled one leaves none there either.
void ImportTest::anImportIsOneChangeInTheHistory()
{
    ExchangeFixture fx;
    stockDatabase(fx.db);
    // Marks the end of the history left by the stock, so the entries above this id come from the
    // imports below. The coalesce gives 0 for an empty log, which keeps the query built from it
    // valid.
    const QString last = fx.db.scalar("SELECT coalesce(max(id), 0) FROM change_log").toString();
    // The fourth column is 1 when an entry's change_group equals the id of the first new entry. A
    // "|1" on each row therefore shows that they form one change.
    const QString changesSince = "SELECT table_name, row_key, action, change_group = (SELECT min(id) FROM change_log"
                                 " WHERE id > " + last + ") FROM change_log WHERE id > " + last + " ORDER BY id";
    RecordingListener refusing;
    QVERIFY(!runImport(fx, ImportKind::Students, "student_no,cname,sex\nA0800011,甲,1\nA0800012,乙,m\n", refusing)
                 .stored);
    QByteArray many("student_no,cname\n");
    for (int i = 0; i < 1000; ++i)
        many += QByteArray("S") + QByteArray::number(i).rightJustified(7, '0') + ",名\n";
    RecordingListener cancelling;
    cancelling.cancelAtCall = 3;
    QVERIFY(runImport(fx, ImportKind::Students, many, cancelling).cancelled);
    // The same query is used twice. Here it must find nothing after a refused and a cancelled
    // import, so the entries found later can come from the third import alone.
    QCOMPARE(rows(fx.db, changesSince), QStringList{});

    RecordingListener listener;
    QVERIFY(runImport(fx, ImportKind::Registrations,
                      "register_no,student_no,register_date,sub_no\n"
                      "200101010002,A0800002,2001/1/2,0003\n"
                      "200101010002,A0800002,2001/1/2,0001\n",
                      listener)
                .stored);
    QStringList changes = rows(fx.db, changesSince);
    // Sorted because the order in which header and selections are logged is not part of what is
    // checked; the expected list stands in text order.
    changes.sort();
    // One header and two selections make three entries. The key of a select_son entry is the
    // registration number and not the course, so its two entries look the same.
    QCOMPARE(changes, (QStringList{"select_father|200101010002|insert|1", "select_son|200101010002|insert|1",
                                   "select_son|200101010002|insert|1"}));
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include below it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(ImportTest)
#include "tst_import.moc"
