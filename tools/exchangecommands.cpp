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
constexpr qint64 kProgressRows = 20000;

// Progress on standard error: a line rewritten in place on a terminal, a line
// per tenth otherwise.
class ProgressLine {
public:
    explicit ProgressLine(QString label) : m_label(std::move(label)), m_terminal(isatty(STDERR_FILENO)) {}
    ~ProgressLine()
    {
        if (m_shown && m_terminal)
            std::fputc('\n', stderr);
    }
    void show(qint64 done, qint64 total)
    {
        if (total <= 0)
            return;
        const int percent = int(100 * done / total);
        if (m_terminal ? percent == m_percent : percent / 10 == m_percent / 10)
            return;
        m_percent = percent;
        m_shown = true;
        const QString text = QStringLiteral("%1: %2%").arg(m_label).arg(percent);
        if (m_terminal) {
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

class CommandListener : public exchange::ImportListener {
public:
    CommandListener(const QString &file, bool dryRun, qint64 size)
        : m_file(file), m_dryRun(dryRun), m_progress(size >= kProgressBytes ? std::make_unique<ProgressLine>("Reading " + file) : nullptr)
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
            printOut(where + (report.action == exchange::RowAction::Add ? "add " : "update ") + terminalSafe(report.key()));
            return;
        }
        for (const exchange::Refusal &refusal : report.refusals) {
            if (refusal.column.isEmpty())
                printError(where + "refused: the row " + terminalSafe(refusal.reason));
            else
                printError(where + "refused: " + refusal.column + " \"" + terminalSafe(refusal.value) + "\" "
                           + terminalSafe(refusal.reason));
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
            throw UsageError("import takes one of --students, --courses and --registrations at a time");
        kind = value;
        file = invocation.values.value(option);
    }
    if (!kind)
        throw UsageError("import needs --students FILE, --courses FILE or --registrations FILE");
    return *kind;
}

QString summaryLine(exchange::ImportKind kind, const exchange::ImportSummary &summary, bool dryRun)
{
    QString text = QStringLiteral("%1 %2 %3added, %4 %3updated")
                       .arg(QString::number(summary.added), kindName(kind), dryRun ? "would be " : "",
                            QString::number(summary.updated));
    if (kind == exchange::ImportKind::Registrations)
        text += QStringLiteral(", %1 selected courses").arg(summary.selections);
    return text + QStringLiteral(", %1 rows refused").arg(summary.refused);
}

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
            throw UsageError("--encoding takes auto, utf-8 or big5, not \"" + invocation.values.value("encoding") + "\"");
        options.encoding = *encoding;
    }

    const auto database = store::Database::OpenDatabase(invocation.file);
    exchange::ExchangeStore exchangeStore(*database);
    CommandListener listener(file, options.dryRun, QFileInfo(file).size());
    exchange::ImportSummary summary;
    try {
        summary = exchange::importFile(exchangeStore, kind, file, options, listener);
    } catch (const exchange::ExchangeError &error) {
        printError("school-db: " + error.describe(file) + "; nothing stored");
        return failureExit;
    }
    if (options.dryRun) {
        printOut("Dry run, nothing stored: " + summaryLine(kind, summary, true) + ".");
    } else if (summary.stored) {
        printOut("Imported " + file + " into " + invocation.file + ": " + summaryLine(kind, summary, false) + ".");
    } else {
        printError(QStringLiteral("school-db: %1 of %2 rows refused; nothing stored").arg(summary.refused).arg(summary.rows));
    }
    return summary.refused ? failureExit : 0;
}

int runExport(const Invocation &invocation)
{
    const bool csv = invocation.values.contains("csv");
    if (csv == invocation.values.contains("xlsx"))
        throw UsageError("export needs exactly one of --csv OUT and --xlsx OUT");
    const QString out = invocation.values.value(csv ? "csv" : "xlsx");
    const QString &what = invocation.operands.at(1);
    if (what == "all" && csv)
        throw UsageError("all writes one workbook: give --xlsx OUT");

    if (refusedWithoutForce(invocation, out))
        return usageExit;

    const auto database = store::Database::OpenDatabase(invocation.file);
    exchange::ExchangeStore exchangeStore(*database);
    std::vector<std::unique_ptr<exchange::RowSource>> sources;
    if (what == "all") {
        for (const exchange::TableRules *table : exchange::allTables())
            sources.push_back(exchange::tableSource(exchangeStore, *table));
    } else if (what == "classlist") {
        sources.push_back(report::classListSource(database->path()));
    } else if (what == "registrations") {
        sources.push_back(exchange::registrationsSource(exchangeStore));
    } else if (const exchange::TableRules *table = exchange::tableNamed(what)) {
        sources.push_back(exchange::tableSource(exchangeStore, *table));
    } else {
        throw UsageError("unknown TABLE \"" + what
                         + "\": student_data, course, select_father, select_son, registrations, classlist or all");
    }

    ProgressLine progressLine("Writing " + out);
    qint64 rows = 0;
    const auto progress = [&](qint64 written, qint64 expected) {
        rows = written;
        if (expected >= kProgressRows)
            progressLine.show(written, expected);
        return true;
    };
    try {
        if (csv) {
            exchange::writeCsv(out, *sources.front(), progress);
        } else {
            QList<exchange::RowSource *> sheets;
            for (const auto &source : sources)
                sheets << source.get();
            exchange::writeXlsx(out, sheets, progress);
        }
    } catch (const exchange::ExchangeError &error) {
        printError("school-db: " + error.describe(out));
        return failureExit;
    }
    printOut(QStringLiteral("Wrote %1 rows to %2").arg(rows).arg(out));
    return 0;
}

} // namespace

Command importCommand()
{
    return {"import",
            "Reads students, courses or registrations from a CSV file into the database: every row is "
            "checked as the editors check typed input, and all rows are stored in one transaction, or "
            "none if any row is refused.",
            {{"students", "CSV", "student_data rows; the header row names the columns (student_no, cname, ...)"},
             {"courses", "CSV", "course rows: sub_no, sub_name, credit"},
             {"registrations", "CSV", "one row per selected course: register_no, student_no, register_date, sub_no"},
             {"dry-run", "", "check every row and say what would be added, updated and refused; store nothing"},
             {"encoding", "NAME", "auto (default: UTF-8 or Big5, told apart), utf-8 or big5"},
             {"update", "", "rows whose key is stored update it (a registration's courses are replaced); "
                            "without it they are refused"}},
            runImport};
}

Command exportCommand()
{
    return {"export",
            "Writes a table (student_data, course, select_father, select_son), the registrations with "
            "their courses (registrations), the class lists as the report orders them (classlist) or "
            "every table (all, XLSX only) to a file.",
            {{"csv", "OUT", "write CSV in UTF-8 with a BOM; a text starting with = + - @, a tab, a carriage "
                            "return or an apostrophe gets an apostrophe in front, which import takes off"},
             {"xlsx", "OUT", "write an XLSX workbook, values kept as text, one sheet per table"},
             {"force", "", QT_TRANSLATE_NOOP("schooldb::exchangecommands", "replace OUT if it exists")}},
            runExport,
            {"FILE", "TABLE"}};
}

} // namespace schooldb
