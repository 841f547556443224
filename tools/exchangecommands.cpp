/*
 * Carries out the import and export commands of school-db and describes them to the command line.
 * Each Command pairs its option table with a run function, which turns the parsed Invocation into
 * a call of the exchange library and its outcome into an exit status. During an import the library
 * reports back through a listener that prints refusals and progress; an export gathers row sources
 * and passes them to one writer. Usage mistakes leave as UsageError, while an ExchangeError is
 * caught here and ends in failureExit.
 */
#include "exchangecommands.h"

#include "classlistsource.h"
#include "database.h"
#include "exchangeerror.h"
#include "exchangestore.h"
#include "exporter.h"
#include "importer.h"
#include "tables.h"
#include "terminaltext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace schooldb {

namespace {

// Files smaller than this finish too soon for progress to help.
constexpr qint64 kProgressBytes = 1 << 20;
// The export's limit, compared with the number of rows the writer expects rather than with a file
// size.
constexpr qint64 kProgressRows = 20000;

// Progress on standard error: a line rewritten in place on a terminal, a line
// per tenth otherwise.
class ProgressLine {
public:
    explicit ProgressLine(QString label) : m_label(std::move(label)), m_terminal(isatty(STDERR_FILENO)) {}
    // The rewritten line carries no line break of its own, so what is printed next would otherwise
    // continue on it.
    ~ProgressLine()
    {
        if (m_shown && m_terminal)
            std::fputc('\n', stderr);
    }
    void show(qint64 done, qint64 total)
    {
        // Without a total there is no share to tell, and the division below needs one above zero.
        if (total <= 0)
            return;
        const int percent = int(100 * done / total);
        // A terminal is redrawn when the whole percent changes, other output when the tenth does.
        // The starting -1 differs from 0, so a terminal shows 0% at once; but -1 / 10 is 0 in
        // integer division, so elsewhere 0 to 9 stay silent and 10 is the first that can print.
        if (m_terminal ? percent == m_percent : percent / 10 == m_percent / 10)
            return;
        m_percent = percent;
        m_shown = true;
        const QString text = QStringLiteral("%1: %2%").arg(m_label).arg(percent);
        if (m_terminal) {
            // The carriage return goes back to the line's start. While the percent grows, the new
            // text is at least as long as the old and covers it.
            std::fprintf(stderr, "\r%s", terminalSafe(text).toLocal8Bit().constData());
            std::fflush(stderr);
        } else {
            printError(text);
        }
    }

private:
    QString m_label;
    bool m_terminal;
    bool m_shown = false;
    int m_percent = -1;
};

// Prints what importFile reports as it goes. A real import names refused rows alone and leaves the
// accepted ones to the summary; a dry run names them all.
class CommandListener : public exchange::ImportListener {
public:
    // The size decides once whether progress is told: below 1048576 bytes m_progress stays null
    // and progress() draws nothing. QFileInfo gives 0 for a file that does not exist, so that case
    // is silent too.
    CommandListener(const QString &file, bool dryRun, qint64 size)
        : m_file(file), m_dryRun(dryRun), m_progress(size >= kProgressBytes ? std::make_unique<ProgressLine>(QCoreApplication::translate("schooldb", "Reading %1").arg(file)) : nullptr)
    {
    }

    void started(const exchange::ChosenEncoding &encoding, const QStringList &) override
    {
        printOut(m_file + ": " + encoding.describe());
    }

