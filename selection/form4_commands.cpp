// Find, the four moves, Add, Modify and Cancel.
#include "form4.h"

#include "dialogs.h"
#include "errortrap.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "module1.h"
#include "recordmoves.h"
#include "recordsets.h"

#include <QLineEdit>
#include <QListWidget>

void Form4::showCurrent()
{
    DisplayData_rs1();
    DisplayData_rs2();
}

void Form4::findClick()
{
    ui::trap([this] {
        const QString answer = ui::Dialogs::instance().input(
            QStringLiteral("Please input register_no(12 code))"), QStringLiteral("Register_no Search"),
            QStringLiteral("200103010001"));
        if (answer.isEmpty())
            return;
        store::Recordset &rs1 = selection::opened(Module1::rs1);
        rs1.FindFirst(QStringLiteral("register_no"), answer);
        if (rs1.NoMatch()) {
            ui::Dialogs::instance().message(QStringLiteral("no data of the register_no,now"),
                                            ui::Dialogs::Icon::Exclamation);
            return;
        }
        showCurrent();
    });
}

void Form4::moveClick(int index)
{
    ui::trap([this, index] {
        if (ui::moveRecord(selection::opened(Module1::rs1), index, QStringLiteral("This is the firsr data"),
                           QStringLiteral("This is the last data")))
            showCurrent();
    });
}

void Form4::addClick()
{
    ui::trap([this] {
        ClearHead();
        emptyGrid();
        Clear_Grid();
        ui::queueFocus(Text1[0]);
        AddRecord = true;
        SaveCancel();
    });
}

void Form4::modifyClick()
{
    ui::trap([this] {
        ui::queueFocus(Text1[0]);
        m_grid->clearRowChanged(1, m_grid->lastRow());
        ModifyRecord = -1;
        SaveCancel();
    });
}

void Form4::cancelClick()
{
    ui::trap([this] {
        if (!selection::opened(Module1::rs1).IsEmpty()) {
            showCurrent();
        } else {
            ClearHead();
            emptyGrid();
        }
        AddRecord = false;
        ModifyRecord = 0;
        List1->hide();
        Text2->hide();
        Initial_Button();
    });
}
