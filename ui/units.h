#pragma once

#include "fonts.h"
#include "twips.h"

#include <QColor>

class QWidget;

// The windows' units: twips and fonts (shared with the report through the gui
// library) and the widget colour helpers.
namespace ui {

// Sets a widget's background or text colour through its palette.
void setBackground(QWidget *widget, const QColor &color);
void setForeground(QWidget *widget, const QColor &color);

namespace colours {
inline const QColor yellow{255, 255, 0};
inline const QColor white{255, 255, 255};
} // namespace colours

} // namespace ui
