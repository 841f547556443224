#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QWidget;

namespace ui {

// Design positions and sizes are in twips: 1440 to the inch, 15 to a logical
// pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
int px(int twips);
int twips(int pixels);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);

// The Traditional Chinese face "新細明體" at a point size (substitutes installed by
// installFontSubstitutes when the face itself is missing).
QFont chineseFont(double pointSize, bool bold = false);
// "Times New Roman" with its substitutes.
QFont romanFont(double pointSize, bool bold = false);
// The font at the largest size, up to its own, at which `text` fits `widthPx` pixels,
// in steps of a quarter point: a caption designed for one face must show whole in its
// place when another face stands in. Never smaller than 6 pt, where the text may then
// still not fit.
QFont fittedFont(QFont font, const QString &text, int widthPx);
// Registers substitutes: 新細明體 -> AR PL UMing TW, Noto Serif CJK TC, ...;
// Times New Roman -> Liberation Serif, DejaVu Serif, ... Call once at start-up.
void installFontSubstitutes();

// Sets a widget's background or text colour through its palette.
void setBackground(QWidget *widget, const QColor &color);
void setForeground(QWidget *widget, const QColor &color);

namespace colours {
inline const QColor yellow{255, 255, 0};
inline const QColor white{255, 255, 255};
} // namespace colours

} // namespace ui
