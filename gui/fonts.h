#pragma once

#include <QFont>
#include <QString>

// The designed faces, for windows and printed pages alike (Qt Gui only).
namespace gui {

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

} // namespace gui
