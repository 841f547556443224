/*
 * Exports temporary databases as CSV or as workbooks and checks the results from outside the
 * exporter. CSV files are compared as bytes or lines, workbooks are read back by openpyxl in a
 * Python process, and some CSV exports are imported into a second, empty database whose contents
 * must then equal the first. Every test builds its own ExchangeFixture, so the tests share no data
 * and can run in any order. fill() sets the stored order and the values that several expected
 * texts repeat, so a change there has to be carried into them.
 */
#include "classlistsource.h"
#include "exchangeerror.h"
#include "exchangefixture.h"
#include "exporter.h"
#include "tables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QtTest>

namespace {

// A file that can't be opened reads as empty, so the comparison that follows fails and shows it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Values that trip a careless writer: separators, quotes and line breaks inside,
// blanks at the ends, leading zeros, Chinese, and columns left empty.
void fill(TestDb &db)
{
    QStringList columns = exchange::studentTable().columnNames();
    QVariantList values;
    // Each column starts with the last digit of its index, so neighbours differ and a swapped pair
    // would show. The "9" that the class list test expects as the first student's class comes from
    // here.
    for (int i = 0; i < columns.size(); ++i)
        values << QString::number(i % 10);
    // The indexes follow the column order of studentTable(), so a column added or moved there
    // shifts what these lines set. The table must have at least 17 columns.
    values[0] = "A0800001";
    values[4] = "1";
    values[16] = "0";
    values[1] = "王小明";
    values[2] = "台北, 大安";
    values[10] = "12 \"Lane\" 3\r\nTaipei";
    values[11] = " 前後有空白 ";
    values[12] = "0223456789";
    db.insert("student_data", columns, values);
    db.addStudent("A0800002", "Lee \"Amy\"");
    db.addStudent("A0800003", "陳");
    // Course 0002 is stored before 0001 so that stored order and key order differ; an export
    // sorted by number would fail the comparisons.
    db.addCourse("0002", "英文, 會話", "2");
    db.addCourse("0001", "國文", "3");
    db.addCourse("0003", QVariant(), QVariant());
    // This registration has two courses, the undated one below has none and the last has one, so
    // the joined export must also carry a registration without selections.
    db.addRegistration("200101010001", "A0800001", "2001/1/1", {"0001", "0002"});
    // No date: a NULL, as an editor's empty box stores it.
    db.insert("select_father", {"register_no", "student_no", "register_date"},
              {"200101010002", "A0800002", QVariant()});
    db.addRegistration("200101010003", "A0800002", "2001/1/3", {"0001"});
}

// A failing QVERIFY leaves only this helper: the failure is recorded, but the calling test goes
// on.
void exportCsv(exchange::RowSource &source, const QString &path)
{
    QVERIFY(exchange::writeCsv(path, source));
}

// The workbook as a real reader sees it: per sheet its rows, the kinds of its
// cells' values, the frozen pane and column widths.
QJsonObject readWorkbook(const QString &path)
{
    // The widths are looked up with chr(65 + i), which names columns A to Z, so this reaches 26
    // columns. The types leave out empty cells, and the bold flags are those of the first row
    // alone.
    const char *script =
        "import json, sys, openpyxl\n"
        "from openpyxl.utils.escape import unescape\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        // Spreadsheets read a control character written as _x000D_ back; this
        // reader leaves it to its caller in rows written as they stream.
        "text = lambda v: unescape(v) if isinstance(v, str) else v\n"
        "out = {}\n"
        "for sheet in book.worksheets:\n"
        "    cells = [c for r in sheet.iter_rows() for c in r if c.value is not None]\n"
        "    out[sheet.title] = {\n"
        "        'rows': [[text(c.value) for c in r] for r in sheet.iter_rows()],\n"
        "        'types': sorted({c.data_type for c in cells}),\n"
        "        'bold': [c.font.b for c in next(sheet.iter_rows())],\n"
        "        'freeze': sheet.freeze_panes,\n"
        "        'widths': [sheet.column_dimensions[chr(65 + i)].width for i in range(sheet.max_column)],\n"
        "    }\n"
        "print(json.dumps(out, ensure_ascii=False))\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, path});
    // A missing openpyxl, a script error or a run of over 60 seconds ends the whole test program,
    // since qFatal() aborts.
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        qFatal("openpyxl: %s", python.readAllStandardError().constData());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Gives the same "a|b|<null>" form as rows(), so a sheet compares directly with the database. A
// number or boolean comes out as <not text>, because toString() returns its default for anything
// but a string.
QStringList sheetRows(const QJsonObject &sheet)
{
    QStringList list;
    for (const QJsonValue &row : sheet.value("rows").toArray()) {
        QStringList values;
        for (const QJsonValue &value : row.toArray())
            values << (value.isNull() ? "<null>" : value.toString("<not text>"));
        list << values.join(u'|');
    }
    return list;
}

// The lines of a CSV file after its BOM.
QStringList csvRows(const QString &path)
{
    // The split below would also cut a quoted field that holds \r\n, so this suits only exports
    // without one; the first student from fill() has such a value.
    const QByteArray bytes = readAll(path);
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {"no BOM"};
    return QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void csvIsUtf8WithBomAndQuotesWhatNeedsIt();
    void csvKeepsFormulasFromRunning_data();
    void csvKeepsFormulasFromRunning();
    void exportThenImportGivesTheSameRows();
    void workbookKeepsEveryValueAsText();
    void classListFollowsTheReport();
    void cancelledExportLeavesNoFile();
};

void ExportTest::csvIsUtf8WithBomAndQuotesWhatNeedsIt()
{
    ExchangeFixture fx;
    fill(fx.db);
    const QString out = fx.path("course.csv");
    exportCsv(*exchange::tableSource(fx.store(), exchange::courseTable()), out);
    // The whole file is compared as bytes, so the BOM, the line ends and the final \r\n all count.
    // The comma in a name brings quotes, Chinese alone doesn't, and the nulls of 0003 leave empty
    // fields.
    QCOMPARE(readAll(out), QByteArray("\xEF\xBB\xBFsub_no,sub_name,credit\r\n"
                                      "0002,\"英文, 會話\",2\r\n"
                                      "0001,國文,3\r\n"
                                      "0003,,\r\n"));
}

void ExportTest::csvKeepsFormulasFromRunning_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("written");  // the cell as the CSV file holds it
    const auto row = [](const char *name, const char *table, const char *column, const QString &value,
                        const QString &written) { QTest::newRow(name) << QString(table) << QString(column) << value << written; };
    // The apostrophe goes in front of the text first; then the cell is quoted and its inner quotes
    // doubled, which leaves the apostrophe inside the outer quotes.
    row("formula", "course", "sub_name", R"x(=HYPERLINK("http://x.example","y"))x",
        R"x("'=HYPERLINK(""http://x.example"",""y"")")x");
    row("function after @", "course", "sub_name", "@SUM(1+1)*cmd|' /C calc'!A0", "'@SUM(1+1)*cmd|' /C calc'!A0");
    row("sum after a minus", "course", "sub_name", "-1+1", "'-1+1");
    row("plus", "course", "sub_name", "+A1", "'+A1");
    row("tab first", "course", "sub_name", "\t=1", "'\t=1");
    row("carriage return first", "course", "sub_name", "\r=1", "\"'\r=1\"");
    // A sign alone is not a number, so it gets the apostrophe even in the credit column, while -12
    // and +1.5 below go out unchanged.
    row("lone minus in a name", "course", "sub_name", "-", "'-");
    row("lone minus in a credit", "course", "credit", "-", "'-");
    // Import takes one apostrophe off, so text that already begins with one needs a second: '=1
    // goes out as ''=1 and comes back as '=1. Without the doubling it would come back as =1.
    row("name beginning with an apostrophe", "course", "sub_name", "'Tis", "''Tis");
    row("apostrophe before a formula", "course", "sub_name", "'=1", "''=1");
    row("lone apostrophe", "course", "sub_name", "'", "''");
    row("negative number in a year", "student_data", "year", "-12", "-12");
    row("signed decimal", "course", "sub_name", "+1.5", "+1.5");
    row("minus inside", "course", "sub_name", "A-1=2", "A-1=2");
    row("Chinese", "student_data", "cname", "王小明", "王小明");
    row("Chinese after an equals sign", "student_data", "cname", "=王小明", "'=王小明");
}

// A cell a spreadsheet would run goes out with an apostrophe in front, and the
// program's own import takes it off again: the text comes back exactly.
void ExportTest::csvKeepsFormulasFromRunning()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, written);
    const exchange::TableRules &rules = *exchange::tableNamed(table);
    // This compares addresses, so it depends on tableNamed() handing out the same object as
    // studentTable().
    const bool students = &rules == &exchange::studentTable();
    QMap<QString, QString> given{{rules.key, students ? "S1" : "0001"}};
    if (students)
        given.insert("cname", "n");
    // When the column under test is cname, its value replaces the "n" set above.
    given.insert(column, value);
    ExchangeFixture from;
    // QMap gives its keys and its values in the same sorted order, so the two lists match by
    // position.
    from.db.insert(table, given.keys(), QVariantList(given.begin(), given.end()));
    const QString out = from.path("out.csv");
    exportCsv(*exchange::tableSource(from.store(), rules), out);
    QStringList line;
    // Only the tested column is expected in its written form; columns not given come out empty.
    // For the "plus" row the line is 0001,'+A1, with an empty credit at the end.
    for (const QString &name : rules.columnNames())
        line << (name == column ? written : given.value(name));
    QCOMPARE(csvRows(out).value(1), line.join(u','));

