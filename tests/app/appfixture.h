#pragma once

#include "filedialogs.h"
#include "shelldialogs.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A user of their own for a test program: HOME, the XDG folders and QSettings point
// into a temporary folder, so no test reads or writes the real user's files.
class TemporaryUser {
public:
    TemporaryUser();
    ~TemporaryUser();
    TemporaryUser(const TemporaryUser &) = delete;
    TemporaryUser &operator=(const TemporaryUser &) = delete;
    // Forgets every setting and removes the data folder, for the next test.
    void reset();
    QString path(const QString &relative) const { return m_home.filePath(relative); }

private:
    QTemporaryDir m_home;
};

// The main window's dialogs for tests, its file dialogs among them: records what they
// were asked and answers from queues. With no queued answer the start choices are
// closed (which quits) and the file and server dialogs cancelled.
class ScriptedShellDialogs : public app::ShellDialogs {
public:
    struct StartCall {
        QString text;
        QStringList ids;
        QStringList captions;
    };

    QString chooseStart(const QString &text, const QList<app::StartOption> &options) override;
    QString serverLocation() override;
    // A file dialog: a file to write is answered from newAnswers, one to read from openAnswers.
    QString fileName(const ui::FileRequest &request);

    QQueue<QString> startAnswers;
    QQueue<QString> openAnswers;
    QQueue<QString> newAnswers;
    QQueue<QString> serverAnswers;
    QList<StartCall> startCalls;
    QStringList fileFolders;  // the folder each file dialog started in
    QList<ui::FileRequest> fileRequests;
};

// Installs a ScriptedShellDialogs, as the file dialogs too, for the lifetime of the object.
class ScopedShellDialogs {
public:
    ScopedShellDialogs();
    ScriptedShellDialogs *operator->() const { return m_shell.operator->(); }

private:
    app::ShellDialogs::Override<ScriptedShellDialogs> m_shell;
    ui::FileDialogs::Override<> m_files;
};

// The file's bytes, empty when it cannot be read.
QByteArray fileBytes(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
