// Find, the four moves, Add, Modify and Cancel.
#include "form4.h"

#include "findprompt.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordmoves.h"
#include "recordset.h"
#include "registrationsearch.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

namespace selection {

// Both calls read the current record of rs1, so it must stand on a row; the courses are queried by
// that record's register_no, not by the box text.
void Form4::showCurrent()
{
    DisplayData_rs1();
    DisplayData_rs2();
}

void Form4::findClick()
{
    if (ui::findRecord(*rs1,
                       {QCoreApplication::translate("designed", "Please input register_no(12 code))"), QCoreApplication::translate("designed", "Register_no Search"),
                        QStringLiteral("200103010001"), QStringLiteral("register_no"),
                        QCoreApplication::translate("designed", "no data of the register_no,now")},
                       registrationSearch(session())))
        showCurrent();
}

void Form4::moveClick(int index)
{
    if (ui::moveRecord(*rs1, index, QCoreApplication::translate("designed", "This is the firsr data"),
                       QCoreApplication::translate("designed", "This is the last data")))
        showCurrent();
}

void Form4::addClick()
{
    // rs1 is not moved here, so it keeps its place on the registration shown before, for
    // showStored to display again.
    ClearHead();
    m_grid->clearGrid();
    Clear_Grid();
    ui::queueFocus(Text1[0]);
    setMode(ui::Mode::Adding);
    SaveCancel();
}

void Form4::modifyClick()
{
    ui::queueFocus(Text1[0]);
    // Marks left from an earlier edit would make selectedCourses report untouched rows as changed,
    // and a save would rewrite them.
    m_grid->clearRowChanged(1, m_grid->lastRow());
    setMode(ui::Mode::Modifying);
    SaveCancel();
}

void Form4::cancelClick()
{
    cancelEdit([this] { showStored(); });
}

// The registration as stored, or none when there is none.
void Form4::showStored()
{
    List1->hide();
    Text2->hide();
    // Without a registration there is no register_no to query courses by, so header and grid are
    // emptied instead.
    if (hasRows()) {
        showCurrent();
    } else {
        ClearHead();
        m_grid->clearGrid();
    }
}

} // namespace selection
