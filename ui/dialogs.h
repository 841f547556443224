#pragma once

#include "replaceable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

class QtDialogs;

// A list to choose one row from: the window's title, a line above the list (what was
// sought, how many rows there are), the list's name for screen readers, its column
// headings and its rows of cells.
struct Choice {
    QString title;
    QString note;
    QString listName;
    QStringList headings;
    QList<QStringList> rows;
};

// Every message box, yes/no question, input prompt and beep of the application
// goes through this service, so tests can script the answers and read back what
// the user was shown. No window calls QMessageBox or QApplication::beep directly.
// The service in use is the Qt one unless a test installed another.
class Dialogs : public store::Replaceable<Dialogs, QtDialogs> {
public:
    enum class Icon { None, Information, Exclamation, Critical, Question };

    virtual ~Dialogs() = default;
    // A message with only an OK button.
    virtual void message(const QString &text, Icon icon = Icon::None, const QString &title = QString()) = 0;
    // The same over a given window (one that is not active, or about to be); the
    // active window when none is given.
    virtual void messageOver(QWidget *owner, const QString &text, Icon icon = Icon::None,
                             const QString &title = QString())
    {
        Q_UNUSED(owner);
        message(text, icon, title);
    }
    // Yes and No buttons with the question icon; true only for Yes.
    virtual bool askYesNo(const QString &text, const QString &title) = 0;
    // The same with No as the default button, for a question whose Yes loses something:
    // Enter alone never says Yes. A service without default buttons asks as askYesNo.
    virtual bool askYesNoDefaultNo(const QString &text, const QString &title) { return askYesNo(text, title); }
    // An input prompt; cancelling gives the empty text.
    virtual QString input(const QString &prompt, const QString &title, const QString &preset = QString()) = 0;
    // The row chosen (Enter, a double-click or OK) from 0, or -1 when cancelled (Esc).
    // A service that shows no lists cancels.
    virtual int choose(const Choice &choice)
    {
        Q_UNUSED(choice);
        return -1;
    }
    // A password prompt whose box shows no typed character; nothing when cancelled, so an
    // empty password is still an answer. A service that asks for no passwords gives up.
    virtual std::optional<QString> password(const QString &prompt, const QString &title)
    {
        Q_UNUSED(prompt);
        Q_UNUSED(title);
        return std::nullopt;
    }
    virtual void beep() = 0;
};

// The real service: QMessageBox, QInputDialog, ChoiceDialog and QApplication::beep,
// parented to the active window.
class QtDialogs : public Dialogs {
public:
    void message(const QString &text, Icon icon, const QString &title) override;
    void messageOver(QWidget *owner, const QString &text, Icon icon, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    bool askYesNoDefaultNo(const QString &text, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &preset) override;
    int choose(const Choice &choice) override;
    std::optional<QString> password(const QString &prompt, const QString &title) override;
    void beep() override;
};

} // namespace ui
