/*
 * Runs a program to its end and collects its exit code and output, either through pipes or with
 * standard error on a pseudo terminal. Both ways return a default ProgramRun when the program
 * fails to finish normally.
 */
#include "programrun.h"

#include <QProcess>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const QHash<QString, QString> &environment)
{
    QProcess process;
    // The programs speak the machine's language; the tests expect English unless
    // they ask for another, whatever the machine's locale.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        variables.remove(QString::fromLatin1(name));
    variables.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    // Applied after the defaults, so the caller's values win over them.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        if (it.value().isEmpty())
            variables.remove(it.key());
        else
            variables.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(variables);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProgramRun runProgramOnTerminal(const QString &program, const QStringList &arguments)
{
    // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        return {};
    const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    if (side < 0) {
        ::close(terminal);
        return {};
    }
    // Read as it comes: a full terminal would stop the program. The read ends when
    // the program's end closes the terminal's last other side.
    QByteArray told;
    std::thread reader([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got > 0)
                told.append(buffer, got);
            else if (got == 0 || errno != EINTR)
                break;
        }
    });
    QProcess process;
    // Runs in the child after QProcess has set up its channels, so the terminal replaces the pipe
    // on standard error only.
    process.setChildProcessModifier([side] { ::dup2(side, STDERR_FILENO); });
    process.start(program, arguments);
    // This process's copy of the side is closed after the start; left open, it would keep the
    // reader waiting after the program had ended.
    process.waitForStarted();
    ::close(side);
    const bool finished = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    // Killed before the join, since the reader stops only when the program lets go of the
    // terminal.
    if (!finished)
        process.kill();
    // After the join no other thread touches told, so it is read without a lock.
    reader.join();
    ::close(terminal);
    if (!finished)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(told)};
}
