#include "controls.h"

#include "units.h"

#include <QGroupBox>
#include <QPushButton>

namespace ui {

namespace {
constexpr int kButtonMargin = 4;   // pixels kept free on each side of a button's caption
} // namespace

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, const QRect &place,
                     const QFont &font, const QColor &background)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setGeometry(place);
    frame->setFont(font);
    setBackground(frame, background);
    return frame;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QRect &place,
                        const QFont &font)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(fittedFont(font, QString(caption).remove(QLatin1Char('&')), place.width() - 2 * kButtonMargin));
    button->setAutoDefault(false);
    return button;
}

} // namespace ui
