/*
 * Lists saved changes in a sortable, searchable table, and undoes or exports them. refresh() reads
 * the changes into m_changes, and showChanges() makes one model row for each in the same order. A
 * proxy between model and view sorts and filters, so a row in the view has to be mapped back to
 * the model before it can index m_changes. The table and key filters take part in reading the
 * database, while the search box merely hides rows already read. Each change of selection, search
 * or contents ends in offerUndo(), which sets the Undo button by the login's rights.
 */
#include "historywindow.h"

#include "changetext.h"
#include "databaselocation.h"
#include "database.h"
#include "datadialogs.h"
#include "dialogs.h"
#include "errortrap.h"
#include "exchangeerror.h"
#include "exporter.h"
#include "refusals.h"
#include "schema.h"
#include "sortedlist.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace app {

namespace {

// In the order in which rowOf() fills the columns; a column added to one has to be added to the
// other. showChanges() translates them with the class's tr(), hence the class name as context.
const char *const kHeadings[] = {
    QT_TRANSLATE_NOOP("app::HistoryWindow", "When"),   QT_TRANSLATE_NOOP("app::HistoryWindow", "Who"),
    QT_TRANSLATE_NOOP("app::HistoryWindow", "Change"), QT_TRANSLATE_NOOP("app::HistoryWindow", "Window"),
    QT_TRANSLATE_NOOP("app::HistoryWindow", "Key"),    QT_TRANSLATE_NOOP("app::HistoryWindow", "Action"),
    QT_TRANSLATE_NOOP("app::HistoryWindow", "What changed")};

// Where a row keeps the numbers its change names, for the search box.
constexpr int kNumbersRole = Qt::UserRole + 1;

// The history keeps UTC; the clerk reads local time.
QString localTime(const QString &utc)
{
    // Text that does not parse is shown as stored. The conversion relies on a zone mark in the
    // text, since Qt takes an ISO time without one as local: 06:00:00Z reads 14:00:00 in a zone
    // eight hours ahead.
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODateWithMs);
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : utc;
}

QList<QStandardItem *> rowOf(const store::Change &change)
{
    QList<QStandardItem *> row;
    for (const QString &text : {localTime(change.when), change.who, QString::number(change.group),
                                windowOfTable(change.table), change.key, change.action, describeChange(change)})
        row << new QStandardItem(text);
    // The numbers are kept on the first column's item, one to a line, because the proxy filters on
    // column 0 with this role and matches at the start of each line.
    row.first()->setData(numbersOf(change).join(QLatin1Char('\n')), kNumbersRole);
    return row;
}

// The changes as the history holds them, for a CSV file.
class ChangeRows : public exchange::RowSource {
public:
    // Owns its list, so the rows stay the same whatever happens to the window's m_changes during
    // the export.
    explicit ChangeRows(QList<store::Change> changes) : m_changes(std::move(changes)) {}
    QString name() const override { return QStringLiteral("change_log"); }
    QStringList columns() const override { return store::changeColumns(); }
    qint64 expectedRows() const override { return m_changes.size(); }
    bool next(QList<QByteArray> &row) override
    {
        // False marks the end and leaves `row` untouched; an empty list ends at the first call.
        if (m_next >= m_changes.size())
            return false;
        const store::Change &change = m_changes.at(m_next++);
        row.clear();
        // The order has to match store::changeColumns(), which supplies the headings. Values go
        // out as stored, so the time is not converted as it is in the table. A null text becomes a
        // null QByteArray.
        for (const QString &text : {QString::number(change.id), QString::number(change.group), change.when,
                                    change.who, change.table, change.key, QString::number(change.rowId),
                                    change.action, change.oldValues, change.newValues})
            row << (text.isNull() ? QByteArray() : text.toUtf8());
        return true;
    }

private:
    QList<store::Change> m_changes;
    qsizetype m_next = 0;
};

} // namespace

HistoryWindow::HistoryWindow(store::Database &db, store::Access access, QWidget *parent)
    : QDialog(parent), m_db(db), m_access(access)
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("History"));
    setWindowModality(Qt::ApplicationModal);
    // The login's name matters just to someone who may write but not act for others; undoRefusal()
    // decides the other cases without it. If loginOf() throws, m_login stays empty, and changes
    // that carry a name are then refused.
    if (store::mayWrite(access) && !store::mayActForOthers(access))
        ui::trap([this] { m_login = store::loginOf(m_db); }, this);
    // Has to come before refresh(), which reads the filter boxes and fills the model made here.
    buildWindow();
    resize(900, 500);
    refresh();
}

