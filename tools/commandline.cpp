/*
 * Takes the command line of school-db from its raw arguments to an exit code. runCommandLine
 * answers the general options and looks the command up in commands(); runCommand then parses the
 * rest into an Invocation, calls the command's run function and turns a UsageError or StoreError
 * into a message and a code. The usage texts are built from the same Command entries that the
 * parser checks against, so the two agree. All printing here goes through terminalSafe before it
 * reaches a stream.
 */
#include "commandline.h"

#include "location.h"
#include "storeerror.h"
#include "terminaltext.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <sys/stat.h>

namespace schooldb {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("schooldb", text);
}

// Builds the one-line form from the entry itself, for instance "school-db init FILE [--force]"; an
// option that takes a value shows its placeholder, as in [--seed S].
QString synopsis(const Command &command)
{
    QString text = "school-db " + command.name + " " + command.operands.join(' ');
    for (const Option &option : command.options)
        text += " [--" + option.name + (option.valueName.isEmpty() ? "" : " " + option.valueName) + "]";
    return text;
}

QString commandUsage(const Command &command)
{
    QString text = QCoreApplication::translate("schooldb", "Usage: %1").arg(synopsis(command)) + "\n  " + command.summary + "\n";
    for (const Option &option : command.options) {
        const QString left = "--" + option.name + (option.valueName.isEmpty() ? "" : " " + option.valueName);
        // The left column is filled to 20 characters; a longer option is not cut but pushes its
        // help text to the right.
        text += "    " + left.leftJustified(20) + " " + option.help + "\n";
    }
    return text;
}

QString usage()
{
    QString text = QCoreApplication::translate("schooldb", "Usage: school-db COMMAND FILE [OPTIONS]\n"
                                                 "       school-db --help | --version\n"
                                                 "       school-db COMMAND --help\n\n"
                                                 "FILE is a database file, or a PostgreSQL server's database as a connection URI,\n"
                                                 "postgresql://[user@]host[:port]/dbname[?param=value] (made by createdb); the\n"
                                                 "password is best left to ~/.pgpass, PGPASSWORD or PGSERVICE, off the command line.\n"
                                                 "\nCommands:\n");
    for (const Command &command : commands())
        text += "\n" + commandUsage(command);
    return text;
}

// The pointer leads into the list that commands() keeps for the whole run, so it stays valid; null
// means there is no such command.
const Command *findCommand(const QString &name)
{
    for (const Command &command : commands())
        if (command.name == name)
            return &command;
    return nullptr;
}

// The result points into command.options and is valid as long as the command is.
const Option *findOption(const Command &command, const QString &name)
{
    for (const Option &option : command.options)
        if (option.name == name)
            return &option;
    return nullptr;
}

// Accepts "--name value" and "--name=value"; exactly the command's operands.
Invocation parse(const Command &command, const QStringList &arguments)
{
    Invocation invocation;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Two dashes mark an option. An argument with a single dash, such as "-x", counts as an
        // operand.
        if (!argument.startsWith("--")) {
            if (invocation.operands.size() == command.operands.size())
                throw UsageError(QCoreApplication::translate("schooldb", "unexpected argument %1").arg(argument));
            invocation.operands << argument;
            continue;
        }
        const qsizetype equals = argument.indexOf(u'=');
        // For "--seed=7" the equals sign is at 6, so the name is the 4 characters from 2 on, and
        // the value starts at 7. Without an equals sign the length -1 takes the rest.
        const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
        const Option *option = findOption(command, name);
        if (!option)
            throw UsageError(QCoreApplication::translate("schooldb", "unknown option --%1 for %2").arg(name, command.name));
        // No value name means a flag, so "--force=1" is refused instead of having its value
        // dropped.
        if (option->valueName.isEmpty()) {
            if (equals >= 0)
                throw UsageError(QCoreApplication::translate("schooldb", "--%1 takes no value").arg(name));
            invocation.flags.insert(name);
        } else if (equals >= 0) {
            // A repeated option replaces the earlier value, so the last one counts. "--key="
            // stores an empty value.
            invocation.values.insert(name, argument.mid(equals + 1));
        } else if (i + 1 < arguments.size()) {
            // Moving i on keeps the value from being read again as an argument of its own. It is
            // taken as it stands, even when it begins with dashes.
            invocation.values.insert(name, arguments.at(++i));
        } else {
            throw UsageError(QCoreApplication::translate("schooldb", "--%1 needs a value %2").arg(name, option->valueName));
        }
    }
    for (qsizetype i = 0; i < command.operands.size(); ++i) {
        // value() gives an empty string past the end of the list, so a missing operand and an
        // empty one are refused alike.
        if (invocation.operands.value(i).isEmpty())
            throw UsageError(QCoreApplication::translate("schooldb", "%1 needs a %2").arg(command.name, command.operands.at(i)));
    }
    // first() needs a list that is not empty; the loop above sees to that for a command that names
    // at least one operand.
    invocation.file = invocation.operands.first();
    return invocation;
}