    ExchangeFixture into;
    RecordingListener listener;
    const auto kind = students ? exchange::ImportKind::Students : exchange::ImportKind::Courses;
    QVERIFY(exchange::importFile(into.store(), kind, out, {}, listener).stored);
    QCOMPARE(everything(into.db), everything(from.db));
}

void ExportTest::exportThenImportGivesTheSameRows()
{
    ExchangeFixture from;
    fill(from.db);
    const QString students = from.path("students.csv");
    const QString courses = from.path("courses.csv");
    const QString registrations = from.path("registrations.csv");
    exportCsv(*exchange::tableSource(from.store(), exchange::studentTable()), students);
    exportCsv(*exchange::tableSource(from.store(), exchange::courseTable()), courses);
    exportCsv(*exchange::registrationsSource(from.store()), registrations);

    ExchangeFixture into;
    RecordingListener listener;
    // Registrations come last, because the import refuses a sub_no that no stored course has.
    for (const auto &[kind, path] : {std::pair{exchange::ImportKind::Students, students},
                                     std::pair{exchange::ImportKind::Courses, courses},
                                     std::pair{exchange::ImportKind::Registrations, registrations}})
        QVERIFY(exchange::importFile(into.store(), kind, path, {}, listener).stored);
    // rows() tells a null from an empty text, so the missing date has to come back as a null. It
    // also reads by id, so the stored order must survive.
    QCOMPARE(everything(into.db), everything(from.db));

    // The two registration tables on their own hold what was joined.
    exportCsv(*exchange::tableSource(from.store(), exchange::registrationTable()), from.path("father.csv"));
    exportCsv(*exchange::tableSource(from.store(), exchange::selectionTable()), from.path("son.csv"));
    QCOMPARE(csvRows(from.path("father.csv")),
             (QStringList{"register_no,student_no,register_date", "200101010001,A0800001,2001/1/1",
                          "200101010002,A0800002,", "200101010003,A0800002,2001/1/3"}));
    QCOMPARE(csvRows(from.path("son.csv")), (QStringList{"register_no,sub_no", "200101010001,0001",
                                                         "200101010001,0002", "200101010003,0001"}));
}

