// The detail grid: the selected courses of the registration shown, the in-cell box
// Text2 over the course column, and the row range of the last drag.
#include "form4.h"

#include "flexgrid.h"
#include "gridediting.h"
#include "recordset.h"
#include "session.h"

#include <QLineEdit>
#include <QListWidget>

namespace selection {

void Form4::Setgrid()
{
    m_grid->Setgrid();
}

void Form4::Setgrid_Head()
{
    m_grid->Setgrid_Head();
}

void Form4::Clear_Grid()
{
    m_grid->clearCellData();
}

void Form4::DisplayData_rs2()
{
    const QString shown = rs1->Fields(QStringLiteral("register_no")).toString();
    rs2 = session().database().OpenRecordset(store::statements::selectionsOf(shown));
    if (m_grid->fill(*rs2) > 0)
        MSFlexGrid1->setTopRow(1);
}

void Form4::NextPosition(int row, int col)
{
    m_grid->NextPosition(row, col);
}

void Form4::gridClick()
{
    if (MSFlexGrid1->Col() == 0 && mode().editing())
        NextPosition(MSFlexGrid1->Row(), MSFlexGrid1->Col());
}

void Form4::gridScroll()
{
    Text2->hide();
    List1->hide();
}

void Form4::text2Change(const QString &text)
{
    const int row = MSFlexGrid1->Row();
    m_grid->setCellData(row, MSFlexGrid1->Col(), text);
    if (ModifyRecord())
        m_grid->setRowChanged(row, 1);
}

} // namespace selection