    void row(const exchange::RowReport &report) override
    {
        if (report.action != exchange::RowAction::Refuse && !m_dryRun)
            return;
        // Each report is one line: what the file holds is escaped whole, line breaks too.
        const QString where = QStringLiteral("%1:%2: ").arg(terminalSafe(m_file)).arg(report.line);
        if (report.action != exchange::RowAction::Refuse) {
            // arg() applies to the translated text before it is joined to where, so the key cannot
            // replace anything in the file's name.
            printOut(where
                     + (report.action == exchange::RowAction::Add ? QCoreApplication::translate("schooldb", "add %1") : QCoreApplication::translate("schooldb", "update %1"))
                           .arg(terminalSafe(report.key())));
            return;
        }
        // A row refused for two columns gives two lines with the same file and line number. An
        // empty column means the reason concerns the row as a whole.
        for (const exchange::Refusal &refusal : report.refusals) {
            if (refusal.column.isEmpty())
                printError(where + QCoreApplication::translate("schooldb", "refused: the row %1").arg(terminalSafe(refusal.reason)));
            else
                printError(where
                           + QCoreApplication::translate("schooldb", "refused: %1 \"%2\" %3")
                                 .arg(refusal.column, terminalSafe(refusal.value), terminalSafe(refusal.reason)));
        }
    }

