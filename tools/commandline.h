#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace store {
class StoreError;
}

namespace schooldb {

// Exit codes: a wrong command line, and a file or database that cannot be used.
constexpr int usageExit = 2;
constexpr int failureExit = 1;

// A command's arguments after parsing: its FILE (the first operand), option values and flags.
struct Invocation {
    QString file;
    QStringList operands;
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
    // The names of the arguments that are not options, in their order.
    QStringList operands = {"FILE"};
};

// The commands school-db offers, in the order --help lists them.
const QList<Command> &commands();

// Runs school-db with its arguments (the program name first) and returns the exit code.
int runCommandLine(const QStringList &arguments);

// True, after saying so on standard error, when `path` names a file that is there
// already and the command was not given --force: school-db replaces no file unasked.
// A FIFO or a device is written into, not replaced, and a folder is refused by
// the writer itself.
bool refusedWithoutForce(const Invocation &invocation, const QString &path);
// Says on standard error that `path` is there already and --force replaces it.
void printAlreadyExists(const QString &path);

// What school-db says of a store error of the command's database file or URI (its
// FILE or DB): the store's description, naming the file where SQLite does not.
QString storeErrorText(const store::StoreError &error, const QString &database);

// Writes a line to standard output or standard error, its control characters but
// line breaks shown escaped (terminaltext.h).
void printOut(const QString &line);
void printError(const QString &line);
// Writes one line of fields to standard output, separated by tabs, every control
// character inside a field (a tab and a line break too) shown escaped.
void printFields(const QStringList &fields);

} // namespace schooldb