void ExportTest::workbookKeepsEveryValueAsText()
{
    ExchangeFixture fx;
    fill(fx.db);
    // This list owns the sources while sheets only points at them, so it has to live until
    // writeXlsx() returns.
    std::vector<std::unique_ptr<exchange::RowSource>> sources;
    QList<exchange::RowSource *> sheets;
    for (const exchange::TableRules *table : exchange::allTables()) {
        sources.push_back(exchange::tableSource(fx.store(), *table));
        sheets << sources.back().get();
    }
    const QString out = fx.path("all.xlsx");
    QVERIFY(exchange::writeXlsx(out, sheets));

    const QJsonObject book = readWorkbook(out);
    // QJsonObject gives its keys sorted, so this checks the names of the sheets and not their
    // order.
    QCOMPARE(book.keys(), (QStringList{"course", "select_father", "select_son", "student_data"}));
    for (const exchange::TableRules *table : exchange::allTables()) {
        const QJsonObject sheet = book.value(table->name).toObject();
        const QStringList stored = rows(fx.db, "SELECT " + table->columnNames().join(", ") + " FROM " + table->name
                                                   + " ORDER BY id");
        QCOMPARE(sheetRows(sheet), QStringList{table->columnNames().join(u'|')} + stored);
        // The single type s over all filled cells means that digits are stored as text too; as a
        // number, 0223456789 would lose its leading zero.
        QCOMPARE(sheet.value("types").toArray(), QJsonArray{"s"});
        QCOMPARE(sheet.value("freeze").toString(), QString("A2"));
        for (const QJsonValue &bold : sheet.value("bold").toArray())
            QVERIFY(bold.toBool());
        const QJsonArray widths = sheet.value("widths").toArray();
        for (int c = 0; c < widths.size(); ++c)
            QVERIFY2(widths.at(c).toDouble() >= table->columns.at(c).name.size(), qPrintable(table->columns.at(c).name));
    }
    // A Chinese address is wider than its count of characters.
    const QJsonArray widths = book.value("student_data").toObject().value("widths").toArray();
    // The text is five Chinese characters between two blanks, 7 in all, so the column must be at
    // least 14 wide.
    QVERIFY(widths.at(11).toDouble() >= 2 * QString(" 前後有空白 ").size());
}

