#include "reportfixture.h"
#include "reportoutput.h"
#include "storeerror.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void textLinesOfEveryCase();
    void textOfAnEmptyCourseTable();
    void pdfOfSeveralPages();
    void streamedPagesMatchPagesReadAlone();
    void rowsOfABusyDatabase_data();
    void rowsOfABusyDatabase();
    void printedRangeOnOtherPaper();
    void commandLine_data();
    void commandLine();
};

void TestReportOutput::textLinesOfEveryCase()
{
    TestDb db;
    fillEdgeCases(db);
    QString text;
    QTextStream out(&text);
    report::writeText(report::openReport(db.path()), out);

    const QString headings = "Subject_no\tSubject_name\tCredit\tStudent_no\tCninese_name\tClass";
    const QStringList expected{
        "Subject_selected Student list\t" + report::shortDateToday() + "\tPrint",
        // 0003: no name, no credit, a student without a class
        headings,
        "0003\t\t\tA0800003\t陳美玲\t",
        ":Total select_no\t1",
        "",
        // 0001: three selections, two by one student
        headings,
        "0001\tMath\t3\tA0800001\t王小明\t101",
        "0001\tMath\t3\tA0800002\t李大華\t102",
        "0001\tMath\t3\tA0800001\t王小明\t101",
        ":Total select_no\t3",
        "",
        // 0002 nobody selected, 0004 only orphans: the rule alone
        "",
        "",
    };
    QCOMPARE(text.split('\n'), expected + QStringList{""});
}

void TestReportOutput::textOfAnEmptyCourseTable()
{
    TestDb db;
    QString text;
    QTextStream out(&text);
    report::writeText(report::openReport(db.path()), out);
    QCOMPARE(text, "Subject_selected Student list\t" + report::shortDateToday() + "\tPrint\n");
}

