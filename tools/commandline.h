#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace schooldb {

// Exit codes: a wrong command line, and a file or database that cannot be used.
constexpr int usageExit = 2;
constexpr int failureExit = 1;

// A command's arguments after parsing: its FILE, option values and flags.
struct Invocation {
    QString file;
    QString operand;  // the word after FILE, for a command that takes one
    QHash<QString, QString> values;
    QSet<QString> flags;
};

// A wrong command line: reported with the usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct Option {
    QString name;       // without the leading "--"
    QString valueName;  // empty for a flag
    QString help;
};

// One command of school-db. run returns the exit code; it may throw UsageError
// (usageExit) or store::StoreError (failureExit, with the engine's description).
struct Command {
    QString name;
    QString summary;
    QList<Option> options;
    std::function<int(const Invocation &)> run;
    // The name of a word the command takes after FILE (e.g. "TABLE"); empty for none.
    QString operand = {};
};

// The commands school-db offers, in the order --help lists them.
const QList<Command> &commands();

// Runs school-db with its arguments (the program name first) and returns the exit code.
int runCommandLine(const QStringList &arguments);

// Writes a line to standard output or standard error.
void printOut(const QString &line);
void printError(const QString &line);

} // namespace schooldb
