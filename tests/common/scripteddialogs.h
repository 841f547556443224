#pragma once

#include "dialogs.h"

#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// A Dialogs service for tests: records every call and answers from queues.
// An input prompt with no queued answer returns "" (as cancelling would), a
// yes/no question with no queued answer returns false, a list to choose from with
// no queued answer is cancelled (-1), and so is a password prompt. A password
// typed is never recorded, only the prompt.
class ScriptedDialogs : public ui::Dialogs {
public:
    struct Call {
        QString kind;    // "message", "askYesNo", "input", "choose", "password", "beep"
        QString text;    // message text, prompt, or the note above a list
        QString title;
        QString preset;  // input prompts only
        Icon icon = Icon::None;
        QPointer<QWidget> owner; // messages shown over a given window
        bool defaultNo = false;  // a yes/no question whose default button is No
    };

    void message(const QString &text, Icon icon, const QString &title) override;
    void messageOver(QWidget *owner, const QString &text, Icon icon, const QString &title) override;
    bool askYesNo(const QString &text, const QString &title) override;
    // Recorded as an askYesNo call with defaultNo set, answered from the same queue.
    bool askYesNoDefaultNo(const QString &text, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &preset) override;
    int choose(const ui::Choice &choice) override;
    std::optional<QString> password(const QString &prompt, const QString &title) override;
    void beep() override;

    QQueue<QString> inputAnswers;
    QQueue<bool> yesNoAnswers;
    QQueue<int> chooseAnswers;
    // A password prompt with no queued answer is cancelled; std::nullopt queued cancels too.
    QQueue<std::optional<QString>> passwordAnswers;
    QVector<Call> calls;
    QVector<ui::Choice> choices;   // every list offered, in order
    // Runs as each message is shown, for a test to do what a real message box does
    // around it (take the activation away, say).
    std::function<void()> whileMessageShows;

    QStringList messages() const;   // texts of the message calls, in order
    int beeps() const;
    void clear();
};

// Installs a ScriptedDialogs for the lifetime of the object and restores the
// previous service afterwards.
using ScopedScriptedDialogs = ui::Dialogs::Override<ScriptedDialogs>;
