#pragma once

#include "replaceable.h"
#include "startdialog.h"

#include <QList>
#include <QString>
#include <memory>

namespace app {

class QtShellDialogs;

// The main window's own dialogs (the start choices, choosing a server) behind one
// service so tests can script the answers, as ui::Dialogs does for messages; its
// file dialogs are ui::FileDialogs'.
class ShellDialogs : public store::Replaceable<ShellDialogs, QtShellDialogs> {
public:
    virtual ~ShellDialogs() = default;
    // Shows `text` and the options; the chosen option's id, or empty when the
    // dialog was closed without a choice.
    virtual QString chooseStart(const QString &text, const QList<StartOption> &options) = 0;
    // A database server's connection URI, well formed; empty when cancelled.
    virtual QString serverLocation() = 0;
};

class QtShellDialogs : public ShellDialogs {
public:
    QString chooseStart(const QString &text, const QList<StartOption> &options) override;
    QString serverLocation() override;
};

} // namespace app