// The command's database: its FILE or DB operand (restore's is its second).
QString databaseOperand(const Command &command, const Invocation &invocation)
{
    for (qsizetype i = 0; i < command.operands.size(); ++i)
        if (command.operands.at(i) == "FILE" || command.operands.at(i) == "DB")
            return invocation.operands.value(i);
    return {};
}

// Parsing and running share one try block, so a UsageError thrown by the command itself, for a bad
// count say, is reported just as one from parse. Exceptions other than the two caught here go on
// to the caller.
int runCommand(const Command &command, const QStringList &arguments)
{
    // Looked for before parsing, so that a command's help can be had without its operands.
    if (arguments.contains("--help")) {
        printOut(commandUsage(command));
        return 0;
    }
    // Declared outside the try block because the StoreError handler reads the operands from it.
    Invocation invocation;
    try {
        invocation = parse(command, arguments);
        return command.run(invocation);
    } catch (const UsageError &error) {
        printError("school-db: " + error.message() + "\n\n" + commandUsage(command));
        return usageExit;
    } catch (const store::StoreError &error) {
        printError("school-db: " + storeErrorText(error, databaseOperand(command, invocation)));
        // A password is never taken on the command line, where others can read it.
        if (error.kind() == store::StoreError::Kind::PasswordNeeded)
            printError(QCoreApplication::translate("schooldb", "school-db: the server asks for a password: put it in ~/.pgpass (mode 0600),"
                                                   " or in the PGPASSWORD variable, or name a service of"
                                                   " ~/.pg_service.conf in PGSERVICE"));
        return failureExit;
    }
}

// `line` as it is, its control characters escaped already.
void printSafe(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    // A usage text already ends with a line break; adding another would leave an empty line.
    if (!line.endsWith(u'\n'))
        std::fputc('\n', stream);
}

} // namespace

// SQLite says only "file is not a database": the message names the database file,
// escaped as everything school-db prints, unless it names it already. A server's
// message names its database.
QString storeErrorText(const store::StoreError &error, const QString &database)
{
    const bool enginesOwn = !error.nativeCode().isEmpty();
    // Location::parse is reached only for a file that is no database, reported by the engine and
    // with a name to show; in the other cases the description goes out unchanged.
    if (error.kind() != store::StoreError::Kind::NotADatabase || !enginesOwn || database.isEmpty()
        || store::Location::parse(database).isServer() || error.description().contains(database))
        return error.description();
    return terminalSafe(database) + ": " + error.description();
}

bool refusedWithoutForce(const Invocation &invocation, const QString &path)
{
    // The keyword struct is needed, as stat alone would name the function.
    struct stat status {};
    // stat follows symbolic links, so a link to an ordinary file counts as that file. When stat
    // fails, as for a path that does not exist, nothing is refused here.
    if (invocation.flags.contains("force") || ::stat(QFile::encodeName(path).constData(), &status) != 0
        || !S_ISREG(status.st_mode))
        return false;
    printAlreadyExists(path);
    return true;
}

void printAlreadyExists(const QString &path)
{
    printError("school-db: " + tr("%1 already exists; add --force to replace it").arg(terminalSafe(path)));
}

void printOut(const QString &line)
{
    printSafe(stdout, terminalSafe(line, u"\n"));
}

void printError(const QString &line)
{
    printSafe(stderr, terminalSafe(line, u"\n"));
}

// Fields are escaped before they are joined, so a tab in the output is a separator and nothing
// else. The line goes straight to printSafe, because printOut would escape those tabs too.
void printFields(const QStringList &fields)
{
    QStringList safe;
    for (const QString &field : fields)
        safe << terminalSafe(field);
    printSafe(stdout, safe.join(u'\t'));
}

int runCommandLine(const QStringList &arguments)
{
    // value(1) is empty when there is no argument, so a call without arguments ends in the "no
    // command given" branch below.
    const QString first = arguments.value(1);
    if (first == "--help") {
        printOut(usage());
        return 0;
    }
    if (first == "--version") {
        printOut("school-db " + QCoreApplication::applicationVersion());
        return 0;
    }
    if (first.isEmpty()) {
        printError(QCoreApplication::translate("schooldb", "school-db: no command given") + "\n\n" + usage());
        return usageExit;
    }
    const Command *command = findCommand(first);
    if (!command) {
        printError(QCoreApplication::translate("schooldb", "school-db: unknown command %1").arg(first) + "\n\n" + usage());
        return usageExit;
    }
    // Drops the program name and the command's own name; parse expects what follows them.
    return runCommand(*command, arguments.mid(2));
}

} // namespace schooldb
