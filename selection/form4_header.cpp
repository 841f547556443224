// The registration header: its five boxes, the student look-up and the header's
// writing and re-finding around a save.
#include "form4.h"

#include "dialogs.h"
#include "findprompt.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordset.h"
#include "session.h"
#include "storedtext.h"
#include "studentsearch.h"

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QLocale>

namespace selection {

namespace {

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

QString Form4::registerNo() const
{
    return withoutTrailingBlanks(Text1[0]->text());
}

void Form4::ClearHead()
{
    for (QLineEdit *box : Text1)
        ui::showStored(box, QString());
}

void Form4::DisplayData_rs1()
{
    static const char *const columns[5] = {"register_no", "student_no", "cname", "class", "register_date"};
    const store::Recordset &rs1 = *this->rs1;
    for (int i = 0; i < 5; ++i)
        ui::showStored(Text1[i], rs1.Fields(QString::fromLatin1(columns[i])).toString());
}

void Form4::LookupRecord()
{
    store::Recordset &rs1 = *this->rs1;
    rs1.Requery();
    // The criterion passes through pickedLine, which drops a pick still pending.
    pickedLine = registerNo();
    rs1.FindFirst(QStringLiteral("register_no"), pickedLine);
    pickedLine.clear();
}

void Form4::headerEntered(int index, bool editing)
{
    Text2->hide();
    if (editing && index == 4 && AddRecord())
        Text1[4]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void Form4::headerEnter(int index)
{
    if (index == 4) {
        // Row 1, unless this edit has placed a course there already: then the next pick
        // would replace it, so the box goes to a row not picked into.
        const int row = m_grid->wasTyped(1) ? m_grid->untypedBlankRow(1) : 1;
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(0);
        NextPosition(row, 0);
        return;
    }
    if (index == 1 && !lookupStudent())
        return;
    ui::queueFocus(Text1[index + 1]);
}

// A number no student has is sought in the numbers and names: the student chosen (or
// the only match) puts their own number into the box. A cancelled choice leaves the
// box as typed, for the user to go on typing.
bool Form4::lookupStudent()
{
    store::Recordset &students = *rsStudent;
    const QString typed = Text1[1]->text();
    const ui::FindOutcome outcome =
        ui::findOrSearch(students, QStringLiteral("student_no"), typed, students::studentSearch(session()));
    if (outcome == ui::FindOutcome::Cancelled)
        return false;
    if (outcome == ui::FindOutcome::NotFound) {
        ui::Dialogs::instance().beep();
        ui::Dialogs::instance().message(QCoreApplication::translate("designed", "No student_no data,please input again"),
                                        ui::Dialogs::Icon::Exclamation);
        Text1[1]->clear();
        return false;
    }
    const QString found = students.Fields(QStringLiteral("student_no")).toString();
    if (found != typed)
        ui::putChosen(Text1[1], found);
    ui::showStored(Text1[2], students.Fields(QStringLiteral("cname")).toString());
    ui::showStored(Text1[3], students.Fields(QStringLiteral("class")).toString());
    return true;
}

} // namespace selection
