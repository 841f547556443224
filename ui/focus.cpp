#include "focus.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace ui {

void queueFocus(QWidget *widget)
{
    if (!widget)
        return;
    QPointer<QWidget> target(widget);
    QMetaObject::invokeMethod(
        widget,
        [target] {
            if (target)
                target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool isMoveInsideWindow(int focusReason)
{
    return focusReason != Qt::ActiveWindowFocusReason && focusReason != Qt::PopupFocusReason;
}

} // namespace ui
