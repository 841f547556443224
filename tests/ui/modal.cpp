/*
 * Filters the whole application's events for the Show of a modal dialog and queues the callback on
 * that dialog.
 */
#include "modal.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

ModalAnswerer::ModalAnswerer(std::function<void(QWidget *)> act, bool once) : m_act(std::move(act)), m_once(once)
{
    qApp->installEventFilter(this);
}

ModalAnswerer::~ModalAnswerer()
{
    qApp->removeEventFilter(this);
}

bool ModalAnswerer::eventFilter(QObject *watched, QEvent *event)
{
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isModal() || (m_once && m_answered > 0))
        return false;
    ++m_answered;
    // Queued, so it runs in the loop the dialog's exec() enters once shown.
    QPointer<QDialog> shown(dialog);
    // The dialog may be closed or deleted before the queued call is delivered, so both are checked
    // then, not now.
    QMetaObject::invokeMethod(
        this, [this, shown] {
            if (shown && shown->isVisible())
                m_act(shown);
        },
        Qt::QueuedConnection);
    return false;
}