    bool progress(qint64 done, qint64 total) override
    {
        if (m_progress)
            m_progress->show(done, total);
        return true;
    }

private:
    QString m_file;
    bool m_dryRun;
    std::unique_ptr<ProgressLine> m_progress;
};

// Returns the kind and sets file to the path given with it. The loop goes on after a match so that
// a second option is noticed: --students a.csv with --courses b.csv throws instead of importing
// one of them.
exchange::ImportKind importKind(const Invocation &invocation, QString &file)
{
    const QList<std::pair<QString, exchange::ImportKind>> kinds = {
        {"students", exchange::ImportKind::Students},
        {"courses", exchange::ImportKind::Courses},
        {"registrations", exchange::ImportKind::Registrations},
    };
    std::optional<exchange::ImportKind> kind;
    for (const auto &[option, value] : kinds) {
        if (!invocation.values.contains(option))
            continue;
        if (kind)
            throw UsageError(QCoreApplication::translate("schooldb", "import takes one of --students, --courses and --registrations at a time"));
        kind = value;
        file = invocation.values.value(option);
    }
    if (!kind)
        throw UsageError(QCoreApplication::translate("schooldb", "import needs --students FILE, --courses FILE or --registrations FILE"));
    return *kind;
}

// "2 students added, 1 updated, 0 rows refused", each count in its plural form.
QString summaryLine(exchange::ImportKind kind, const exchange::ImportSummary &summary, bool dryRun)
{
    const int added = int(summary.added);
    QString text;
    // Each kind and mode has a whole phrase of its own, because the plural is chosen from the
    // count and its form depends on the noun in many languages.
    switch (kind) {
    case exchange::ImportKind::Students:
        text = dryRun ? QCoreApplication::translate("schooldb", "%n student(s) would be added", nullptr, added)
                      : QCoreApplication::translate("schooldb", "%n student(s) added", nullptr, added);
        break;
    case exchange::ImportKind::Courses:
        text = dryRun ? QCoreApplication::translate("schooldb", "%n course(s) would be added", nullptr, added)
                      : QCoreApplication::translate("schooldb", "%n course(s) added", nullptr, added);
        break;
    case exchange::ImportKind::Registrations:
        text = dryRun ? QCoreApplication::translate("schooldb", "%n registration(s) would be added", nullptr, added)
                      : QCoreApplication::translate("schooldb", "%n registration(s) added", nullptr, added);
        break;
    }
    const QString comma = QCoreApplication::translate("schooldb", ", ", "between the counts of a summary");
    const int updated = int(summary.updated);
    text += comma + (dryRun ? QCoreApplication::translate("schooldb", "%n would be updated", nullptr, updated)
                           : QCoreApplication::translate("schooldb", "%n updated", nullptr, updated));
    // Only registrations select courses, so the other kinds leave this count out.
    if (kind == exchange::ImportKind::Registrations)
        text += comma + QCoreApplication::translate("schooldb", "%n selected course(s)", nullptr, int(summary.selections));
    return text + comma + QCoreApplication::translate("schooldb", "%n row(s) refused", nullptr, int(summary.refused));
}

// The options are settled before the database is opened, so a usage error never touches it.
// Without --encoding the default of ImportOptions stands.
int runImport(const Invocation &invocation)
{
    QString file;
    const exchange::ImportKind kind = importKind(invocation, file);
    exchange::ImportOptions options;
    options.update = invocation.flags.contains("update");
    options.dryRun = invocation.flags.contains("dry-run");
    if (invocation.values.contains("encoding")) {
        const auto encoding = exchange::encodingNamed(invocation.values.value("encoding"));
        if (!encoding)
            throw UsageError(QCoreApplication::translate("schooldb", "--encoding takes auto, utf-8 or big5, not \"%1\"")
                                 .arg(invocation.values.value("encoding")));
        options.encoding = *encoding;
    }

    const auto database = store::Database::OpenDatabase(invocation.file);
    exchange::ExchangeStore exchangeStore(*database);
    CommandListener listener(file, options.dryRun, QFileInfo(file).size());
    exchange::ImportSummary summary;
    // An ExchangeError ends the whole import, unlike a refused row, which is counted in the
    // summary and reported by the listener.
    try {
        summary = exchange::importFile(exchangeStore, kind, file, options, listener);
    } catch (const exchange::ExchangeError &error) {
        printError(QCoreApplication::translate("schooldb", "school-db: %1; nothing stored").arg(error.describe(file)));
        return failureExit;
    }
    if (options.dryRun) {
        printOut(QCoreApplication::translate("schooldb", "Dry run, nothing stored: %1.").arg(summaryLine(kind, summary, true)));
    } else if (summary.stored) {
        printOut(QCoreApplication::translate("schooldb", "Imported %1 into %2: %3.").arg(file, invocation.file, summaryLine(kind, summary, false)));
    } else {
        // %n is the number of rows read and picks the plural, %1 the refused ones: 2 and 50 give
        // "2 of 50 rows refused".
        printError(QCoreApplication::translate("schooldb", "school-db: %1 of %n row(s) refused; nothing stored", nullptr, int(summary.rows))
                       .arg(summary.refused));
    }
    // Refusals decide the status in a dry run as well, so a script can use one as a check before
    // the real import.
    return summary.refused ? failureExit : 0;
}

// Settles the format and the output file first, then opens the database, collects the sources for
// TABLE and writes them.
int runExport(const Invocation &invocation)
{
    const bool csv = invocation.values.contains("csv");
    // Equal answers cover both mistakes at once: both options given (true, true) and neither given
    // (false, false).
    if (csv == invocation.values.contains("xlsx"))
        throw UsageError(QCoreApplication::translate("schooldb", "export needs exactly one of --csv OUT and --xlsx OUT"));
    const QString out = invocation.values.value(csv ? "csv" : "xlsx");
    // Operand 0 is FILE and operand 1 TABLE, as exportCommand() lists them; at() requires that
    // both are present.
    const QString &what = invocation.operands.at(1);
    // The CSV branch below writes a single source, so every table but the first would be lost.
    if (what == "all" && csv)
        throw UsageError(QCoreApplication::translate("schooldb", "all writes one workbook: give --xlsx OUT"));

    if (refusedWithoutForce(invocation, out))
        return usageExit;

    const auto database = store::Database::OpenDatabase(invocation.file);
    exchange::ExchangeStore exchangeStore(*database);
    // Owns the sources until the function returns. Declared after the database and the store, it
    // is destroyed before them, so no source outlives what it reads from.
    std::vector<std::unique_ptr<exchange::RowSource>> sources;
    if (what == "all") {
        for (const exchange::TableRules *table : exchange::allTables())
            sources.push_back(exchange::tableSource(exchangeStore, *table));
    } else if (what == "classlist") {
        // The class list is opened by the database's path, where the other sources share
        // exchangeStore.
        sources.push_back(report::classListSource(database->path()));
    } else if (what == "registrations") {
        sources.push_back(exchange::registrationsSource(exchangeStore));
    } else if (const exchange::TableRules *table = exchange::tableNamed(what)) {
        // Looked up last, so the words all, classlist and registrations take precedence over a
        // table name.
        sources.push_back(exchange::tableSource(exchangeStore, *table));
    } else {
        throw UsageError(QCoreApplication::translate("schooldb", "unknown TABLE \"%1\": student_data, course, select_father, select_son,"
                                                     " registrations, classlist or all")
                             .arg(what));
    }

    ProgressLine progressLine(QCoreApplication::translate("schooldb", "Writing %1").arg(out));
    qint64 rows = 0;
    // Keeps the latest count in rows even when the export is too small for progress, since the
    // closing message takes its number from there.
    const auto progress = [&](qint64 written, qint64 expected) {
        rows = written;
        if (expected >= kProgressRows)
            progressLine.show(written, expected);
        return true;
    };
    try {
        if (csv) {
            // There is exactly one source here: all was turned away for CSV, and each other TABLE
            // adds one or throws.
            exchange::writeCsv(out, *sources.front(), progress);
        } else {
            // Borrowed pointers in the order of sources, which keeps the ownership.
            QList<exchange::RowSource *> sheets;
            for (const auto &source : sources)
                sheets << source.get();
            exchange::writeXlsx(out, sheets, progress);
        }
    } catch (const exchange::ExchangeError &error) {
        printError("school-db: " + error.describe(out));
        return failureExit;
    }
    printOut(QCoreApplication::translate("schooldb", "Wrote %n row(s) to %1", nullptr, int(rows)).arg(out));
    return 0;
}

} // namespace

