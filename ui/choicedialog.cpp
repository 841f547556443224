#include "choicedialog.h"

#include "units.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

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
        items << new QTreeWidgetItem(row);
    m_list->addTopLevelItems(items);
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
    layout->addWidget(buttons);
    m_list->setFocus();
    resize(480, 360);
}

int ChoiceDialog::chosenRow() const
{
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

} // namespace ui
