/*
 * Shows what importing a file would do, by running the import as a dry run and listing the rows
 * with their outcome. The constructor builds the window without checking anything; check() does
 * the run, and a change of encoding or of the update box repeats it. During the run the nested
 * Listener receives the columns, the rows and the progress, fills the table and lets the window
 * handle events. Import becomes available after a complete check with no refused row. Accepting
 * just closes the dialog, and options() then gives the settings for the real import.
 */
#include "importpreview.h"

#include "exchangeerror.h"
#include "exchangestore.h"
#include "session.h"
#include "sortedlist.h"
#include "storeerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace app {

namespace {

const QColor kRefusedColour(255, 210, 210);

QString kindTitle(exchange::ImportKind kind)
{
    // Registrations leaves the switch for the return below it, so the function returns a title on
    // every path. Without a default, a compiler can warn when a new kind is not handled.
    switch (kind) {
    case exchange::ImportKind::Students:
        return QCoreApplication::translate("app", "Import students");
    case exchange::ImportKind::Courses:
        return QCoreApplication::translate("app", "Import courses");
    case exchange::ImportKind::Registrations:
        break;
    }
    return QCoreApplication::translate("app", "Import registrations");
}

QString outcome(const exchange::RowReport &report)
{
    // Whatever is neither Add nor Update is described as refused.
    if (report.action == exchange::RowAction::Add)
        return QCoreApplication::translate("app", "Add");
    if (report.action == exchange::RowAction::Update)
        return QCoreApplication::translate("app", "Update");
    QStringList reasons;
    // A refusal without a column concerns the whole row. Two refusals read, for instance, as:
    // Refused: Name "X" is too long; The row is a duplicate.
    for (const exchange::Refusal &refusal : report.refusals)
        reasons << (refusal.column.isEmpty() ? QCoreApplication::translate("app", "The row ") + refusal.reason
                                             : QCoreApplication::translate("app", "%1 \"%2\" %3").arg(refusal.column, refusal.value,
                                                                                  refusal.reason));
    return QCoreApplication::translate("app", "Refused: ") + reasons.join(QStringLiteral("; "));
}

} // namespace

// Fills the table as rows are checked and keeps the window alive between batches.
class ImportPreview::Listener : public exchange::ImportListener {
public:
    explicit Listener(ImportPreview &preview) : m_preview(preview) {}

    void started(const exchange::ChosenEncoding &encoding, const QStringList &columns) override
    {
        QStandardItemModel *model = m_preview.m_model;
        model->clear();
        // What happens to the row comes first, so a refusal's reason is in view.
        model->setHorizontalHeaderLabels(QStringList{QCoreApplication::translate("app", "Line"), QCoreApplication::translate("app", "Import")} + columns);
        // Fixes the width of the rows that follow, so the columns have to be announced before the
        // first row.
        m_columns = int(columns.size());
        m_preview.m_file->setText(QStringLiteral("%1 — %2").arg(QFileInfo(m_preview.m_path).fileName(),
                                                                 encoding.describe()));
    }

    void row(const exchange::RowReport &report) override
    {
        const bool refused = report.action == exchange::RowAction::Refuse;
        // The count comes first in the condition, so it rises for each row, shown or not. Past the
        // first kFirstRows a row is listed just when it is refused and fewer than kMaxRefused
        // refusals are shown. With limits of 3 and 2, row 5 is shown if refused and at most one
        // refusal came before it.
        if (++m_rows > kFirstRows && !(refused && m_refusedShown < kMaxRefused))
            return;
        // Adds 1 for a refused row and 0 otherwise; refusals among the first rows count towards
        // the limit too.
        m_refusedShown += refused;
        QList<QStandardItem *> items{new QStandardItem(QString::number(report.line)),
                                     new QStandardItem(outcome(report))};
        const QStringList values = report.values();
        // value(c) gives an empty text past the end, so a row shorter than the heading is padded.
        for (int c = 0; c < m_columns; ++c)
            items << new QStandardItem(values.value(c));
        for (QStandardItem *item : items) {
            item->setEditable(false);
            if (refused)
                item->setBackground(kRefusedColour);
        }
        // The model takes ownership of the items. The early return above comes before they are
        // created.
        m_preview.m_model->appendRow(items);
    }

    bool progress(qint64 done, qint64 total) override
    {
        // In thousandths, to fit the bar's range: 50 of 200 gives 250. A total of 0 shows 0 and
        // avoids a division by zero.
        m_preview.m_progress->setValue(total > 0 ? int(1000 * done / total) : 0);
        // The columns are fitted at the first report of progress, when early rows may be there to
        // measure, and once more at the end of check(); fitting them at each batch would cost time
        // and make them jump.
        if (!m_shownFirst) {
            m_shownFirst = true;
            m_preview.m_view->resizeColumnsToContents();
        }
        // Events are handled before the flag is read, so a click on Cancel delivered here stops
        // the import with this very call. User input can therefore re-enter the dialog during a
        // check, which is why check() locks its controls.
        QCoreApplication::processEvents();
        return !m_preview.m_cancelled;
    }

private:
    ImportPreview &m_preview;
    int m_columns = 0;
    int m_rows = 0;
    int m_refusedShown = 0;
    bool m_shownFirst = false;
};

