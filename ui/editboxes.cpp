/*
 * Watches a set of line edits through one event filter and turns their focus and key events into
 * box colours and signals. The index a signal carries is the box's position in the vector given at
 * construction. Whether an edit is running is read from the shared EditMode at each entry, and a
 * return to browsing whitens the boxes at once, without waiting for a focus change.
 */
#include "editboxes.h"

#include "dialogs.h"
#include "editmode.h"
#include "focus.h"
#include "units.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace ui {

// Keeps a reference to `mode`, not a copy, so the EditMode must outlive this object.
EditBoxes::EditBoxes(QVector<QLineEdit *> boxes, const EditMode &mode, QString browsingWarning, QObject *parent)
    : QObject(parent), m_boxes(std::move(boxes)), m_mode(mode), m_warning(std::move(browsingWarning))
{
    for (QLineEdit *box : std::as_const(m_boxes)) {
        setBackground(box, colours::white);
        box->installEventFilter(this);
    }
    connect(&mode, &EditMode::changed, this, [this] {
        if (!m_mode.editing())
            colourOnly(nullptr);
    });
}

void EditBoxes::colourOnly(QLineEdit *yellow)
{
    for (QLineEdit *box : std::as_const(m_boxes))
        setBackground(box, box == yellow ? colours::yellow : colours::white);
}

bool EditBoxes::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = std::find(m_boxes.cbegin(), m_boxes.cend(), watched);
    if (found == m_boxes.cend())
        return false;
    const int index = int(found - m_boxes.cbegin());
    QLineEdit *box = m_boxes[index];
    switch (event->type()) {
    case QEvent::FocusIn: {
        // The colours follow the focus whatever brought it: a move asked for while a
        // message had the activation arrives only when the window gets it back, and the
        // box it left never saw the focus go.
        const bool editing = m_mode.editing();
        colourOnly(editing ? box : nullptr);
        if (!isMoveInsideWindow(static_cast<QFocusEvent *>(event)->reason()))
            return false;
        if (!editing) {
            Dialogs::instance().beep();
            Dialogs::instance().message(m_warning, Dialogs::Icon::Exclamation, QString());
        }
        // `editing` was read before the warning, which may run its own event loop, so listeners
        // get the mode the entry was judged by.
        emit entered(index, editing);
        return false;
    }
    case QEvent::FocusOut:
        // A box that loses the focus to a message box or popup keeps its colour and does not count
        // as left.
        if (isMoveInsideWindow(static_cast<QFocusEvent *>(event)->reason())) {
            setBackground(box, colours::white);
            emit left(index);
        }
        return false;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        emit enterPressed(index);
        return true;
    }
    default:
        return false;
    }
}

} // namespace ui
