#pragma once

#include <QObject>
#include <array>
#include <functional>

class QPushButton;

namespace ui {

// An editor's command buttons by role, and the two button states every editor shares:
// browsing (Initial_Button) and an edit in progress (SaveCancel). An editor without a
// role (the course editor has no move buttons) leaves it out.
class EditorButtons : public QObject {
    Q_OBJECT
public:
    enum class Command { Find, First, Previous, Next, Last, Add, Modify, Delete, Save, Cancel, End };
    Q_ENUM(Command)
    static constexpr int kCommands = int(Command::End) + 1;

    using QObject::QObject;

    // The button of a role; its click runs `handler` under the error trap.
    void add(Command role, QPushButton *button, std::function<void()> handler);
    // Runs first, under the same trap, whenever a button's command runs; a failure
    // there stops the command.
    void setBeforeCommand(std::function<void(Command)> before) { m_before = std::move(before); }
    QPushButton *button(Command role) const { return m_buttons[std::size_t(role)]; }

    // Browsing: Find, the moves, Modify and Delete only when there are rows; Add and End always.
    void browsing(bool rows);
    // An edit in progress: Save and Cancel only, so the editor is never left with it unsaved.
    void editing();
    // A login that may only read: Add, Modify, Delete and Save stay disabled in every
    // state, the one shown now included.
    void setWritable(bool writable);

private:
    static bool writes(Command role);
    void apply(std::function<bool(Command)> enabled);
    std::array<QPushButton *, kCommands> m_buttons{};
    std::function<void(Command)> m_before;
    // The state shown, applied again when the writes are allowed or taken away.
    std::function<bool(Command)> m_state;
    bool m_writable = true;
};

using Command = EditorButtons::Command;

} // namespace ui
