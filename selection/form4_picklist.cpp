// The course pick list: filled once per load, shown when the box lands on a course
// cell during an edit, and a double-clicked line copied into the box's row.
#include "form4.h"

#include "courseline.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordset.h"
#include "storeerror.h"

#include <QLineEdit>
#include <QListWidget>

namespace selection {

void Form4::DisplayList1()
{
    List1->clear();
    store::Recordset &courses = *rsCourse;
    courses.MoveFirst();
    QStringList lines;
    while (!courses.EOF_()) {
        lines << selection::courseLine(courses.Fields(QStringLiteral("sub_no")), courses.Fields(QStringLiteral("sub_name")),
                                       courses.Fields(QStringLiteral("credit")));
        courses.MoveNext();
    }
    List1->addItems(lines);
    if (List1->count() > 0)
        List1->setCurrentRow(0);
}

void Form4::text2GotFocus()
{
    if (MSFlexGrid1->Col() != 0 || !mode().editing())
        return;
    if (pickedLine.isEmpty()) {
        List1->show();
        ui::queueFocus(List1);
        return;
    }
    applyPick();
}

void Form4::applyPick()
{
    const selection::CourseParts parts = selection::splitCourseLine(pickedLine);
    List1->hide();
    Text2->setText(parts.subNo);
    const int row = MSFlexGrid1->Row();
    MSFlexGrid1->setText(Text2->text());
    MSFlexGrid1->setCol(1);
    MSFlexGrid1->setText(parts.subName);
    MSFlexGrid1->setCol(2);
    MSFlexGrid1->setText(parts.credit);
    pickedLine.clear();
    m_grid->markTyped(row);
    Text2->hide();
    // A pick into the last row adds a blank row below it, so the grid never fills up.
    if (row == m_grid->lastRow())
        m_grid->setDataRows(row);
}

void Form4::list1DblClick()
{
    const QListWidgetItem *item = List1->currentItem();
    pickedLine = item ? item->text() : QString();
    if (!Text2->isVisible())
        throw store::StoreError(tr("The editing box is hidden: click a Subject_no cell to place the course."));
    ui::queueFocus(Text2);
}

} // namespace selection
