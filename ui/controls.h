#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// The frames and buttons of the editor windows, built one way. Places are in pixels
// (gui::twipsRect gives them from the design's twips).

// A frame with a caption, filled with its background colour.
QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, const QRect &place,
                     const QFont &font, const QColor &background);

// A command button whose caption shows whole: the font is shrunk, if need be, until the
// caption fits the button. The letter after "&" is its access key.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place,
                        const QFont &font);

// Keeps the box's text whole in sight, however long: its font (the one it has now at
// the most) shrinks until the text fits the box.
void keepTextWhole(QLineEdit *box);

} // namespace ui
