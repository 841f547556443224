#include "pagination.h"

#include <QtTest>

using report::PlacedBand;
using report::Section;

namespace {

constexpr int kTallPage = 100000;
constexpr int kA4Height = 16838 - 2 * 1440;

QList<Section> sections(const QList<PlacedBand> &bands)
{
    QList<Section> result;
    for (const PlacedBand &band : bands)
        result << band.section;
    return result;
}

} // namespace

class TestPagination : public QObject {
    Q_OBJECT
private slots:
    void bandSequence_data();
    void bandSequence();
    void pagesNeverSplitBands_data();
    void pagesNeverSplitBands();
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
    const report::Pagination pagination(counts, kTallPage);
    QCOMPARE(pagination.pageCount(), 1);
    const QList<PlacedBand> bands = pagination.page(0);
    QCOMPARE(sections(bands), expected);

    // Bands follow each other without gaps; the page footer sits at the foot.
    for (int i = 1; i + 1 < bands.size(); ++i)
        QCOMPARE(bands[i].top, bands[i - 1].top + report::sectionHeight(bands[i - 1].section));
    QCOMPARE(bands.last().top, kTallPage - report::sectionHeight(Section::PageFooter));

    int row = 0;
    for (const PlacedBand &band : bands) {
        if (band.section == Section::Command2_Detail) {
            QCOMPARE(band.course, 0);
            QCOMPARE(band.row, row++);
        }
    }
}

void TestPagination::pagesNeverSplitBands_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<int>("pageHeight");
    QTest::newRow("one long group") << QList<int>{130} << kA4Height;
    QTest::newRow("many courses") << QList<int>(60, 7) << kA4Height;
    QTest::newRow("mixed, small pages") << QList<int>{0, 45, 0, 3, 200, 1, 0} << 3000;
}

void TestPagination::pagesNeverSplitBands()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, pageHeight);
    const report::Pagination pagination(counts, pageHeight);
    QVERIFY(pagination.pageCount() > 1);

    const report::Pagination unbroken(counts, 1 << 30);
    QList<Section> expectedBody = sections(unbroken.page(0));
    expectedBody = expectedBody.mid(2, expectedBody.size() - 3); // without RH, PH and PF
    QList<Section> body;
    QList<QPair<int, int>> details;

    for (int index = 0; index < pagination.pageCount(); ++index) {
        const QList<PlacedBand> bands = pagination.page(index);
        const int headerAt = index == 0 ? 1 : 0;
        QCOMPARE(bands[headerAt].section, Section::PageHeader);
        QCOMPARE(bands.last().section, Section::PageFooter);
        const int footerTop = pageHeight - report::sectionHeight(Section::PageFooter);
        QCOMPARE(bands.last().top, footerTop);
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
    int at = 0;
    for (int course = 0; course < counts.size(); ++course)
        for (int row = 0; row < counts[course]; ++row)
            QCOMPARE(details[at++], qMakePair(course, row));
}

QTEST_GUILESS_MAIN(TestPagination)
#include "tst_pagination.moc"
