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
            if (!target)
                return;
            // An access key clicks its button without taking the focus, so the target
            // may hold it already; it is left and entered again so that its entry
            // handling sees the state the handler has set.
            if (target->hasFocus())
                target->clearFocus();
            target->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool isMoveInsideWindow(int focusReason)
{
    return focusReason != Qt::ActiveWindowFocusReason && focusReason != Qt::PopupFocusReason;
}

} // namespace ui
