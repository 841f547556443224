#include "units.h"

#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace ui {

namespace {
// A line edit paints its text area with Base, other widgets with Window.
QPalette::ColorRole backgroundRole(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) ? QPalette::Base : QPalette::Window;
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
