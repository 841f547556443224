/*
 * Runs the report from a database file to its outputs and compares them: text, preview pages, PDF
 * export, printing and the command line. Each test fills its own TestDb, opens a ReportDocument on
 * it and reads the result back as lines, PDF text or folder contents. The pages of PageStream
 * serve as the reference for the preview and the printed range. Export tests also watch the target
 * folder through the progress callback, whose return value decides whether the export goes on. For
 * the signal test the program starts itself again as a child, steered by environment variables
 * that main() looks at first.
 */
#include "fonts.h"
#include "pagestream.h"
#include "previewpages.h"
#include "reportfixture.h"
#include "reportoutput.h"
#include "storeerror.h"

#include <QApplication>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <csignal>

namespace {

// Paper a fifth of A4's height: a small report runs over many pages.
const QPageSize kShortPaper(QSizeF(8.5, 5), QPageSize::Inch);

// Collects the text lines of each page until next() returns an empty optional, which marks the end
// of the report.
QList<QStringList> streamedPages(const report::ReportDocument &document)
{
    QList<QStringList> pages;
    report::PageStream stream(document);
    while (const std::optional<QList<report::PrintedBand>> page = stream.next())
        pages << report::pageLines(*page);
    return pages;
}

// Several courses over many short pages, with selections that appear nowhere.
void fillSeveralCourses(TestDb &db)
{
    // Course 0001 comes from the fixture call and gets further selections below, while 0002 is
    // selected by nobody, so the pages include a course without rows.
    fillLongCourse(db, 130);
    db.addCourse("0002", "Art", "2");
    db.addCourse("0003", "Music", "1");
    db.exec("BEGIN");
    // The number is padded to five digits: i = 7 gives registration 200203000007 and student
    // A0800007. Each registration selects two courses, so both groups grow.
    for (int i = 1; i <= 70; ++i)
        db.addRegistration(QString("2002030%1").arg(i, 5, 10, QChar('0')), QString("A08%1").arg(i, 5, 10, QChar('0')),
                           "2002/03/01", {"0003", "0001"});
    db.addRegistration("200203099999", "A0899999", "2002/03/01", {"0003"}); // no such student
    db.exec("COMMIT");
}

// Hidden files are listed because the export keeps its partial file under a name starting with a
// dot; without them a leftover would go unnoticed.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A file that cannot be opened reads as empty, which differs from kEarlierReport, so a missing
// report fails the comparison instead of passing it.
QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY leaves its function with a plain return.
void writeFile(const QString &fileName, const QByteArray &content)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Compared byte for byte and not parsed as a PDF, so this one line is enough to tell whether the
// file was touched.
const QByteArray kEarlierReport = "%PDF-1.4 the earlier report";

// Run as a child process of this test: exports the report and raises a signal
// when the first page is written, as Ctrl+C or a shutdown would.
int exportUntilSignal()
{
    // The child never runs the test object's init(), so it has to install the fonts itself.
    gui::installFontSubstitutes();
    const report::ReportDocument document = report::openReport(qEnvironmentVariable("REPORT_DATABASE"));
    const int signal = qEnvironmentVariableIntValue("REPORT_EXPORT_UNTIL_SIGNAL");
    // The callback raises the signal in the middle of the export, when one page is done and others
    // are still to come. Returning true asks the export to go on, so only the signal can end it
    // early.
    report::exportPdf(document, qEnvironmentVariable("REPORT_OUT"), [signal](int done, int) {
        if (done == 1)
            std::raise(signal);
        return true;
    });
    // Reached only when the signal did not end the process; the parent then sees a normal exit and
    // fails its CrashExit check.
    return 0;
}

} // namespace

