#include "units.h"

#include <QPalette>
#include <QWidget>

namespace ui {

namespace {
// The role a widget fills its background with: Base for a line edit or a list's
// viewport, Window for most others.
QPalette::ColorRole backgroundRole(const QWidget *widget)
{
    return widget->backgroundRole();
}
} // namespace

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