ImportPreview::ImportPreview(exchange::ImportKind kind, QString path, store::Session &session, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_path(std::move(path)), m_session(session)
{
    setObjectName(QStringLiteral("importPreview"));
    // Uses the member, since the parameter `path` has been moved from.
    setWindowTitle(kindTitle(kind) + QStringLiteral(" — ") + QFileInfo(m_path).fileName());
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);

    m_file = new QLabel(QFileInfo(m_path).fileName(), this);
    m_file->setObjectName(QStringLiteral("fileLabel"));
    layout->addWidget(m_file);

    m_model = new QStandardItemModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("previewRows"));
    m_view->setAccessibleName(tr("Rows of the file"));
    ui::showSorted(m_view, m_model);
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_view, 1);
    layout->addWidget(ui::rowCountLine(m_model, this));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("checkProgress"));
    m_progress->setAccessibleName(tr("Checking the file"));
    m_progress->setRange(0, 1000);
    layout->addWidget(m_progress);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("counts"));
    m_counts->setWordWrap(true);
    m_counts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_counts);

    auto *choices = new QHBoxLayout;
    auto *encodingLabel = new QLabel(tr("&Encoding:"), this);
    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("encoding"));
    // Each item carries its Encoding value as data, which options() casts back, so the order of
    // the items is free to change.
    m_encoding->addItem(tr("Automatic (UTF-8 or Big5)"), int(exchange::Encoding::Auto));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(exchange::Encoding::Utf8));
    m_encoding->addItem(QStringLiteral("Big5"), int(exchange::Encoding::Big5));
    encodingLabel->setBuddy(m_encoding);
    m_update = new QCheckBox(tr("&Update rows already stored"), this);
    m_update->setObjectName(QStringLiteral("update"));
    choices->addWidget(encodingLabel);
    choices->addWidget(m_encoding);
    choices->addSpacing(24);
    choices->addWidget(m_update);
    choices->addStretch(1);
    layout->addLayout(choices);

    auto *buttons = new QDialogButtonBox(this);
    m_import = buttons->addButton(tr("&Import"), QDialogButtonBox::AcceptRole);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_import->setEnabled(false);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ImportPreview::reject);
    layout->addWidget(buttons);

    // Connected after the box is filled: adding the first item moves the current index from -1 to
    // 0, which would otherwise start a check in the constructor.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, &ImportPreview::recheck);
    connect(m_update, &QCheckBox::toggled, this, &ImportPreview::recheck);
}

ImportPreview::~ImportPreview() = default;

// Leaves dryRun at its default; check() sets it on its own copy, so a caller does not receive the
// dry-run setting.
exchange::ImportOptions ImportPreview::options() const
{
    exchange::ImportOptions options;
    options.encoding = exchange::Encoding(m_encoding->currentData().toInt());
    options.update = m_update->isChecked();
    return options;
}

QString ImportPreview::countsText() const
{
    return m_counts->text();
}

void ImportPreview::reject()
{
    // Cancel while checking ends the check first; the window closes after it.
    m_cancelled = true;
    QDialog::reject();
}

void ImportPreview::recheck()
{
    // A check handles events while it runs, so a signal may arrive in the middle of one; a second
    // run would clear the table the first is filling.
    if (!m_checking)
        check();
}

void ImportPreview::showFailure(const QString &text)
{
    // Import needs no disabling here, as check() turned it off before the run began.
    m_counts->setText(text + tr("\nNothing can be imported from this file."));
}

void ImportPreview::check()
{
    m_checking = true;
    m_done = false;
    m_cancelled = false;
    // Off before anything can throw, so a failed or cancelled check cannot leave it enabled from
    // an earlier run.
    m_import->setEnabled(false);
    m_model->clear();
    m_counts->setText(tr("Checking…"));
    m_progress->setValue(0);
    // Locked during the run, because the events handled in progress() would let the user change
    // options that were already copied.
    m_encoding->setEnabled(false);
    m_update->setEnabled(false);
    // A new Listener for each run starts its row and refusal counts at zero.
    Listener listener(*this);
    exchange::ImportOptions dryRun = options();
    dryRun.dryRun = true;
    try {
        exchange::ExchangeStore store(m_session.database());
        m_summary = exchange::importFile(store, m_kind, m_path, dryRun, listener);
        // A cancelled run has seen part of the file, so its counts are shown but do not allow an
        // import.
        m_done = !m_summary.cancelled;
        QString counts = tr("%1 rows: %2 to add, %3 to update, %4 refused.")
                             .arg(m_summary.rows)
                             .arg(m_summary.added)
                             .arg(m_summary.updated)
                             .arg(m_summary.refused);
        if (m_kind == exchange::ImportKind::Registrations)
            counts += tr(" %1 selected courses.").arg(m_summary.selections);
        if (m_summary.refused)
            counts += tr("\nA file with refused rows stores nothing: correct the rows marked "
                                     "and import again.");
        m_counts->setText(counts);
        // With 7 rows, 6 to add and 1 refused, the button stays off; with 7 to add and none
        // refused, it comes on if the check ran to its end.
        m_import->setEnabled(m_done && m_summary.refused == 0);
    } catch (const exchange::ExchangeError &error) {
        showFailure(error.describe(QFileInfo(m_path).fileName()));
    } catch (const store::StoreError &error) {
        showFailure(error.description());
    }
    // From here on the steps run after success, cancellation and the two caught errors alike, so
    // the controls are unlocked again.
    m_progress->setValue(1000);
    m_encoding->setEnabled(true);
    m_update->setEnabled(true);
    m_view->resizeColumnsToContents();
    m_checking = false;
    // Makes Enter start the import once the check has passed.
    if (m_import->isEnabled())
        m_import->setDefault(true);
}

} // namespace app
