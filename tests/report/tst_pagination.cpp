/*
 * Checks how report::Pagination turns the row counts of courses into pages of placed bands.
 * paginate() drives one object in the order its calls need: addCourse, addRows and endCourse for
 * each course, then finish. The tests read the pages back as sections or as short names such as
 * "D0.48". One test fixes band order and positions on a single tall page, one the page breaks
 * under three ways of feeding rows, and one what can be read before the report is finished. The
 * input is counts alone, so no database is needed.
 */
#include "pagination.h"

#include <QRandomGenerator>
#include <QtTest>

using report::PlacedBand;
using report::Section;

namespace {

// Tall enough that the short band sequences stay on one page, which bandSequence() checks before
// it looks at positions.
constexpr int kTallPage = 100000;
// The paper height with 1440 taken off twice: 16838 - 2880 = 13958. The letter row in
// pageBreaks_data() is built the same way and gives 12960.
constexpr int kA4Height = 16838 - 2 * 1440;

// How the rows of each group reach the pagination.
enum class Arrival { WholeGroups, OneByOne, RandomRuns };

// Feeds one course per count and returns the finished pagination. A count of 0 makes no addRows()
// call, so that course is just opened and closed.
report::Pagination paginate(const QList<int> &counts, int pageHeight, Arrival arrival = Arrival::WholeGroups)
{
    report::Pagination pagination(pageHeight);
    // The fixed seed gives the same runs on each test run, so a failing random case can be
    // repeated.
    QRandomGenerator random(7);
    for (int count : counts) {
        pagination.addCourse();
        for (int left = count; left > 0;) {
            // The upper bound of bounded() is exclusive, so a random run lies between 1 and left.
            // At least one row goes each time, so the loop ends with exactly count rows added.
            const int run = arrival == Arrival::WholeGroups ? left
                            : arrival == Arrival::OneByOne  ? 1
                                                            : int(random.bounded(1, left + 1));
            pagination.addRows(run);
            left -= run;
        }
        pagination.endCourse();
    }
    pagination.finish();
    return pagination;
}

QList<Section> sections(const QList<PlacedBand> &bands)
{
    QList<Section> result;
    for (const PlacedBand &band : bands)
        result << band.section;
    return result;
}

// A band as "D4.5" (detail, course 4, row 5), "GF13" (course 13's group footer).
QString nameOf(const PlacedBand &band)
{
    static const QHash<Section, QString> names{
        {Section::ReportHeader, "RH"},  {Section::PageHeader, "PH"},       {Section::Command1_Header, "CH"},
        {Section::Command2_Grouping_Header, "GH"}, {Section::Command2_Detail, "D"},
        {Section::Command2_Grouping_Footer, "GF"}, {Section::Command1_Footer, "CF"},
        {Section::PageFooter, "PF"},    {Section::ReportFooter, "RF"},
    };
    // A negative course or row means the band has none, and that part is left out: the report
    // footer stays "RF", a group footer gets its course and a detail gets both.
    QString name = names.value(band.section);
    if (band.course >= 0)
        name += QString::number(band.course);
    if (band.row >= 0)
        name += "." + QString::number(band.row);
    return name;
}

// The first body band of every page.
QStringList pageStarts(const report::Pagination &pagination)
{
    QStringList starts;
    // The first page has the report header and the page header before its body, so the body starts
    // at index 2; later pages have the page header alone.
    for (int index = 0; index < pagination.knownPages(); ++index)
        starts << nameOf(pagination.page(index)[index == 0 ? 2 : 1]);
    return starts;
}

} // namespace

// Qt Test runs each test slot once for every row its _data slot adds, and the last test, which has
// no _data slot, once.
class TestPagination : public QObject {
    Q_OBJECT
private slots:
    void bandSequence_data();
    void bandSequence();
    void pageBreaks_data();
    void pageBreaks();
    void pagesKnownAsTheRowsArrive();
};