class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and each data row, so the font substitutes
    // are in place before any text is measured or painted.
    void init() { gui::installFontSubstitutes(); }
    void textLinesOfEveryCase();
    void textOfOddTables_data();
    void textOfOddTables();
    void previewPagesAgreeWithTheStream_data();
    void previewPagesAgreeWithTheStream();
    void pdfOfSeveralPages();
    void exportReplacesTheFileWhenComplete_data();
    void exportReplacesTheFileWhenComplete();
    void interruptedExportLeavesTheEarlierFile_data();
    void interruptedExportLeavesTheEarlierFile();
    void rowsOfABusyDatabase_data();
    void rowsOfABusyDatabase();
    void printedRangeOnOtherPaper();
    void textFitsItsBox_data();
    void textFitsItsBox();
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
    // The text ends with a line break, so split() yields one more, empty, string after the last
    // line.
    QCOMPARE(text.split('\n'), expected + QStringList{""});
}

void TestReportOutput::textOfOddTables_data()
{
    QTest::addColumn<QString>("courseName"); // none: an empty course table
    QTest::addColumn<QStringList>("lines");
    const QString header = "Subject_selected Student list\t" + report::shortDateToday() + "\tPrint";
    // A null course name, unlike an empty one, tells the test to add no rows at all; the output is
    // then the title line alone.
    QTest::newRow("no courses") << QString() << QStringList{header};
    // A tab or line break in a value would split its field or line.
    QTest::newRow("tab and line break in a name")
        << "Art\tand\r\nMusic"
        << QStringList{header,
                       "Subject_no\tSubject_name\tCredit\tStudent_no\tCninese_name\tClass",
                       "0001\tArt and  Music\t2\tA0800001\t王 小明\t101",
                       ":Total select_no\t1",
                       ""};
}

void TestReportOutput::textOfOddTables()
{
    QFETCH(QString, courseName);
    QFETCH(QStringList, lines);
    TestDb db;
    if (!courseName.isNull()) {
        db.addCourse("0001", courseName, "2");
        db.addStudent("A0800001", "王\t小明", "101");
        db.addRegistration("200103010001", "A0800001", "2001/03/01", {"0001"});
    }
    QString text;
    QTextStream out(&text);
    report::writeText(report::openReport(db.path()), out);
    QCOMPARE(text.split('\n'), lines + QStringList{""});
}

// The preview lays its pages out from the front as it reads them, from a count of
// every course, or both in turn; export and text read one sorted stream. All give
// the same pages, every row once and in order, and the total once the last page
// is laid out.
void TestReportOutput::previewPagesAgreeWithTheStream_data()
{
    // The value is the index of a page, counted from 0: 2 asks for three pages, INT_MAX for the
    // whole report and -1 for none before the count.
    QTest::addColumn<int>("readFirst"); // pages laid out from the front before the count
    QTest::newRow("read from the front throughout") << INT_MAX;
    QTest::newRow("counted") << -1;
    QTest::newRow("three pages read, then counted") << 2;
    QTest::newRow("counted from inside a group") << 5;
}

void TestReportOutput::previewPagesAgreeWithTheStream()
{
    QFETCH(int, readFirst);
    TestDb db;
    fillSeveralCourses(db);
    const report::ReportDocument document = report::openReport(db.path()).withPageSize(kShortPaper);
    const QList<QStringList> expected = streamedPages(document);
    // Guards the data: the largest partial case reads up to page index 5, and the test needs pages
    // left over after that.
    QVERIFY(expected.size() > 10);

    // Every row once, in order: the detail lines are the groups as read one by one.
    report::DataEnvironment1 data(db.path());
    // Built straight from the two queries, course by course, so the stream is checked against the
    // database and not just against the preview.
    QStringList rows;
    for (const report::CourseRow &course : data.Command1())
        for (const report::SelectionRow &row : data.Command2(course.sub_no))
            rows << QStringList{course.sub_no, course.sub_name, course.credit, row.student_no, row.cname, row.class_}
                        .join('\t');
    QStringList details;
    // Detail lines have six fields and so five tabs. The title line has two and the total line
    // one; the headings also have five and are told apart by their first word.
    for (const QStringList &page : expected)
        for (const QString &line : page)
            if (line.count('\t') == 5 && !line.startsWith("Subject_no"))
                details << line;
    QCOMPARE(details, rows);

    report::PreviewPages preview(document);
    QCOMPARE(preview.knownPages(), 0);
    preview.readThrough(readFirst);
    if (readFirst == INT_MAX) {
        QVERIFY(preview.isComplete());
    } else {
        QVERIFY(!preview.isComplete());
        // Reading through index 2 must make at least three pages known, yet fewer than the whole
        // report, so that the count below still has work to do.
        QVERIFY(preview.knownPages() > readFirst);
        QVERIFY(preview.knownPages() < expected.size());
        // countPart() does one share of the count and returns false when nothing is left. The
        // limit of ten parts keeps a count that never ends from hanging the test.
        for (int parts = 0; preview.countPart(); ++parts)
            QVERIFY(parts < 10);
        QVERIFY(preview.isComplete());
    }
    QCOMPARE(preview.knownPages(), expected.size());
    QCOMPARE(preview.counted(), 1.0);
    // Pages are compared after the count has finished, so pages laid out from the front and pages
    // placed by counting must both match the stream.
    for (int index = 0; index < expected.size(); ++index)
        QCOMPARE(report::pageLines(preview.page(index)), expected[index]);
}

