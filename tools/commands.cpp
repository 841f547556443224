#include "commandline.h"

#include "database.h"
#include "databasefile.h"
#include "demodata.h"
#include "exchangecommands.h"
#include "fonts.h"
#include "pgengine.h"
#include "reportoutput.h"

#include <QTextStream>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace schooldb {

namespace {

int countValue(const Invocation &invocation, const QString &name, int fallback)
{
    if (!invocation.values.contains(name))
        return fallback;
    bool ok = false;
    const int value = invocation.values.value(name).toInt(&ok);
    if (!ok || value < 0)
        throw UsageError("--" + name + " needs a whole number of 0 or more, not \"" + invocation.values.value(name) + "\"");
    return value;
}

std::uint32_t seedValue(const Invocation &invocation, std::uint32_t fallback)
{
    if (!invocation.values.contains("seed"))
        return fallback;
    bool ok = false;
    const uint value = invocation.values.value("seed").toUInt(&ok);
    if (!ok)
        throw UsageError("--seed needs a whole number of 0 to 4294967295, not \"" + invocation.values.value("seed") + "\"");
    return value;
}

// Tells on standard error how far a long fill has come: on a terminal one line kept
// up to date, elsewhere a line at every tenth. Tables filled in a blink are not told.
class ProgressLine {
public:
    ProgressLine() : m_terminal(isatty(fileno(stderr))) {}
    void operator()(const QString &table, qint64 done, qint64 total)
    {
        if (total < kQuietRows)
            return;
        const int percent = int(done * 100 / total);
        if (!m_terminal && percent % 10 != 0)
            return;
        if (table == m_table && percent == m_percent)
            return;
        m_table = table;
        m_percent = percent;
        const QString line = QString("school-db: %1 %2% (%3 of %4 rows)").arg(table).arg(percent).arg(done).arg(total);
        std::fputs(qPrintable((m_terminal ? "\r" : "") + line + (m_terminal && done < total ? "" : "\n")), stderr);
        std::fflush(stderr);
    }

private:
    static constexpr qint64 kQuietRows = 10000;
    bool m_terminal;
    QString m_table;
    int m_percent = -1;
};

int init(const Invocation &invocation)
{
    const bool force = invocation.flags.contains("force");
    if (store::engine::isServerLocation(invocation.file)) {
        const QString shown = store::engine::displayLocation(invocation.file);
        if (!tools::createServerSchema(invocation.file, force)) {
            printError("school-db: the database " + shown
                       + " already holds this application's tables; add --force to replace them and their rows");
            return usageExit;
        }
        printOut("Created the tables in " + shown);
        return 0;
    }
    if (!tools::createDatabaseFile(invocation.file, force)) {
        printError("school-db: " + invocation.file + " already exists; add --force to replace it");
        return usageExit;
    }
    printOut("Created " + invocation.file);
    return 0;
}

tools::DemoOptions demoOptions(const Invocation &invocation)
{
    const tools::DemoOptions defaults;
    tools::DemoOptions options;
    options.students = countValue(invocation, "students", defaults.students);
    options.courses = countValue(invocation, "courses", defaults.courses);
    options.registrations = countValue(invocation, "registrations", defaults.registrations);
    options.seed = seedValue(invocation, defaults.seed);
    const QString problem = tools::demoOptionsProblem(options);
    if (!problem.isEmpty())
        throw UsageError(problem);
    return options;
}

int demo(const Invocation &invocation)
{
    const tools::DemoOptions options = demoOptions(invocation);
    ProgressLine progress;
    const auto fill = [&](store::Database &db) { tools::fillDemo(db, options, std::ref(progress)); };
    // A new file is built aside and moved in when full; an existing one (made by
    // init), and a server's database, is filled in place, in one transaction.
    const bool onServer = store::engine::isServerLocation(invocation.file);
    if (onServer || !tools::createDatabaseFile(invocation.file, false, fill))
        fill(*store::Database::OpenDatabase(invocation.file));
    printOut(QString("Filled %1: %2 students, %3 courses, %4 registrations")
                 .arg(onServer ? store::engine::displayLocation(invocation.file) : invocation.file)
                 .arg(options.students)
                 .arg(options.courses)
                 .arg(options.registrations));
    return 0;
}

int report(const Invocation &invocation)
{
    const bool pdf = invocation.values.contains("pdf");
    if (pdf == invocation.flags.contains("text"))
        throw UsageError("report needs exactly one of --pdf OUT.pdf and --text");
    ui::installFontSubstitutes();
    // Opened once here so that a database that cannot be used (a server that asks
    // for a password) is refused as by every other command.
    store::Database::OpenDatabase(invocation.file, false, true)->Close();
    QStringList args{invocation.file};
    args << (pdf ? QStringList{"--pdf", invocation.values.value("pdf")} : QStringList{"--text"});
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = report::runReportCommand(args, out, err);
    if (code == 0 && pdf)
        printOut("Wrote " + invocation.values.value("pdf"));
    return code;
}

} // namespace

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"init",
         "Creates FILE as a database holding the four tables, their keys, cascades and triggers;"
         " on a server, creates them in its database.",
         {{"force", "", "replace FILE if it exists (on a server: the tables and their rows)"}},
         init},
        {"demo",
         "Fills an empty database (made by init) with demo data; creates FILE first if it does not exist.",
         {{"students", "N", "students to add (default 500, at most 100000)"},
          {"courses", "N", "courses to add (default 60, at most 10000)"},
          {"registrations", "N", "registrations to add, 2 to 10 courses each (default 400)"},
          {"seed", "S", "seed of the generator: the same seed gives the same data (default 1)"}},
         demo},
        {"report",
         "Writes the course selection report of FILE, as printed, without opening a window.",
         {{"pdf", "OUT.pdf", "write the report's pages to OUT.pdf"},
          {"text", "", "print the report's lines to standard output, one band line a line"}},
         report},
        importCommand(),
        exportCommand(),
    };
    return list;
}

} // namespace schooldb
