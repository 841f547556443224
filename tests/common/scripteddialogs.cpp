/*
 * Stands in for the dialogs by appending each call to one list and taking the answer from the
 * queue for that kind of question, without waiting for a user. Tests fill the queues beforehand
 * and read the recorded calls afterwards.
 */
#include "scripteddialogs.h"

#include <QWidget>

void ScriptedDialogs::message(const QString &text, Icon icon, const QString &title)
{
    messageOver(nullptr, text, icon, title);
}

void ScriptedDialogs::messageOver(QWidget *owner, const QString &text, Icon icon, const QString &title)
{
    // Recorded before the callback runs, so the callback already finds this message in calls.
    calls.push_back({"message", text, title, QString(), icon, owner});
    if (whileMessageShows)
        whileMessageShows();
}

bool ScriptedDialogs::askYesNo(const QString &text, const QString &title)
{
    calls.push_back({"askYesNo", text, title, QString(), Icon::Question, nullptr});
    return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
}

bool ScriptedDialogs::askYesNoDefaultNo(const QString &text, const QString &title)
{
    // askYesNo() has just appended its call, so the last one is the call to mark.
    const bool yes = askYesNo(text, title);
    calls.last().defaultNo = true;
    return yes;
}

QString ScriptedDialogs::input(const QString &prompt, const QString &title, const QString &preset)
{
    calls.push_back({"input", prompt, title, preset, Icon::None, nullptr});
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

int ScriptedDialogs::choose(const ui::Choice &choice)
{
    // Recorded twice: the note and title keep the order among the other calls, and choices keeps
    // the whole list offered.
    calls.push_back({"choose", choice.note, choice.title, QString(), Icon::None, nullptr});
    choices.push_back(choice);
    return chooseAnswers.isEmpty() ? -1 : chooseAnswers.dequeue();
}

std::optional<QString> ScriptedDialogs::password(const QString &prompt, const QString &title)
{
    calls.push_back({"password", prompt, title, QString(), Icon::None, nullptr});
    return passwordAnswers.isEmpty() ? std::nullopt : passwordAnswers.dequeue();
}

void ScriptedDialogs::beep()
{
    calls.push_back({"beep", QString(), QString(), QString(), Icon::None, nullptr});
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Call &call : calls)
        if (call.kind == "message")
            texts << call.text;
    return texts;
}

int ScriptedDialogs::beeps() const
{
    int n = 0;
    // The comparison adds 1 for a beep and 0 for any other call.
    for (const Call &call : calls)
        n += call.kind == "beep";
    return n;
}

// Empties the records and the unused answers, but leaves whileMessageShows in place.
void ScriptedDialogs::clear()
{
    calls.clear();
    choices.clear();
    inputAnswers.clear();
    yesNoAnswers.clear();
    chooseAnswers.clear();
    passwordAnswers.clear();
}
