#pragma once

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

// The main window's dialogs for tests: records what they were asked and answers
// from queues. With no queued answer the start choices are closed (which quits)
// and the file and server dialogs cancelled.
class ScriptedShellDialogs : public app::ShellDialogs {
public:
    struct StartCall {
        QString text;
        QStringList ids;
        QStringList captions;
    };

    QString chooseStart(const QString &text, const QList<app::StartOption> &options) override;
    QString openFileName(const QString &folder) override;
    QString newFileName(const QString &folder) override;
    QString serverLocation() override;

    QQueue<QString> startAnswers;
    QQueue<QString> openAnswers;
    QQueue<QString> newAnswers;
    QQueue<QString> serverAnswers;
    QList<StartCall> startCalls;
    QStringList fileFolders;  // the folder each file dialog started in
};

// Installs a ScriptedShellDialogs for the lifetime of the object.
using ScopedShellDialogs = app::ShellDialogs::Override<ScriptedShellDialogs>;

// The file's bytes, empty when it cannot be read.
QByteArray fileBytes(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
