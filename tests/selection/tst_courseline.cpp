/*
 * Checks the one-line text of a course, number, name and credit, both ways: built from values that
 * may be null, and split into its parts again. The two tests are table-driven: Qt Test calls the
 * function ending in _data first, then runs the test once per row. The three lines expected from
 * joining appear again as input for splitting, so both directions are held to one format.
 */
#include "courseline.h"

#include <QTest>

class CourseLineTest : public QObject {
    Q_OBJECT
private slots:
    void line_data();
    void line();
    void split_data();
    void split();
};

void CourseLineTest::line_data()
{
    QTest::addColumn<QVariant>("subName");
    QTest::addColumn<QVariant>("credit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all fields") << QVariant("Algebra") << QVariant("3") << "M101, Algebra'3";
    // A null value leaves its place empty but both separators stay, so the line can still be
    // split.
    QTest::newRow("null name") << QVariant() << QVariant("3") << "M101, '3";
    QTest::newRow("null credit") << QVariant("Algebra") << QVariant() << "M101, Algebra'";
}

void CourseLineTest::line()
{
    QFETCH(QVariant, subName);
    QFETCH(QVariant, credit);
    QFETCH(QString, expected);
    QCOMPARE(selection::courseLine(QVariant("M101"), subName, credit), expected);
}

void CourseLineTest::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("subNo");
    QTest::addColumn<QString>("subName");
    QTest::addColumn<QString>("credit");
    QTest::newRow("usual") << "M101, Algebra'3" << "M101" << "Algebra" << "3";
    // The number ends at the first comma and blank, the credit starts after the last apostrophe.
    QTest::newRow("name with separators") << "M101, Rock, Paper's'3" << "M101" << "Rock, Paper's" << "3";
    QTest::newRow("null name") << "M101, '3" << "M101" << "" << "3";
    QTest::newRow("null credit") << "M101, Algebra'" << "M101" << "Algebra" << "";
    QTest::newRow("neither name nor credit") << "M101, '" << "M101" << "" << "";
    QTest::newRow("long number and credit") << "M1001, Optics'10" << "M1001" << "Optics" << "10";
    QTest::newRow("short number") << "M1, X'2" << "M1" << "X" << "2";
    QTest::newRow("no separators") << "M1" << "M1" << "" << "";
    QTest::newRow("empty") << "" << "" << "" << "";
}

void CourseLineTest::split()
{
    QFETCH(QString, line);
    const selection::CourseParts parts = selection::splitCourseLine(line);
    QTEST(parts.subNo, "subNo");
    QTEST(parts.subName, "subName");
    QTEST(parts.credit, "credit");
}

QTEST_APPLESS_MAIN(CourseLineTest)
#include "tst_courseline.moc"