void HistoryWindow::buildWindow()
{
    // Called first because Qt's default Tab order follows the creation of the widgets: filters,
    // then the table, then the buttons. It also creates m_search, which is connected below.
    QLayout *filters = buildFilters();

    m_model = new QStandardItemModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("historyView"));
    m_view->setAccessibleName(tr("Changes, newest first"));
    m_shown = ui::showSorted(m_view, m_model);
    m_shown->setFilterKeyColumn(0);
    m_shown->setFilterRole(kNumbersRole);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control and does not step through the cells.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_view, 1);
    layout->addWidget(ui::rowCountLine(m_shown, this));
    layout->addLayout(buildButtons());

    // With the numbers "S12" and "345" on two lines, MultilineOption lets ^ match at either, so
    // "34" finds the row and "45" does not. Escaping keeps typed signs literal, and an empty box
    // leaves a bare ^, which each row matches.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A number's beginning, so a course's number does not find registrations that end in it.
        m_shown->setFilterRegularExpression(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text.trimmed()),
                               QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption));
        // If the search hid the selected row, the first one still listed is chosen, so that Undo
        // has a target.
        if (!m_view->selectionModel()->hasSelection() && m_shown->rowCount() > 0)
            m_view->selectRow(0);
        // Called directly because the search can change the row count without a change of
        // selection, for example when rows return or none are left.
        offerUndo();
    });
    // The view gets its selection model along with its model, so this connection has to follow
    // showSorted().
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::offerUndo);
}

QLayout *HistoryWindow::buildFilters()
{
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("historyTable"));
    // Each item shows a window's caption and carries the table's name as data, which refresh()
    // uses. This one carries an empty name, meaning no restriction by table.
    m_table->addItem(tr("All tables"), QString());
    for (const QString &table : store::requiredTables())
        m_table->addItem(windowOfTable(table), table);
    auto *tableLabel = new QLabel(tr("&Table:"), this);
    tableLabel->setBuddy(m_table);
    m_table->setAccessibleName(tr("Table"));

    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("historyKey"));
    m_key->setAccessibleName(tr("Key"));
    m_key->setPlaceholderText(tr("student, course or registration number"));
    auto *keyLabel = new QLabel(tr("&Key:"), this);
    keyLabel->setBuddy(m_key);

    auto *show = new QPushButton(tr("&Show"), this);
    show->setObjectName(QStringLiteral("showHistory"));
    // Push buttons in a QDialog are autoDefault unless told otherwise, and Enter in the key box
    // would then press one as well as run the filter. The other buttons switch it off for the same
    // reason.
    show->setAutoDefault(false);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("historySearch"));
    m_search->setAccessibleName(tr("Student or course number"));
    m_search->setPlaceholderText(tr("student or course number"));
    m_search->setClearButtonEnabled(true);
    auto *searchLabel = new QLabel(tr("&Find:"), this);
    searchLabel->setBuddy(m_search);

    auto *filters = new QHBoxLayout;
    filters->addWidget(tableLabel);
    filters->addWidget(m_table);
    filters->addWidget(keyLabel);
    filters->addWidget(m_key, 1);
    filters->addWidget(show);
    filters->addSpacing(12);
    filters->addWidget(searchLabel);
    filters->addWidget(m_search, 1);

    connect(show, &QPushButton::clicked, this, &HistoryWindow::refresh);
    connect(m_key, &QLineEdit::returnPressed, this, &HistoryWindow::refresh);
    // The activated signal comes from the user's choice and not from setting the index in code, so
    // filling the box does not read the database.
    connect(m_table, &QComboBox::activated, this, &HistoryWindow::refresh);
    return filters;
}

QLayout *HistoryWindow::buildButtons()
{
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("historyNote"));

    m_undo = new QPushButton(tr("&Undo"), this);
    m_undo->setObjectName(QStringLiteral("undoChange"));
    m_undo->setAutoDefault(false);
    auto *exportButton = new QPushButton(tr("E&xport…"), this);
    exportButton->setObjectName(QStringLiteral("exportHistory"));
    exportButton->setAutoDefault(false);
    auto *close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("closeHistory"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(m_undo);
    buttons->addWidget(exportButton);
    buttons->addWidget(close);

    connect(m_undo, &QPushButton::clicked, this, &HistoryWindow::undoSelected);
    connect(exportButton, &QPushButton::clicked, this, &HistoryWindow::exportListed);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    return buttons;
}

void HistoryWindow::refresh()
{
    ui::trap(
        [this] {
            store::ChangeFilter filter;
            filter.table = m_table->currentData().toString();
            filter.key = m_key->text().trimmed();
            filter.limit = kMaxShown;
            // m_changes is replaced before the table is rebuilt, because selecting a row in
            // showChanges() already leads to offerUndo(), which indexes it. If reading throws, the
            // old changes and the old table stay together.
            m_changes = store::readChanges(m_db, filter);
            showChanges();
            // Reaching the limit is taken to mean there may be older changes: 999 read gives a
            // plain count, 1000 gives "The newest 1000 changes."
            m_note->setText(m_changes.size() >= kMaxShown
                                ? tr("The newest %1 changes.").arg(kMaxShown)
                                : tr("%n change(s).", nullptr, int(m_changes.size())));
            offerUndo();
        },
        this);
}

