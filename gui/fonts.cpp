/*
 * Makes the designed faces at a given size and shrinks a font until a caption fits. Fonts are
 * requested by the same name constants under which installFontSubstitutes registers the
 * replacements, so the two must stay in step.
 */
#include "fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace gui {

namespace {
const QString kChineseFace = QStringLiteral("新細明體");
const QString kRomanFace = QStringLiteral("Times New Roman");
constexpr double kSmallestFittedPointSize = 6;
constexpr double kFittingStep = 0.25;

QFont fontOf(const QString &face, double pointSize, bool bold)
{
    QFont font(face);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
} // namespace

QFont chineseFont(double pointSize, bool bold)
{
    return fontOf(kChineseFace, pointSize, bold);
}

QFont romanFont(double pointSize, bool bold)
{
    return fontOf(kRomanFace, pointSize, bold);
}

QFont fittedFont(QFont font, const QString &text, int widthPx)
{
    // Rounded up as a label sizes itself, so a label sized to its text fits as well.
    const auto fits = [&] { return std::ceil(QFontMetricsF(font).horizontalAdvance(text)) <= widthPx; };
    // `fits` measures the font as it currently stands, so each pass tests the new size. From 6.1
    // pt the next size is 6, not 5.85. A font already at 6 pt or less, or sized in pixels
    // (pointSizeF() is -1), comes back unchanged.
    while (font.pointSizeF() > kSmallestFittedPointSize && !fits())
        font.setPointSizeF(std::max(kSmallestFittedPointSize, font.pointSizeF() - kFittingStep));
    return font;
}

void installFontSubstitutes()
{
    QFont::insertSubstitutions(kChineseFace, {QStringLiteral("AR PL UMing TW"), QStringLiteral("AR PL UMing TW MBE"),
                                              QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans CJK TC")});
    QFont::insertSubstitutions(kRomanFace, {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

} // namespace gui