void TestReportOutput::pdfOfSeveralPages()
{
    TestDb db;
    fillLongCourse(db, 120);
    db.addCourse("0002", "Art", "2");
    const report::ReportDocument document = report::openReport(db.path());
    QCOMPARE(document.pageCount(), 3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    QList<int> progress;
    QVERIFY(report::exportPdf(document, pdf, [&](int done, int total) {
        // Calls while a page's rows are read repeat the pages done so far.
        if (progress.value(progress.size() - 1, 0) != done)
            progress << done;
        return total == 3;
    }));
    QCOMPARE(progress, QList<int>({1, 2, 3}));

    const QString cancelled = dir.filePath("cancelled.pdf");
    QVERIFY(!report::exportPdf(document, cancelled, [](int done, int) { return done < 2; }));
    QVERIFY(!QFile::exists(cancelled));

    const QStringList pages = pdfPages(pdf);
    QCOMPARE(pages.size(), 3);
    QString all;
    for (const QString &page : pages) {
        QVERIFY(page.contains("Subject_selected Student list"));
        QVERIFY2(page.contains(QRegularExpression(QRegularExpression::escape(report::shortDateToday())
                                                  + "\\s*Print")),
                 qPrintable(page.left(300)));
        all += page;
    }
    QCOMPARE(all.count("Cninese_name"), 1);
    QVERIFY(pages[0].contains(QRegularExpression(
        "Subject_no\\s+Subject_name\\s+Credit\\s+Student_no\\s+Cninese_name\\s+Class")));
    for (int i = 1; i <= 120; ++i) {
        const QString line = QString("0001\\s+Math\\s+3\\s+A08%1\\s+學生%2\\s+101")
                                 .arg(i, 5, 10, QChar('0'))
                                 .arg(i);
        QVERIFY2(all.contains(QRegularExpression(line)), qPrintable(line));
    }
    QVERIFY(pages.last().contains(QRegularExpression(":Total select_no\\s*120")));
    QCOMPARE(all.count(":Total select_no"), 1);
}

void TestReportOutput::streamedPagesMatchPagesReadAlone()
{
    TestDb db;
    fillLongCourse(db, 130);
    db.addCourse("0002", "Art", "2");
    db.addCourse("0003", "Music", "1");
    for (int i = 1; i <= 70; ++i)
        db.addRegistration(QString("2002030%1").arg(i, 5, 10, QChar('0')), QString("A08%1").arg(i, 5, 10, QChar('0')),
                           "2002/03/01", {"0003", "0001"});
    const report::ReportDocument document =
        report::openReport(db.path()).withPageSize(QPageSize(QSizeF(8.5, 5), QPageSize::Inch));
    QVERIFY(document.pageCount() > 10);

    const auto stream = document.openStream();
    for (int index = 0; index < document.pageCount(); ++index) {
        const QStringList streamed = report::pageLines(document.page(index, stream.get()));
        QCOMPARE(streamed, report::pageLines(document.page(index)));
    }
}

// Another connection holds the file locked while the report's rows are read: the
// painting side is called back meanwhile, can cancel at once, and gets the
// engine's description when the lock outlasts the busy timeout.
void TestReportOutput::rowsOfABusyDatabase_data()
{
    QTest::addColumn<QString>("whileWaiting");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("failure");
    QTest::newRow("lock released") << "release" << true << "";
    QTest::newRow("cancelled") << "cancel" << false << "";
    QTest::newRow("lock kept") << "keep" << false << "database is locked";
}

void TestReportOutput::rowsOfABusyDatabase()
{
    QFETCH(QString, whileWaiting);
    QFETCH(bool, finished);
    QFETCH(QString, failure);
    TestDb db;
    fillLongCourse(db, 120);
    const report::ReportDocument document = report::openReport(db.path());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");

    db.exec("BEGIN EXCLUSIVE");
    bool locked = true;
    int waits = 0;
    const auto progress = [&](int done, int) {
        if (done == 0 && locked) {
            ++waits;
            if (whileWaiting == "cancel")
                return false;
            if (whileWaiting == "release") {
                db.exec("COMMIT");
                locked = false;
            }
        }
        return true;
    };
    QString description;
    bool result = false;
    try {
        result = report::exportPdf(document, pdf, progress);
    } catch (const store::StoreError &error) {
        description = error.description();
    }
    if (locked)
        db.exec("COMMIT");

    QVERIFY(waits > 0);
    QCOMPARE(result, finished);
    QVERIFY2(failure.isEmpty() ? description.isEmpty() : description.contains(failure), qPrintable(description));
    QCOMPARE(QFile::exists(pdf), finished);
    if (finished)
        QCOMPARE(pdfPages(pdf).size(), 3);
}

void TestReportOutput::printedRangeOnOtherPaper()
{
    TestDb db;
    fillLongCourse(db, 120);
    const report::ReportDocument a4 = report::openReport(db.path());
    const report::ReportDocument letter = a4.withPageSize(QPageSize(QPageSize::Letter));
    QCOMPARE(a4.pageCount(), 3);
    QCOMPARE(letter.pageCount(), 3);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(letter.pageSize());
    printer.setFullPage(true);
    QVERIFY(report::paintPages(letter, printer, 1, 2));

    const QStringList pages = pdfPages(dir.filePath("printed.pdf"));
    QCOMPARE(pages.size(), 2);
    const QStringList second = report::pageLines(letter.page(1));
    // Letter paper is shorter than A4: its second page starts at another student.
    QVERIFY(second[1] != report::pageLines(a4.page(1))[1]);
    const QString firstStudent = second[1].split('\t')[3];
    QVERIFY2(pages[0].contains(firstStudent), qPrintable(firstStudent));
    QVERIFY(pages[1].contains(QRegularExpression(":Total select_no\\s*120")));
}

void TestReportOutput::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<QString>("errContains");
    QTest::newRow("text") << QStringList{"DB", "--text"} << 0 << ":Total select_no\t3" << "";
    QTest::newRow("pdf") << QStringList{"DB", "--pdf", "OUT"} << 0 << "" << "";
    QTest::newRow("no arguments") << QStringList{} << 2 << "" << "usage";
    QTest::newRow("no output form") << QStringList{"DB"} << 2 << "" << "usage";
    QTest::newRow("pdf without file") << QStringList{"DB", "--pdf"} << 2 << "" << "usage";
    QTest::newRow("unknown option") << QStringList{"DB", "--html"} << 2 << "" << "usage";
    QTest::newRow("missing database") << QStringList{"MISSING", "--text"} << 1 << ""
                                      << "unable to open database file";
    QTest::newRow("unwritable pdf") << QStringList{"DB", "--pdf", "NODIR"} << 1 << "" << "report.pdf";
}

void TestReportOutput::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outContains);
    QFETCH(QString, errContains);
    TestDb db;
    fillEdgeCases(db);
    QTemporaryDir dir;
    args.replaceInStrings("DB", db.path());
    args.replaceInStrings("MISSING", dir.filePath("none.MDB"));
    args.replaceInStrings("OUT", dir.filePath("report.pdf"));
    args.replaceInStrings("NODIR", dir.filePath("no/such/folder/report.pdf"));

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(report::runReportCommand(args, out, err), exitCode);
    QVERIFY2(outText.contains(outContains), qPrintable(outText));
    QVERIFY2(errText.contains(errContains), qPrintable(errText));
    if (exitCode == 0)
        QVERIFY(errText.isEmpty());
    if (args.contains("--pdf") && exitCode == 0)
        QCOMPARE(pdfPages(args[2]).size(), 1);
}

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
