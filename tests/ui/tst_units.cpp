/*
 * Checks the helpers that turn measures in twips into pixels, make and fit fonts, and colour
 * widgets. The conversions are compared with fixed numbers at 15 twips a pixel. The font tests
 * measure text with the fonts at hand, so they compare widths with each other and do not rely on
 * fixed ones. The colour test reads back the palette role that each kind of widget paints with.
 */
#include "uitests.h"
#include "units.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QTest>
#include <cmath>

namespace {

class UnitsTest : public QObject {
    Q_OBJECT

private slots:
    void twipsRoundToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        // 1440 twips are one inch, here 96 pixels, which makes 15 twips a pixel.
        QTest::newRow("exact") << 1440 << 96;
        // 156 / 15 is 10.4, so 10.
        QTest::newRow("rounds down") << 156 << 10;
        QTest::newRow("rounds up") << 350 << 23;
        QTest::newRow("half rounds up") << 7635 << 509;
        QTest::newRow("zero") << 0 << 0;
    }
    void twipsRoundToPixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(gui::px(twips), pixels);
        // Whole pixels must survive the way to twips and back, even where the twips above were no
        // whole number of pixels.
        QCOMPARE(gui::px(gui::twips(pixels)), pixels);
    }

    void twipsRect()
    {
        // x, y, width and height in turn: 10.4 becomes 10, 120 is exactly 8, 612.8 becomes 613 and
        // 404.8 becomes 405.
        QCOMPARE(gui::twipsRect(156, 120, 9192, 6072), QRect(10, 8, 613, 405));
    }

    void fontsKeepFaceAndFractionalSize()
    {
        const QFont chinese = gui::chineseFont(14.4, true);
        QCOMPARE(chinese.family(), QString("新細明體"));
        // Read with pointSizeF, as pointSize would give a whole number and lose the fraction.
        QCOMPARE(chinese.pointSizeF(), 14.4);
        QVERIFY(chinese.bold());
        const QFont roman = gui::romanFont(9.6);
        QCOMPARE(roman.family(), QString("Times New Roman"));
        QCOMPARE(roman.pointSizeF(), 9.6);
        QVERIFY(!roman.bold());

        gui::installFontSubstitutes();
        // Qt keeps one substitution table for the whole application, so the names stay in it for
        // the tests that follow.
        QVERIFY(QFont::substitutes("新細明體").contains("AR PL UMing TW", Qt::CaseInsensitive));
        QVERIFY(QFont::substitutes("Times New Roman").contains("Liberation Serif", Qt::CaseInsensitive));
    }

    // Room given as a share of the text's width at its own size.
    void fittedFontIsTheLargestThatFits_data()
    {
        QTest::addColumn<double>("room");
        QTest::newRow("room to spare keeps the size") << 2.0;
        QTest::newRow("exact room keeps the size") << 1.0;
        QTest::newRow("two thirds") << 0.66;
        QTest::newRow("a third") << 0.33;
    }
    void fittedFontIsTheLargestThatFits()
    {
        QFETCH(double, room);
        gui::installFontSubstitutes();
        const QString text = "Student data and select course";
        const QFont own = gui::chineseFont(26.4, true);
        // Rounded up to whole pixels, as advance below does, so that a room of 1.0 is exactly
        // enough and not a fraction short.
        const int width = int(std::ceil(QFontMetricsF(own).horizontalAdvance(text) * room));
        const auto advance = [&](const QFont &font) { return std::ceil(QFontMetricsF(font).horizontalAdvance(text)); };

        const QFont fitted = gui::fittedFont(own, text, width);

        QCOMPARE(fitted.family(), own.family());
        QVERIFY(fitted.bold());
        QVERIFY(advance(fitted) <= width);
        if (room >= 1) {
            QCOMPARE(fitted.pointSizeF(), own.pointSizeF());
        } else {
            QVERIFY(fitted.pointSizeF() < own.pointSizeF());
            // A quarter of a point more must no longer fit; this shows the font was not made
            // smaller than needed.
            QFont larger = fitted;
            larger.setPointSizeF(fitted.pointSizeF() + 0.25);
            QVERIFY(advance(larger) > width);
        }
    }

    void fittedFontStopsAtSixPoints()
    {
        // One pixel can never hold the text, so the shrinking ends at its lower limit of 6 points.
        const QFont fitted = gui::fittedFont(gui::romanFont(9), "Student_no", 1);
        QCOMPARE(fitted.pointSizeF(), 6.0);
        // A font that starts below the limit keeps its size and is not raised to 6.
        QCOMPARE(gui::fittedFont(gui::romanFont(5), "Student_no", 1).pointSizeF(), 5.0);
    }

    void coloursGoThroughThePalette()
    {
        QWidget frame;
        ui::setBackground(&frame, QColor(255, 192, 255));
        QCOMPARE(frame.palette().color(QPalette::Window), QColor(255, 192, 255));
        // Without this flag a plain child widget does not paint the Window colour of its palette.
        QVERIFY(frame.autoFillBackground());

        QLineEdit box;
        ui::setBackground(&box, ui::colours::yellow);
        ui::setForeground(&box, Qt::blue);
        // A line edit paints its field with Base, so setBackground has to pick the role by the
        // kind of widget.
        QCOMPARE(box.palette().color(QPalette::Base), ui::colours::yellow);
        QCOMPARE(box.palette().color(QPalette::Text), QColor(Qt::blue));
    }
};

} // namespace

std::unique_ptr<QObject> makeUnitsTest()
{
    return std::make_unique<UnitsTest>();
}

#include "tst_units.moc"