void TestPagination::bandSequence_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<Section>>("expected");
    using S = Section;
    QTest::newRow("no courses") << QList<int>{}
                                << QList<S>{S::ReportHeader, S::PageHeader, S::ReportFooter, S::PageFooter};
    QTest::newRow("nobody selected it")
        << QList<int>{0}
        << QList<S>{S::ReportHeader, S::PageHeader, S::Command1_Header, S::Command1_Footer, S::ReportFooter,
                    S::PageFooter};
    QTest::newRow("three selections then none")
        << QList<int>{3, 0}
        << QList<S>{S::ReportHeader, S::PageHeader, S::Command1_Header, S::Command2_Grouping_Header,
                    S::Command2_Detail, S::Command2_Detail, S::Command2_Detail, S::Command2_Grouping_Footer,
                    S::Command1_Footer, S::Command1_Header, S::Command1_Footer, S::ReportFooter,
                    S::PageFooter};
}

void TestPagination::bandSequence()
{
    QFETCH(QList<int>, counts);
    QFETCH(QList<Section>, expected);
    const report::Pagination pagination = paginate(counts, kTallPage);
    QCOMPARE(pagination.knownPages(), 1);
    const QList<PlacedBand> bands = pagination.page(0);
    QCOMPARE(sections(bands), expected);

    // Bands follow each other without gaps; the page footer sits at the foot.
    for (int i = 1; i + 1 < bands.size(); ++i)
        QCOMPARE(bands[i].top, bands[i - 1].top + report::sectionHeight(bands[i - 1].section));
    QCOMPARE(bands.last().top, kTallPage - report::sectionHeight(Section::PageFooter));

    // In the data only the first course has rows, so each detail must belong to course 0 and the
    // rows must count up from 0.
    int row = 0;
    for (const PlacedBand &band : bands) {
        if (band.section == Section::Command2_Detail) {
            QCOMPARE(band.course, 0);
            QCOMPARE(band.row, row++);
        }
    }
}

// The breaks of reports laid out before the pages were read as they came (from
// every group's size at once), kept as they were; they must not move whether the
// rows arrive a group, a run or a row at a time.
void TestPagination::pageBreaks_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<QStringList>("starts");
    // Rows count from 0. The first page holds D0.0 to D0.47 below its headers; a page of details
    // alone holds 49, so the third starts at 48 + 49 = 97.
    QTest::newRow("one long group") << QList<int>{130} << kA4Height << QStringList{"CH0", "D0.48", "D0.97"};
    QTest::newRow("letter paper") << QList<int>{120} << 15840 - 2 * 1440 << QStringList{"CH0", "D0.44", "D0.89"};
    QTest::newRow("a group ends on the break") << QList<int>{49, 0, 1, 48, 2} << kA4Height
                                               << QStringList{"CH0", "D0.48", "D3.39"};
    QTest::newRow("many courses") << QList<int>(60, 7) << kA4Height
                                  << QStringList{"CH0",  "D4.5",  "D9.1",  "GF13", "D18.3", "GH23", "D27.5",
                                                 "D32.1", "GF36", "D41.3", "GH46", "D50.5", "D55.1", "GF59"};
    // Eight details fit on a page this small. D1.37 to D1.44 fill one, so the footer of course 1
    // opens the next as GF1.
    QStringList mixed{"CH0", "D1.5", "D1.13", "D1.21", "D1.29", "D1.37", "GF1", "GF3"};
    for (int row = 4; row <= 196; row += 8)
        mixed << QString("D4.%1").arg(row);
    // Rows 196 to 199 share their page with the end of course 4 and the headers of course 5, which
    // leaves D5.0 to open the last page.
    mixed << "D5.0";
    QTest::newRow("mixed, small pages") << QList<int>{0, 45, 0, 3, 200, 1, 0} << 3000 << mixed;
    QTest::newRow("no courses") << QList<int>{} << kA4Height << QStringList{"RF"};
}

