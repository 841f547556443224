/*
 * Builds the Data menu and runs the imports and the export its items start. An import goes from
 * the file chooser to the preview, and only an accepted preview leads on to the database, with the
 * options set there. An export goes from the chosen target through row sources to the CSV or XLSX
 * writer. Both ask and show progress through the DataDialogs service, do their database work
 * inside ui::trap, and close the progress dialog before they tell the outcome.
 */
#include "datamenu.h"

#include "accessgate.h"
#include "classlistsource.h"
#include "datadialogs.h"
#include "databaselocation.h"
#include "dialogs.h"
#include "errortrap.h"
#include "exchangeerror.h"
#include "exchangestore.h"
#include "exporter.h"
#include "importpreview.h"
#include "menuitems.h"
#include "refusals.h"
#include "safekeepingmenu.h"
#include "session.h"
#include "tables.h"

#include <QAction>
#include <QFileInfo>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>

namespace app {

namespace {

void tell(const QString &text, ui::Dialogs::Icon icon = ui::Dialogs::Icon::Information)
{
    ui::Dialogs::instance().message(text, icon, QCoreApplication::translate("app", "Data"));
}

// The import's progress through the dialogs service; it ends when the object goes.
class ProgressListener : public exchange::ImportListener {
public:
    explicit ProgressListener(QString label) : m_label(std::move(label)) {}
    ~ProgressListener() override { DataDialogs::instance().endProgress(); }
    bool progress(qint64 done, qint64 total) override
    {
        return DataDialogs::instance().progress(m_label, done, total);
    }

private:
    QString m_label;
};

// Leaves the sentence open until the end, so that registrations can add their third count: "12 …
// added, 3 updated, 40 selected courses." For the other kinds it stops after the updated rows.
QString importedText(exchange::ImportKind kind, const QString &file, const exchange::ImportSummary &summary)
{
    QString text = QCoreApplication::translate("app", "Imported %1: %2 %3 added, %4 updated")
                       .arg(file)
                       .arg(summary.added)
                       .arg(kindName(kind))
                       .arg(summary.updated);
    if (kind == exchange::ImportKind::Registrations)
        text += QCoreApplication::translate("app", ", %1 selected courses").arg(summary.selections);
    return text + QLatin1Char('.');
}

// Runs an import the user has accepted and tells how it ended. An ExchangeError is told here, with
// the file's name and without its folder; other exceptions pass on to the surrounding ui::trap.
void importFile(store::Session &session, exchange::ImportKind kind, const QString &path,
                const exchange::ImportOptions &options)
{
    const QString file = QFileInfo(path).fileName();
    ui::trap([&] {
        exchange::ExchangeStore store(session.database());
        exchange::ImportSummary summary;
        try {
            // The listener lives only inside the try block. Its destructor therefore takes the
            // progress dialog away before any message below is shown, also when importFile throws.
            ProgressListener listener(QCoreApplication::translate("app", "Importing %1…").arg(file));
            summary = exchange::importFile(store, kind, path, options, listener);
        } catch (const exchange::ExchangeError &error) {
            tell(error.describe(file) + QCoreApplication::translate("app", "\nNothing was stored."), ui::Dialogs::Icon::Exclamation);
            return;
        }
        // Cancelling is asked first: a cancelled import that stored nothing would otherwise reach
        // the last branch and be told as refused rows.
        if (summary.cancelled)
            tell(QCoreApplication::translate("app", "The import was cancelled. Nothing was stored."));
        else if (summary.stored)
            tell(importedText(kind, file, summary));
        else
            tell(QCoreApplication::translate("app", "%1 rows of %2 are refused. Nothing was stored.").arg(summary.refused).arg(file),
                 ui::Dialogs::Icon::Exclamation);
    });
}

void importData(store::Session &session, exchange::ImportKind kind, const QString &title)
{
    const QString path = DataDialogs::instance().importFileName(title, fileDialogFolder(session.location()));
    if (path.isEmpty())
        return;
    // The preview stays alive until importFile returns, since the import works with the options
    // taken from it.
    ImportPreview preview(kind, path, session, QApplication::activeWindow());
    if (DataDialogs::instance().reviewImport(preview))
        importFile(session, kind, path, preview.options());
}

// Turns a target id from the export dialog into the sources to write: one per table for "all",
// otherwise a single one. The three special words are compared before the table names, so they
// take precedence over a table of the same name. An id that matches nothing gives an empty list.
std::vector<std::unique_ptr<exchange::RowSource>> exportSources(exchange::ExchangeStore &store,
                                                                 const QString &location, const QString &target)
{
    std::vector<std::unique_ptr<exchange::RowSource>> sources;
    if (target == QLatin1String("all")) {
        for (const exchange::TableRules *table : exchange::allTables())
            sources.push_back(exchange::tableSource(store, *table));
    } else if (target == QLatin1String("classlist")) {
        // The class list is built from the database's location, not from the store the other
        // sources read.
        sources.push_back(report::classListSource(location));
    } else if (target == QLatin1String("registrations")) {
        sources.push_back(exchange::registrationsSource(store));
    } else if (const exchange::TableRules *table = exchange::tableNamed(target)) {
        sources.push_back(exchange::tableSource(store, *table));
    }
    return sources;
}

void exportData(store::Session &session)
{
    const ExportChoice choice = DataDialogs::instance().chooseExport(fileDialogFolder(session.location()));
    if (choice.path.isEmpty())
        return;
    const QString file = QFileInfo(choice.path).fileName();
    ui::trap([&] {
        // Declared before the sources that are built on it, so it is destroyed after them.
        exchange::ExchangeStore store(session.database());
        const auto sources = exportSources(store, session.location(), choice.target);
        const QString label = QCoreApplication::translate("app", "Exporting to %1…").arg(file);
        // Keeps the last count the writer reported, for the closing message; the writer's own
        // result only says whether the file was written.
        qint64 rows = 0;
        const auto progress = [&](qint64 written, qint64 expected) {
            rows = written;
            return DataDialogs::instance().progress(label, written, expected);
        };
        bool written = false;
        try {
            // The ending of the chosen path decides the format, in either case of letters:
            // "marks.XLSX" becomes a workbook, and any other ending gives CSV.
            const bool xlsx = choice.path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
            if (xlsx) {
                // The writer gets plain pointers, one for each sheet; `sources` keeps ownership
                // and must last until the writer returns.
                QList<exchange::RowSource *> sheets;
                for (const auto &source : sources)
                    sheets << source.get();
                written = exchange::writeXlsx(choice.path, sheets, progress);
            } else {
                // A CSV file holds one table, so only the first source is written.
                written = exchange::writeCsv(choice.path, *sources.front(), progress);
            }
        } catch (const exchange::ExchangeError &error) {
            // The progress dialog is application-modal, so it must go before the message that
            // waits for an answer.
            DataDialogs::instance().endProgress();
            tell(error.describe(file), ui::Dialogs::Icon::Exclamation);
            return;
        }
        DataDialogs::instance().endProgress();
        tell(written ? QCoreApplication::translate("app", "Wrote %1 rows to %2.").arg(rows).arg(file)
                     : QCoreApplication::translate("app", "The export was cancelled; no file was written."));
    });
}

} // namespace

void addDataMenu(QMainWindow &window, store::Session &session)
{
    QMenu *menu = addMenu(window, "dataMenu", QCoreApplication::translate("app", "D&ata"));
    // One row for each import item. The captions are only marked for translation here and are
    // translated in the loop below.
    const struct {
        const char *name;
        const char *caption;
        exchange::ImportKind kind;
    } imports[] = {
        {"importStudents", QT_TRANSLATE_NOOP("app", "Import &students…"), exchange::ImportKind::Students},
        {"importCourses", QT_TRANSLATE_NOOP("app", "Import &courses…"), exchange::ImportKind::Courses},
        {"importRegistrations", QT_TRANSLATE_NOOP("app", "Import &registrations…"), exchange::ImportKind::Registrations},
    };
    QList<QAction *> importActions;
    for (const auto &item : imports) {
        const QString caption = QCoreApplication::translate("app", item.caption);
        QAction *action = addItem(menu, item.name, caption);
        importActions << action;
        const QString title = withoutAccessKey(caption);
        const exchange::ImportKind kind = item.kind;
        // Kind and title are captured by value because they end with each turn of the loop. The
        // session is captured by reference and must outlive the menu's actions; with the window as
        // context, the connection ends when the window goes.
        QObject::connect(action, &QAction::triggered, &window,
                         [&session, kind, title] { importData(session, kind, title); });
    }
    // Imports write, so they are gated by access, with a reason for a read-only database. The
    // export only reads and is gated by the database alone.
    gateByAccess(menu, importActions, session, ui::readOnlyReason);
    menu->addSeparator();
    QAction *exportAction = addItem(menu, "exportData", QCoreApplication::translate("app", "&Export…"));
    QObject::connect(exportAction, &QAction::triggered, &window, [&session] { exportData(session); });
    gateByDatabase(menu, {exportAction}, session);
    menu->addSeparator();
    addHistoryItem(menu, window, session);
}

} // namespace app
