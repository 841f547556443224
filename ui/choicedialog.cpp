#include "choicedialog.h"

#include "sortedlist.h"
#include "units.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// A row that sorts by its cells' numbers and dates, and remembers its place in the
// choice, which the caller's rows are numbered by.
class ChoiceItem : public QTreeWidgetItem {
public:
    ChoiceItem(const QStringList &cells, int place) : QTreeWidgetItem(cells) { setData(0, Qt::UserRole, place); }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return sortsBefore(text(column), other.text(column));
    }
};

} // namespace

ChoiceDialog::ChoiceDialog(const Choice &choice, QWidget *parent)
    : QDialog(parent), m_note(new QLabel(choice.note, this)), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ChoiceDialog"));
    setWindowTitle(choice.title);

    m_note->setObjectName(QStringLiteral("choiceNote"));
    m_note->setWordWrap(true);
    m_note->setBuddy(m_list);

    m_list->setObjectName(QStringLiteral("choiceList"));
    m_list->setAccessibleName(choice.listName);
    m_list->setAccessibleDescription(choice.note);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // The editors' face, so Chinese names read as they do there.
    m_list->setFont(gui::chineseFont(11));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels(choice.headings);
    QList<QTreeWidgetItem *> items;
    items.reserve(choice.rows.size());
    for (const QStringList &row : choice.rows)
        items << new ChoiceItem(row, int(items.size()));
    m_list->addTopLevelItems(items);
    // Sorted only when a heading is clicked: the rows come in the caller's order.
    m_list->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_list->setSortingEnabled(true);
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first());
    // Enter on the list reaches the dialog, whose default button is OK.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addWidget(m_list);
    layout->addWidget(rowCountLine(m_list->model(), this));
    layout->addWidget(buttons);
    m_list->setFocus();
    resize(480, 360);
}

int ChoiceDialog::chosenRow() const
{
    const QTreeWidgetItem *current = m_list->currentItem();
    return current ? current->data(0, Qt::UserRole).toInt() : -1;
}

} // namespace ui
