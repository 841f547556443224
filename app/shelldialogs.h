#pragma once

#include "replaceable.h"
#include "startdialog.h"

#include <QList>
#include <QString>
#include <memory>

namespace app {

class QtShellDialogs;

// The main window's own dialogs (the start choices, choosing a database file or a
// server),
// behind one service so tests can script the answers, as ui::Dialogs does for
// messages.
class ShellDialogs : public store::Replaceable<ShellDialogs, QtShellDialogs> {
public:
    virtual ~ShellDialogs() = default;
    // Shows `text` and the options; the chosen option's id, or empty when the
    // dialog was closed without a choice.
    virtual QString chooseStart(const QString &text, const QList<StartOption> &options) = 0;
    // An existing file to open, starting in `folder`; empty when cancelled.
    virtual QString openFileName(const QString &folder) = 0;
    // The name of a new database file, starting in `folder`; empty when cancelled.
    // An existing file may be named: the caller refuses it.
    virtual QString newFileName(const QString &folder) = 0;
    // A database server's connection URI, well formed; empty when cancelled.
    virtual QString serverLocation() = 0;
};

class QtShellDialogs : public ShellDialogs {
public:
    QString chooseStart(const QString &text, const QList<StartOption> &options) override;
    QString openFileName(const QString &folder) override;
    QString newFileName(const QString &folder) override;
    QString serverLocation() override;
};

} // namespace app
