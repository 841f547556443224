#include "historywindow.h"

#include "dialogs.h"
#include "errortrap.h"
#include "refusals.h"
#include "schema.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace app {

namespace {

const char *const kHeadings[] = {QT_TRANSLATE_NOOP("app::HistoryWindow", "When"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Who"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Change"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Table"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Key"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Action"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "Old values"),
                                 QT_TRANSLATE_NOOP("app::HistoryWindow", "New values")};

QStringList headings()
{
    QStringList shown;
    for (const char *heading : kHeadings)
        shown << HistoryWindow::tr(heading);
    return shown;
}

// The history keeps UTC; the clerk reads local time.
QString localTime(const QString &utc)
{
    const QDateTime when = QDateTime::fromString(utc, Qt::ISODateWithMs);
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : utc;
}

QList<QStandardItem *> rowOf(const store::Change &change)
{
    QList<QStandardItem *> row;
    for (const QString &text : {localTime(change.when), change.who, QString::number(change.group), change.table,
                                change.key, change.action, change.oldValues, change.newValues})
        row << new QStandardItem(text);
    return row;
}

} // namespace

HistoryWindow::HistoryWindow(store::Database &db, store::Access access, QWidget *parent)
    : QDialog(parent), m_db(db), m_access(access)
{
    setObjectName(QStringLiteral("historyWindow"));
    setWindowTitle(tr("History"));
    setWindowModality(Qt::ApplicationModal);
    if (store::mayWrite(access) && !store::mayActForOthers(access))
        ui::trap([this] { m_login = store::loginOf(m_db); }, this);
    buildWindow();
    resize(900, 500);
    refresh();
}

void HistoryWindow::buildWindow()
{
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->addItem(tr("All tables"), QString());
    for (const QString &table : store::requiredTables())
        m_table->addItem(table, table);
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
    show->setAutoDefault(false);

    auto *filters = new QHBoxLayout;
    filters->addWidget(tableLabel);
    filters->addWidget(m_table);
    filters->addWidget(keyLabel);
    filters->addWidget(m_key, 1);
    filters->addWidget(show);

    m_model = new QStandardItemModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("historyView"));
    m_view->setAccessibleName(tr("Changes, newest first"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("historyNote"));

    m_undo = new QPushButton(tr("&Undo"), this);
    m_undo->setObjectName(QStringLiteral("undoChange"));
    m_undo->setAutoDefault(false);
    auto *close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("closeHistory"));
    close->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_note, 1);
    buttons->addWidget(m_undo);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);

    connect(show, &QPushButton::clicked, this, &HistoryWindow::refresh);
    connect(m_key, &QLineEdit::returnPressed, this, &HistoryWindow::refresh);
    connect(m_table, &QComboBox::activated, this, &HistoryWindow::refresh);
    connect(m_undo, &QPushButton::clicked, this, &HistoryWindow::undoSelected);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryWindow::offerUndo);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void HistoryWindow::refresh()
{
    ui::trap(
        [this] {
            store::ChangeFilter filter;
            filter.table = m_table->currentData().toString();
            filter.key = m_key->text().trimmed();
            filter.limit = kMaxShown;
            m_changes = store::readChanges(m_db, filter);
            m_model->clear();
            m_model->setHorizontalHeaderLabels(headings());
            for (const store::Change &change : m_changes)
                m_model->appendRow(rowOf(change));
            m_view->resizeColumnsToContents();
            if (!m_changes.isEmpty())
                m_view->selectRow(0);
            m_note->setText(m_changes.size() >= kMaxShown
                                ? tr("The newest %1 changes.").arg(kMaxShown)
                                : tr("%n change(s).", nullptr, int(m_changes.size())));
            offerUndo();
        },
        this);
}

const store::Change *HistoryWindow::selectedChange() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_changes.size())
        return nullptr;
    return &m_changes.at(rows.first().row());
}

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
    m_undo->setEnabled(!m_changes.isEmpty() && refusal.isEmpty());
    m_undo->setToolTip(refusal);
    m_undo->setStatusTip(refusal);
    m_undo->setAccessibleDescription(refusal);
}

void HistoryWindow::undoSelected()
{
    const store::Change *change = selectedChange();
    if (!change)
        return;
    const qint64 group = change->group;
    const QString question = tr("Undo change %1 (%2 of %3 %4 and every row saved with it)?")
                                 .arg(group)
                                 .arg(change->action, change->table, change->key);
    if (!ui::Dialogs::instance().askYesNo(question, tr("Undo")))
        return;
    if (ui::trap([this, group] { store::undoChange(m_db, group); }, this))
        ui::Dialogs::instance().messageOver(this, tr("Change %1 was undone.").arg(group),
                                            ui::Dialogs::Icon::Information, tr("Undo"));
    refresh();
}

} // namespace app
