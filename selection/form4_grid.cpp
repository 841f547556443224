// The detail grid: the selected courses of the registration shown, the in-cell box
// Text2 over the course column, and the row range of the last drag.
#include "form4.h"

#include "errortrap.h"
#include "flexgrid.h"
#include "gridediting.h"
#include "module1.h"
#include "recordsets.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int kColWidths[3] = {1300, 3800, 2100};
const char *const kHeadings[3] = {"  Subject_no  ", "                   Subject_name ", "          Credit"};
const char *const kDetailColumns[3] = {"sub_no", "sub_name", "credit"};

} // namespace

void Form4::Setgrid()
{
    MSFlexGrid1->setScrollBars(2);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(3);
    m_grid->setDataRows(0, kRowHeight);
    for (int c = 0; c < 3; ++c)
        MSFlexGrid1->setColWidth(c, kColWidths[c]);
}

void Form4::Setgrid_Head()
{
    MSFlexGrid1->setRow(0);
    for (int c = 0; c < 3; ++c) {
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setText(QString::fromLatin1(kHeadings[c]));
    }
}

void Form4::Clear_Grid()
{
    m_grid->clearCellData();
}

void Form4::emptyGrid()
{
    MSFlexGrid1->Clear();
    Setgrid_Head();
}

void Form4::DisplayData_rs2()
{
    const QString shown = selection::opened(Module1::rs1).Fields(QStringLiteral("register_no")).toString();
    Module1::rs2 = Module1::database().OpenRecordset(store::statements::selectionsOf(shown));
    store::Recordset &rs2 = *Module1::rs2;
    // Every selected course gets its row, with blank rows after them to pick into.
    m_grid->setDataRows(rs2.RecordCount(), kRowHeight);
    Clear_Grid();
    emptyGrid();
    if (rs2.RecordCount() == 0)
        return;
    int k = 0;
    while (!rs2.EOF_()) {
        ++k;
        MSFlexGrid1->setRow(k);
        for (int c = 0; c < 3; ++c) {
            const QVariant value = rs2.Fields(QString::fromLatin1(kDetailColumns[c]));
            MSFlexGrid1->setCol(c);
            MSFlexGrid1->setText(value.toString());
            m_grid->setCellData(k, c, value);
        }
        rs2.MoveNext();
    }
    MSFlexGrid1->setTopRow(1);
}

void Form4::NextPosition(int row, int col)
{
    m_grid->NextPosition(row, col);
}

void Form4::gridClick()
{
    if (MSFlexGrid1->Col() != 0 || !editing())
        return;
    ui::trap([this] { NextPosition(MSFlexGrid1->Row(), MSFlexGrid1->Col()); });
}

void Form4::gridScroll()
{
    Text2->hide();
    List1->hide();
}

void Form4::text2Change(const QString &text)
{
    ui::trap([this, &text] {
        const int row = MSFlexGrid1->Row();
        m_grid->setCellData(row, MSFlexGrid1->Col(), text);
        if (ModifyRecord != 0)
            m_grid->setRowChanged(row, 1);
    });
}

void Form4::WriteRecord_rs2(int row)
{
    store::Recordset &rs2 = selection::opened(Module1::rs2);
    rs2.SetField(QStringLiteral("register_no"), registerNo());
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(0);
    const QString subNo = MSFlexGrid1->Text();
    rs2.SetField(QStringLiteral("sub_no"), subNo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(subNo));
}