void TestPagination::pageBreaks()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, pageHeight);
    QFETCH(QStringList, starts);
    // At this height nothing breaks, so the single page gives the band order that the broken pages
    // must add up to.
    const report::Pagination unbroken = paginate(counts, 1 << 30);
    QList<Section> expectedBody = sections(unbroken.page(0));
    expectedBody = expectedBody.mid(2, expectedBody.size() - 3); // without RH, PH and PF

    for (Arrival arrival : {Arrival::WholeGroups, Arrival::OneByOne, Arrival::RandomRuns}) {
        const report::Pagination pagination = paginate(counts, pageHeight, arrival);
        QCOMPARE(pageStarts(pagination), starts);

        QList<Section> body;
        QList<QPair<int, int>> details;
        const int footerTop = pageHeight - report::sectionHeight(Section::PageFooter);
        for (int index = 0; index < pagination.knownPages(); ++index) {
            const QList<PlacedBand> bands = pagination.page(index);
            const int headerAt = index == 0 ? 1 : 0;
            QCOMPARE(bands[headerAt].section, Section::PageHeader);
            QCOMPARE(bands.last().section, Section::PageFooter);
            QCOMPARE(bands.last().top, footerTop);
            // The page header stands at headerAt and the footer is last, so a body band needs at
            // least 4 bands on the first page and 3 on the others.
            QVERIFY(bands.size() > headerAt + 2); // every page carries a body band
            for (int i = headerAt + 1; i + 1 < bands.size(); ++i) {
                QVERIFY(bands[i].top + report::sectionHeight(bands[i].section) <= footerTop);
                body << bands[i].section;
                if (bands[i].section == Section::Command2_Detail)
                    details << qMakePair(bands[i].course, bands[i].row);
            }
        }
        // Paging loses, repeats and reorders nothing.
        QCOMPARE(body, expectedBody);
        // Walks the details of all pages in reading order; its end value shows that none is left
        // over.
        int at = 0;
        for (int course = 0; course < counts.size(); ++course)
            for (int row = 0; row < counts[course]; ++row)
                QCOMPARE(details[at++], qMakePair(course, row));
        QCOMPARE(at, details.size());
    }
}

// A page is known once the band after it is placed, and the last one only at the
// end of the report; a known page never changes as more rows arrive.
void TestPagination::pagesKnownAsTheRowsArrive()
{
    report::Pagination pagination(kA4Height);
    QCOMPARE(pagination.knownPages(), 0);
    pagination.addCourse();
    pagination.addRows(48); // fills the first page
    QCOMPARE(pagination.knownPages(), 0);
    pagination.addRows(1);
    QCOMPARE(pagination.knownPages(), 1);
    const QList<PlacedBand> first = pagination.page(0);
    QCOMPARE(nameOf(first[first.size() - 2]), QString("D0.47"));
    // A page not yet known reads as an empty list, not as a partly filled page.
    QVERIFY(pagination.page(1).isEmpty());

    pagination.addRows(200);
    pagination.endCourse();
    // The rows now number 48 + 1 + 200 = 249. The first page takes 48 and the next four 49 each,
    // 244 together, so rows 244 to 248 stay on a sixth page that is unknown until finish().
    QCOMPARE(pagination.knownPages(), 5);
    QCOMPARE(pagination.groupSize(0), 249);
    QCOMPARE(pagination.page(0).size(), first.size());
    QVERIFY(!pagination.isFinished());
    pagination.finish();
    QVERIFY(pagination.isFinished());
    QCOMPARE(pagination.knownPages(), 6);
    QCOMPARE(sections(pagination.page(5)).mid(sections(pagination.page(5)).size() - 4),
             (QList<Section>{Section::Command2_Grouping_Footer, Section::Command1_Footer, Section::ReportFooter,
                             Section::PageFooter}));
}

// Nothing here draws, so a core application is enough. The include below is needed because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPagination)
#include "tst_pagination.moc"