void ExportTest::classListFollowsTheReport()
{
    ExchangeFixture fx;
    fill(fx.db);
    // Neither a selection without a header nor one whose student is gone is listed.
    fx.db.insert("select_son", {"register_no", "sub_no"}, {"209900000000", "0003"});
    // Course 0002 must still show a count of 1 below; counting this selection would make it 2.
    fx.db.addRegistration("200101010004", "Z9999999", "2001/1/4", {"0002"});

    const QString csv = fx.path("classlist.csv");
    const QString xlsx = fx.path("classlist.xlsx");
    exportCsv(*report::classListSource(fx.db.path()), csv);
    // The temporary source lives until the end of the full expression, so its pointer stays valid
    // throughout writeXlsx().
    QVERIFY(exchange::writeXlsx(xlsx, {report::classListSource(fx.db.path()).get()}));

    // Courses in the report's order (as stored), each course's selections in
    // stored order, with the course's count on every line.
    const QStringList expected{"sub_no,sub_name,credit,student_no,cname,class,count",
                               "0002,\"英文, 會話\",2,A0800001,王小明,9,1",
                               "0001,國文,3,A0800001,王小明,9,2",
                               "0001,國文,3,A0800002,\"Lee \"\"Amy\"\"\",,2"};
    QCOMPARE(csvRows(csv), expected);
    const QJsonObject book = readWorkbook(xlsx);
    QCOMPARE(book.keys(), QStringList{"classlist"});
    QCOMPARE(sheetRows(book.value("classlist").toObject()),
             (QStringList{"sub_no|sub_name|credit|student_no|cname|class|count",
                          "0002|英文, 會話|2|A0800001|王小明|9|1", "0001|國文|3|A0800001|王小明|9|2",
                          "0001|國文|3|A0800002|Lee \"Amy\"|<null>|2"}));
}

void ExportTest::cancelledExportLeavesNoFile()
{
    ExchangeFixture fx;
    fx.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
               " INSERT INTO student_data (student_no, cname) SELECT 'S' || i, '名' FROM n");
    // Returning false stops the export at the first progress call. The exporter has to make at
    // least one call over the 5000 students, S1 to S5000, for the checks below to hold.
    const auto cancel = [](qint64, qint64) { return false; };
    const QString csv = fx.path("students.csv");
    const QString xlsx = fx.path("students.xlsx");
    QVERIFY(!exchange::writeCsv(csv, *exchange::tableSource(fx.store(), exchange::studentTable()), cancel));
    QVERIFY(!exchange::writeXlsx(xlsx, {exchange::tableSource(fx.store(), exchange::studentTable()).get()}, cancel));
    QVERIFY(!QFile::exists(csv));
    QVERIFY(!QFile::exists(xlsx));
    // Nor a part-written file beside it.
    QCOMPARE(QDir(fx.path(".")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(ExportTest)
#include "tst_export.moc"
