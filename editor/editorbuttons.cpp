#include "editorbuttons.h"

#include "errortrap.h"

#include <QPushButton>

namespace ui {

void EditorButtons::add(Command role, QPushButton *button, std::function<void()> handler)
{
    m_buttons[std::size_t(role)] = button;
    connect(button, &QPushButton::clicked, this, [this, role, handler = std::move(handler)] {
        trap([&] {
            if (m_before)
                m_before(role);
            handler();
        });
    });
}

void EditorButtons::browsing(bool rows)
{
    apply([rows](Command role) {
        switch (role) {
        case Command::Add:
        case Command::End:
            return true;
        case Command::Save:
        case Command::Cancel:
            return false;
        default:
            return rows;
        }
    });
}

void EditorButtons::editing()
{
    apply([](Command role) { return role == Command::Save || role == Command::Cancel; });
}

void EditorButtons::setWritable(bool writable)
{
    m_writable = writable;
    if (m_state)
        apply(m_state);
}

bool EditorButtons::writes(Command role)
{
    return role == Command::Add || role == Command::Modify || role == Command::Delete || role == Command::Save;
}

// The enables go before the disables: a focused button being disabled hands the focus
// to the next enabled widget in tab order, which must be one of the buttons enabled
// here rather than a text box (entering a box while browsing would beep and warn).
void EditorButtons::apply(std::function<bool(Command)> enabled)
{
    m_state = std::move(enabled);
    for (const bool enabling : {true, false}) {
        for (int i = 0; i < kCommands; ++i) {
            const Command role = Command(i);
            QPushButton *button = m_buttons[std::size_t(i)];
            if (button && (m_state(role) && (m_writable || !writes(role))) == enabling)
                button->setEnabled(enabling);
        }
    }
}

} // namespace ui