void TestReportOutput::pdfOfSeveralPages()
{
    TestDb db;
    fillLongCourse(db, 120);
    db.addCourse("0002", "Art", "2");
    const report::ReportDocument document = report::openReport(db.path());
    // A page count of 0 stands for "not known yet"; opening the report does not count its pages.
    QCOMPARE(document.pageCount(), 0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    // Calls while a page's rows are read repeat the pages done so far; the total
    // is given when known.
    for (int known : {0, 3}) {
        // Keeps one entry per finished page. On an empty list value(-1, 0) gives 0, so calls made
        // before the first page add nothing: calls with 0, 0, 1, 1, 2, 3 leave 1, 2, 3.
        QList<int> progress;
        QVERIFY(report::exportPdf(document.withPageCount(known), pdf, [&](int done, int total) {
            if (progress.value(progress.size() - 1, 0) != done)
                progress << done;
            // A total other than the one given to withPageCount() cancels the export, which makes
            // the surrounding QVERIFY fail.
            return total == known;
        }));
        QCOMPARE(progress, QList<int>({1, 2, 3}));
    }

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
    // Column headings come once per group and are not repeated where the group runs on to another
    // page. Course 0002 has no selections and so adds neither headings nor a total.
    QCOMPARE(all.count("Cninese_name"), 1);
    QVERIFY(pages[0].contains(QRegularExpression(
        "Subject_no\\s+Subject_name\\s+Credit\\s+Student_no\\s+Cninese_name\\s+Class")));
    for (int i = 1; i <= 120; ++i) {
        // For i = 7 the pattern asks for A0800007 and 學生7. The white space and class after the
        // name keep 學生1 from matching 學生12.
        const QString line = QString("0001\\s+Math\\s+3\\s+A08%1\\s+學生%2\\s+101")
                                 .arg(i, 5, 10, QChar('0'))
                                 .arg(i);
        QVERIFY2(all.contains(QRegularExpression(line)), qPrintable(line));
    }
    QVERIFY(pages.last().contains(QRegularExpression(":Total select_no\\s+120")));
    QCOMPARE(all.count(":Total select_no"), 1);
}

// The export writes beside its file and puts it in place when complete: until
// then the earlier file is whole, and a cancelled export leaves it as it was.
void TestReportOutput::exportReplacesTheFileWhenComplete_data()
{
    QTest::addColumn<QString>("earlier"); // what stands at the file's name
    QTest::addColumn<bool>("cancel");
    QTest::newRow("no file") << "none" << false;
    QTest::newRow("an earlier report") << "file" << false;
    QTest::newRow("an earlier report, cancelled") << "file" << true;
    QTest::newRow("a link to a report elsewhere") << "link" << false;
    QTest::newRow("a link, cancelled") << "link" << true;
}

void TestReportOutput::exportReplacesTheFileWhenComplete()
{
    QFETCH(QString, earlier);
    QFETCH(bool, cancel);
    TestDb db;
    fillLongCourse(db, 120);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString pdf = dir.filePath("report.pdf");
    const QString linked = elsewhere.filePath("kept.pdf");
    if (earlier == "file") {
        writeFile(pdf, kEarlierReport);
        // Owner read and write plus group read is set on purpose, so that the check at the end can
        // tell kept permissions from those of a newly made file.
        QVERIFY(QFile::setPermissions(pdf, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    } else if (earlier == "link") {
        writeFile(linked, kEarlierReport);
        QVERIFY(QFile::link(linked, pdf));
    }
    // The file that really holds the report: for a link this is its target, in the other folder.
    // The partial file is expected beside it, not beside the link.
    const QString holder = earlier == "link" ? linked : pdf;
    const QString holderFolder = QFileInfo(holder).absolutePath();
    const QStringList before = filesIn(holderFolder);

    // The callback returns bool, so QVERIFY cannot be used inside it. It gathers its findings in
    // these variables, which are checked once the export has returned.
    int pagesSeen = 0;
    bool earlierWhole = true;
    bool writtenBeside = true;
    const bool finished = report::exportPdf(report::openReport(db.path()), pdf, [&](int done, int) {
        if (done > pagesSeen) {
            pagesSeen = done;
            // Written beside: the earlier file is whole, the partial one hidden beside it.
            earlierWhole = earlierWhole && (earlier == "none" || contentOf(holder) == kEarlierReport);
            // Exactly one file more than before, and exactly one with a leading dot: the partial
            // file is the only addition while pages are being written.
            const QStringList now = filesIn(holderFolder);
            writtenBeside = writtenBeside && now.size() == before.size() + 1
                            && now.filter(QRegularExpression("^\\.")).size() == 1;
        }
        // Cancels after the second of three pages, when the partial file already exists and has to
        // be removed.
        return !(cancel && done == 2);
    });
    QCOMPARE(finished, !cancel);
    QVERIFY(pagesSeen >= 2);
    QVERIFY(earlierWhole);
    QVERIFY(writtenBeside);
    QCOMPARE(filesIn(dir.path()), earlier == "none" && cancel ? QStringList() : QStringList{"report.pdf"});
    // The export must write through the link: the link itself stays, and its target's folder holds
    // the new report with no partial file left over.
    if (earlier == "link") {
        QVERIFY(QFileInfo(pdf).isSymLink());
        QCOMPARE(filesIn(elsewhere.path()), QStringList{"kept.pdf"});
    }
    if (cancel) {
        QCOMPARE(contentOf(holder), kEarlierReport);
        return;
    }
    QCOMPARE(pdfPages(pdf).size(), 3);
    // permissions() also reports what the current user may do, in bits of its own. The mask keeps
    // only the owner, group and other bits, which can be compared with those set above.
    const QFile::Permissions ownerGroupOther = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                               | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                               | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (earlier == "file")
        QCOMPARE(QFileInfo(pdf).permissions() & ownerGroupOther,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// Ctrl+C or a shutdown during an export: the earlier report stays whole and no
// partial file is left.
void TestReportOutput::interruptedExportLeavesTheEarlierFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void TestReportOutput::interruptedExportLeavesTheEarlierFile()
{
    QFETCH(int, signal);
    TestDb db;
    fillLongCourse(db, 120);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    writeFile(pdf, kEarlierReport);

    QProcess child;
    // Starts from the system environment so that the child keeps the paths and platform settings
    // it needs to run, then adds the three variables read by exportUntilSignal().
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("REPORT_EXPORT_UNTIL_SIGNAL", QString::number(signal));
    environment.insert("REPORT_DATABASE", db.path());
    environment.insert("REPORT_OUT", pdf);
    child.setProcessEnvironment(environment);
    // Runs this same program without arguments; main() sees the signal variable and exports
    // instead of running the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    // Qt reports CrashExit when a signal ended the process. Cleaning up and then exiting normally,
    // even with an error code, would not pass.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(contentOf(pdf), kEarlierReport);
    QCOMPARE(filesIn(dir.path()), QStringList{"report.pdf"});
}

// Another connection holds the file locked while the report's rows are read: the
// painting side is called back meanwhile, can cancel at once, and gets the
// engine's description when the lock outlasts the busy timeout. The earlier file
// stays unless the export completes.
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
    // Opened before the lock is taken, so that the waiting happens inside exportPdf(), where the
    // callback can answer it.
    const report::ReportDocument document = report::openReport(db.path());
    QTemporaryDir dir;
    const QString pdf = dir.filePath("report.pdf");
    writeFile(pdf, kEarlierReport);

    db.exec("BEGIN EXCLUSIVE");
    bool locked = true;
    int waits = 0;
    const auto progress = [&](int done, int) {
        // Calls with no page done while the lock is held count as waits. On release the first of
        // them commits, and clearing locked keeps later calls from counting or committing again.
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
    // Stays false when exportPdf() throws, so a lock that is kept counts as not finished, with the
    // error text in description.
    bool result = false;
    try {
        result = report::exportPdf(document, pdf, progress);
    } catch (const store::StoreError &error) {
        description = error.description();
    }
    // Ends the exclusive transaction before the checks, since a failing check returns from the
    // test at once.
    if (locked)
        db.exec("COMMIT");

    QVERIFY(waits > 0);
    QCOMPARE(result, finished);
    // Without an expected failure the description must be empty: cancelling ends the export by its
    // return value, not by an exception.
    QVERIFY2(failure.isEmpty() ? description.isEmpty() : description.contains(failure), qPrintable(description));
    QCOMPARE(filesIn(dir.path()), QStringList{"report.pdf"});
    if (finished)
        QCOMPARE(pdfPages(pdf).size(), 3);
    else
        QCOMPARE(contentOf(pdf), kEarlierReport);
}

void TestReportOutput::printedRangeOnOtherPaper()
{
    TestDb db;
    fillLongCourse(db, 120);
    const report::ReportDocument a4 = report::openReport(db.path());
    const report::ReportDocument letter = a4.withPageSize(QPageSize(QPageSize::Letter));
    const QList<QStringList> a4Pages = streamedPages(a4);
    const QList<QStringList> letterPages = streamedPages(letter);
    QCOMPARE(a4Pages.size(), 3);
    QCOMPARE(letterPages.size(), 3);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    printer.setPageSize(letter.pageSize());
    // Positions are measured from the edge of the paper instead of from the printable area.
    printer.setFullPage(true);
    QList<int> totals;
    // The range is given as page indexes from 0, both included, so 1 and 2 print the second and
    // third pages. The total passed to the callback is that of the range, 2, not the report's 3.
    QVERIFY(report::paintPages(letter, printer, 1, 2, [&](int, int total) {
        totals << total;
        return true;
    }));
    QCOMPARE(QSet<int>(totals.begin(), totals.end()), QSet<int>{2});

    const QStringList pages = pdfPages(dir.filePath("printed.pdf"));
    QCOMPARE(pages.size(), 2);
    // Letter paper is shorter than A4: its second page starts at another student.
    QVERIFY(letterPages[1][1] != a4Pages[1][1]);
    const QString firstStudent = letterPages[1][1].split('\t')[3];
    QVERIFY2(pages[0].contains(firstStudent), qPrintable(firstStudent));
    QVERIFY(pages[1].contains(QRegularExpression(":Total select_no\\s+120")));
}

// Texts set in their boxes: whole when they fit with room to spare, condensed a
// little when they nearly do, and cut at a width still easy to read when they are
// far too long; the count never touches ":Total select_no".
void TestReportOutput::textFitsItsBox_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short course name") << "txtsub_name" << "生物(一)" << false << false;
    QTest::newRow("course name a little long") << "txtsub_name" << "民法概要研究(三)" << true << false;
    QTest::newRow("course name far too long")
        << "txtsub_name" << "Introduction to the Theory and Practice of Computer Programming" << true << true;
    QTest::newRow("count label") << "Label9" << ":Total select_no" << true << false;
    QTest::newRow("title") << "Label7" << "Subject_selected Student list" << false << false;
}

void TestReportOutput::textFitsItsBox()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(bool, condensed);
    QFETCH(bool, cut);
    // Looks the control up by name in the sections that hold the tested boxes. The pointer is used
    // after the loop, so the controls must outlive the controlsOf() call.
    const report::Control *box = nullptr;
    for (report::Section section : {report::Section::PageHeader, report::Section::Command2_Detail,
                                    report::Section::Command2_Grouping_Footer})
        for (const report::Control &candidate : report::controlsOf(section))
            if (candidate.name == control)
                box = &candidate;
    QVERIFY(box);
    const QFont font = report::controlFont(*box);
    const report::FittedText fitted = report::fitText(font, text, box->width);

    // A scale below 1 means condensed. It may not go under kNarrowestScale; a text still too wide
    // at that point is cut instead.
    QCOMPARE(fitted.scale < 1, condensed);
    QVERIFY(fitted.scale >= report::kNarrowestScale);
    QCOMPARE(fitted.text != text, cut);
    if (cut) {
        // The cut text is a beginning of the original with an ellipsis in place of the rest. More
        // than 12 characters with the ellipsis means that at least 12 of the original remain.
        QVERIFY(fitted.text.endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(fitted.text.chopped(1)));
        QVERIFY(fitted.text.size() > 12); // still says what the course is
    }
    // The width on paper is the font's own width times the scale. The half unit allows for
    // rounding in the font metrics.
    const qreal drawn = QFontMetricsF(font).horizontalAdvance(fitted.text) * fitted.scale;
    QVERIFY2(drawn <= box->width - report::kRoomAfterText + 0.5, qPrintable(QString::number(drawn)));
}

void TestReportOutput::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outContains");
    QTest::addColumn<QString>("errContains");
    // DB, OUT, MISSING and NODIR are replaced by real paths in commandLine(). The exit code is 0
    // for success, 1 when the report could not be read or written and 2 for wrong arguments.
    QTest::newRow("text") << QStringList{"DB", "--text"} << 0 << ":Total select_no\t3" << "";
    QTest::newRow("pdf") << QStringList{"DB", "--pdf", "OUT"} << 0 << "" << "";
    QTest::newRow("no arguments") << QStringList{} << 2 << "" << "usage";
    QTest::newRow("no output form") << QStringList{"DB"} << 2 << "" << "usage";
    QTest::newRow("pdf without file") << QStringList{"DB", "--pdf"} << 2 << "" << "usage";
    QTest::newRow("unknown option") << QStringList{"DB", "--html"} << 2 << "" << "usage";
    QTest::newRow("missing database") << QStringList{"MISSING", "--text"} << 1 << ""
                                      << "Could not find the database file";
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
    // DB has to be replaced first: the path put in for MISSING ends in "none.MDB", and a later
    // replacement of DB would change that too.
    args.replaceInStrings("DB", db.path());
    args.replaceInStrings("MISSING", dir.filePath("none.MDB"));
    args.replaceInStrings("OUT", dir.filePath("report.pdf"));
    args.replaceInStrings("NODIR", dir.filePath("no/such/folder/report.pdf"));

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(report::runReportCommand(args, out, err), exitCode);
    // An empty expectation is contained in any text and so checks nothing; that is why a silent
    // error stream is checked separately on success.
    QVERIFY2(outText.contains(outContains), qPrintable(outText));
    QVERIFY2(errText.contains(errContains), qPrintable(errText));
    if (exitCode == 0)
        QVERIFY(errText.isEmpty());
    // In the PDF form the file is the third argument, after the database and the option. The edge
    // cases fit on a single page.
    if (args.contains("--pdf") && exitCode == 0)
        QCOMPARE(pdfPages(args[2]).size(), 1);
}

int main(int argc, char **argv)
{
    // The application object comes before either branch, because the child also needs it for fonts
    // and painting. The test for the variable comes next, so that a child exports and never starts
    // the tests, which would launch children of their own.
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("REPORT_EXPORT_UNTIL_SIGNAL"))
        return exportUntilSignal();
    TestReportOutput test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reportoutput.moc"
