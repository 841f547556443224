#include "controls.h"

#include "units.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

namespace ui {

namespace {
constexpr int kButtonMargin = 4;   // pixels kept free on each side of a button's caption
constexpr int kLineEditMargin = 2; // pixels a line edit keeps free on each side of its text

// The width a line edit has for its text, its cursor included.
int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).width() - 2 * kLineEditMargin - 1;
}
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
    button->setFont(gui::fittedFont(font, QString(caption).remove(QLatin1Char('&')), place.width() - 2 * kButtonMargin));
    button->setAutoDefault(false);
    return button;
}

void keepTextWhole(QLineEdit *box)
{
    const QFont designed = box->font();
    const auto fit = [box, designed] { box->setFont(gui::fittedFont(designed, box->text(), textRoom(box))); };
    QObject::connect(box, &QLineEdit::textChanged, box, fit);
    fit();
}

} // namespace ui
