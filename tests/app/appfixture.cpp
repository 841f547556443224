/*
 * Gives tests a user folder of their own and dialogs that answer from queues. TemporaryUser
 * redirects the environment and the settings, while ScopedShellDialogs routes both the shell's and
 * the file dialogs to one ScriptedShellDialogs, which records each request before answering.
 */
#include "appfixture.h"

#include "autobackup.h"
#include "databaselocation.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

TemporaryUser::TemporaryUser()
{
    const QString home = m_home.path();
    // These must be set before the code under test looks up a folder or opens its settings, so a
    // test program creates this object first.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/.config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/.local/share"));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + "/.config");
    app::setApplicationNames();
}

// Each database the main window opens starts the day's backup into the data folder:
// it ends before the folder goes.
TemporaryUser::~TemporaryUser()
{
    app::waitForAutomaticBackup();
}

void TemporaryUser::reset()
{
    // A backup still running could write into the folders while they are being removed.
    app::waitForAutomaticBackup();
    QSettings settings;
    settings.clear();
    settings.sync();
    QDir(app::dataFolder()).removeRecursively();
    QDir(app::automaticBackupFolder()).removeRecursively();
}

QString ScriptedShellDialogs::chooseStart(const QString &text, const QList<app::StartOption> &options)
{
    StartCall call{text, {}, {}};
    for (const app::StartOption &option : options) {
        call.ids << option.id;
        call.captions << option.caption;
    }
    startCalls << call;
    return startAnswers.isEmpty() ? QString() : startAnswers.dequeue();
}

QString ScriptedShellDialogs::fileName(const ui::FileRequest &request)
{
    fileFolders << request.folder;
    fileRequests << request;
    // A reference, so that dequeue takes the answer out of the member queue; a copy would give the
    // same answer every time.
    QQueue<QString> &answers = request.save ? newAnswers : openAnswers;
    return answers.isEmpty() ? QString() : answers.dequeue();
}

namespace {

// The file dialogs' service, answered by the main window's scripted dialogs.
class ShellFileDialogs : public ui::FileDialogs {
public:
    explicit ShellFileDialogs(ScriptedShellDialogs &shell) : m_shell(shell) {}
    QString fileName(const ui::FileRequest &request) override { return m_shell.fileName(request); }

private:
    ScriptedShellDialogs &m_shell;
};

} // namespace

// m_files is built from *m_shell, so m_shell has to stay declared before it in the class.
ScopedShellDialogs::ScopedShellDialogs() : m_files(std::make_unique<ShellFileDialogs>(*m_shell)) {}

QString ScriptedShellDialogs::serverLocation()
{
    return serverAnswers.isEmpty() ? QString() : serverAnswers.dequeue();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write also ends the test program, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