// An option with an empty value name is a flag, found in invocation.flags; the others are found in
// invocation.values. The names must match the strings that importKind() and runImport() look up.
// The texts are translated at each call, so a translator has to be installed before.
Command importCommand()
{
    return {"import",
            QCoreApplication::translate("schooldb", "Reads students, courses or registrations from a CSV file into the database: every row is "
            "checked as the editors check typed input, and all rows are stored in one transaction, or "
            "none if any row is refused."),
            {{"students", "CSV", QCoreApplication::translate("schooldb", "student_data rows; the header row names the columns (student_no, cname, ...)")},
             {"courses", "CSV", QCoreApplication::translate("schooldb", "course rows: sub_no, sub_name, credit")},
             {"registrations", "CSV", QCoreApplication::translate("schooldb", "one row per selected course: register_no, student_no, register_date, sub_no")},
             {"dry-run", "", QCoreApplication::translate("schooldb", "check every row and say what would be added, updated and refused; store nothing")},
             {"encoding", "NAME", QCoreApplication::translate("schooldb", "auto (default: UTF-8 or Big5, told apart), utf-8 or big5")},
             {"update", "", QCoreApplication::translate("schooldb", "rows whose key is stored update it (a registration's courses are replaced); "
                            "without it they are refused")}},
            runImport};
}

// The last member names the operands, and their order matters because runExport() reads TABLE by
// position. The force flag is not looked up there by name: the whole invocation goes to
// refusedWithoutForce().
Command exportCommand()
{
    return {"export",
            QCoreApplication::translate("schooldb", "Writes a table (student_data, course, select_father, select_son), the registrations with "
            "their courses (registrations), the class lists as the report orders them (classlist) or "
            "every table (all, XLSX only) to a file."),
            {{"csv", "OUT", QCoreApplication::translate("schooldb", "write CSV in UTF-8 with a BOM; a text starting with = + - @, a tab, a carriage "
                            "return or an apostrophe gets an apostrophe in front, which import takes off")},
             {"xlsx", "OUT", QCoreApplication::translate("schooldb", "write an XLSX workbook, values kept as text, one sheet per table")},
             {"force", "", QCoreApplication::translate("schooldb", "replace OUT if it exists")}},
            runExport,
            {"FILE", "TABLE"}};
}

} // namespace schooldb