void HistoryWindow::showChanges()
{
    // Clearing drops the headings along with the rows, so they are set again in the language now
    // in use.
    m_model->clear();
    QStringList headings;
    for (const char *heading : kHeadings)
        headings << tr(heading);
    m_model->setHorizontalHeaderLabels(headings);
    for (const store::Change &change : m_changes)
        m_model->appendRow(rowOf(change));
    m_view->resizeColumnsToContents();
    // Row 0 of the proxy, so it is the first row under the present search and sorting, not
    // necessarily the newest change.
    if (m_shown->rowCount() > 0)
        m_view->selectRow(0);
}

// The model's rows are the changes read, in their order.
const store::Change *HistoryWindow::selectedChange() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    // Sorting and searching move rows: row 0 in the view may be row 5 of the model, and it is the
    // model's number that indexes m_changes. The pointer returned is good until the next refresh()
    // replaces the list.
    const int row = m_shown->mapToSource(rows.first()).row();
    return row >= 0 && row < m_changes.size() ? &m_changes.at(row) : nullptr;
}

QList<store::Change> HistoryWindow::listedChanges() const
{
    QList<store::Change> listed;
    // Walks the proxy, so the result leaves out rows hidden by the search and follows the order on
    // screen.
    for (int row = 0; row < m_shown->rowCount(); ++row)
        listed << m_changes.at(m_shown->mapToSource(m_shown->index(row, 0)).row());
    return listed;
}

// An empty result means the undo is allowed. The right to write is tested first, so a reader gets
// that reason even for a change under its own name.
QString HistoryWindow::undoRefusal(const store::Change &change) const
{
    if (!store::mayWrite(m_access))
        return ui::readOnlyReason(m_access);
    if (store::mayActForOthers(m_access) || change.who == m_login)
        return QString();
    return QApplication::translate("app", "This change was saved by %1: only the owner of the tables or a head of "
                                          "the office may undo another login's change.")
        .arg(change.who);
}

void HistoryWindow::offerUndo()
{
    const store::Change *change = selectedChange();
    const QString refusal = change ? undoRefusal(*change) : QString();
    // An empty list disables the button without a reason. With rows listed but none selected it
    // stays enabled, and undoSelected() then returns without asking.
    m_undo->setEnabled(m_shown->rowCount() > 0 && refusal.isEmpty());
    m_undo->setToolTip(refusal);
    m_undo->setStatusTip(refusal);
    m_undo->setAccessibleDescription(refusal);
}

void HistoryWindow::undoSelected()
{
    const store::Change *change = selectedChange();
    if (!change)
        return;
    // The number is copied out because `change` points into m_changes, while the steps below need
    // just the group. The undo covers the whole group, not the selected row alone.
    const qint64 group = change->group;
    const QString question = tr("Undo change %1 (%2 of %3 %4 and every row saved with it)?")
                                 .arg(group)
                                 .arg(change->action, change->table, change->key);
    if (!ui::Dialogs::instance().askYesNo(question, tr("Undo")))
        return;
    // The confirmation depends on trap() returning true.
    if (ui::trap([this, group] { store::undoChange(m_db, group); }, this))
        ui::Dialogs::instance().messageOver(this, tr("Change %1 was undone.").arg(group),
                                            ui::Dialogs::Icon::Information, tr("Undo"));
    // Runs after a failed undo too, so the list shows what the database holds now.
    refresh();
}

void HistoryWindow::exportListed()
{
    const QString path = DataDialogs::instance().historyFileName(fileDialogFolder(m_db.path()));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    const QString file = QFileInfo(path).fileName();
    const QList<store::Change> listed = listedChanges();
    ChangeRows rows(listed);
    ui::Dialogs &dialogs = ui::Dialogs::instance();
    // Caught here and not left to trap(), because the error's text is composed with the file's
    // name. The return keeps the success message from following it.
    try {
        exchange::writeCsv(path, rows);
    } catch (const exchange::ExchangeError &error) {
        dialogs.messageOver(this, error.describe(file), ui::Dialogs::Icon::Exclamation, tr("Export"));
        return;
    }
    dialogs.messageOver(this, tr("Wrote %n change(s) to %1.", nullptr, int(listed.size())).arg(file),
                        ui::Dialogs::Icon::Information, tr("Export"));
}

} // namespace app
