#include "units.h"

#include <QFontMetricsF>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ui {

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

// The role a widget fills its background with: Base for a line edit or a list's
// viewport, Window for most others.
QPalette::ColorRole backgroundRole(const QWidget *widget)
{
    return widget->backgroundRole();
}
} // namespace

int px(int twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int twips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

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

void setBackground(QWidget *widget, const QColor &color)
{
    const QPalette::ColorRole role = backgroundRole(widget);
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

void setForeground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

} // namespace ui
