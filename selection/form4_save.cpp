// Save and Delete: the two commands that write, each in one transaction.
#include "form4.h"

#include "credittotal.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordset.h"
#include "refusals.h"
#include "session.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>

namespace {

// Those of these course numbers that are in the catalogue, asked in one request.
QSet<QString> storedCourses(store::Database &db, const QStringList &subNos)
{
    QSet<QString> stored;
    if (subNos.isEmpty())
        return stored;
    const auto courses = db.OpenRecordset(store::statements::coursesNumbered(subNos));
    for (; !courses->EOF_(); courses->MoveNext())
        stored.insert(courses->Fields(QStringLiteral("sub_no")).toString());
    return stored;
}

QString shownRegisterNo(const store::Recordset &rs1)
{
    return !rs1.IsEmpty() ? rs1.Fields(QStringLiteral("register_no")).toString() : QString();
}

void warn(const QString &text)
{
    ui::Dialogs::instance().message(text, ui::Dialogs::Icon::Exclamation);
}

} // namespace

void Form4::saveClick()
{
    // The checks read the store too: a lock met there is this registration's refusal.
    // What follows the commit is not: the registration is saved by then.
    bool saved = false;
    writeRecord({QStringLiteral("registration"), {registerNo()}, QString()}, ui::Write::Save, [&] {
        const std::optional<QString> studentNo = checkHeader();
        if (!studentNo || !mode().editing() || !checkCourses() || !creditsAccepted())
            return;
        const QString shown = shownRegisterNo(*rs1);
        try {
            if (AddRecord())
                saveAdd(*studentNo);
            else
                saveModify(*studentNo);
        } catch (...) {
            reloadAfterRollback(shown);
            throw;
        }
        saved = true;
    }, [this] { showStored(); });
    if (saved)
        finishSave();
}

// The header numbers are filled in and the student exists: the stored number of that
// student. Otherwise a message, the focus in the box to correct, and the edit stays.
std::optional<QString> Form4::checkHeader()
{
    if (registerNo().isEmpty() || Text1[1]->text().isEmpty()) {
        warn(QStringLiteral(" Register and student number cann't be empty"));
        ui::queueFocus(registerNo().isEmpty() ? Text1[0] : Text1[1]);
        return std::nullopt;
    }
    const std::optional<QString> studentNo = storedStudentNo(Text1[1]->text());
    if (!studentNo) {
        ui::Dialogs::instance().beep();
        warn(QStringLiteral("No student_no data,please input again"));
        ui::queueFocus(Text1[1]);
    }
    return studentNo;
}

// The student a typed number stands for: the one with that number as typed (whom the
// Enter look-up showed), else the one with it in upper case. The registration is saved
// under that student's own number, so it never names another student or none.
std::optional<QString> Form4::storedStudentNo(const QString &typed)
{
    store::Recordset &students = *rsStudent;
    for (const QString &number : {typed, typed.toUpper()}) {
        students.FindFirst(QStringLiteral("student_no"), number);
        if (!students.NoMatch())
            return students.Fields(QStringLiteral("student_no")).toString();
    }
    return std::nullopt;
}

// Each course is picked once, and every course to be written is still in the
// catalogue (the pick list is read once per opening). The catalogue is asked once
// for all of them: a registration's save makes no request per course to check it.
bool Form4::checkCourses()
{
    const int storedRows = AddRecord() ? 0 : rs2->RecordCount();
    QStringList picked;
    QStringList written;
    for (int row = 1; row <= m_grid->lastRow(); ++row) {
        const QString subNo = m_grid->hasCourseText(row) ? MSFlexGrid1->TextMatrix(row, 0) : QString();
        if (subNo.isEmpty())
            continue;
        picked << subNo;
        if (AddRecord() || row > storedRows || m_grid->RowChanged(row) == 1)
            written << subNo;
    }
    const QSet<QString> inCatalogue = storedCourses(session().database(), written);
    // The first row at fault, from the top, is the one told.
    QSet<QString> seen;
    for (const QString &subNo : std::as_const(picked)) {
        if (seen.contains(subNo)) {
            warn(QCoreApplication::translate("Form4", "The course %1 is selected twice, please pick it only once")
                     .arg(subNo));
            return false;
        }
        seen.insert(subNo);
        if (written.contains(subNo) && !inCatalogue.contains(subNo)) {
            warn(QCoreApplication::translate("Form4", "The course %1 is no longer in the course list, "
                                                      "please pick another course")
                     .arg(subNo));
            return false;
        }
    }
    return true;
}

// A credit total outside the limits of the settings is saved only when the user says
// so; No returns to the edit with everything as it was.
bool Form4::creditsAccepted()
{
    const QString question = m_creditTotal->limits().warning(selection::creditTotal(*MSFlexGrid1));
    return question.isEmpty()
           || ui::Dialogs::instance().askYesNo(question, QCoreApplication::translate("Form4", "Credit total"));
}

void Form4::saveAdd(const QString &studentNo)
{
    store::Recordset &rs1 = *this->rs1;
    store::Recordset &rs2 = *this->rs2;
    store::Transaction transaction(session().database());
    rs1.AddNew();
    WriteRecord_rs1(studentNo);
    rs1.Update();
    m_grid->addRows(rs2, 0, [this](int row) { WriteRecord_rs2(row); });
    transaction.commit();
}

// Grid row i pairs with the i-th row of rs2, as DisplayData_rs2 showed it: only the
// rows marked changed are rewritten; rows below the stored ones are added.
void Form4::saveModify(const QString &studentNo)
{
    store::Recordset &rs1 = *this->rs1;
    store::Recordset &rs2 = *this->rs2;
    store::Transaction transaction(session().database());
    rs1.Edit();
    WriteRecord_rs1(studentNo);
    rs1.Update();
    const int stored = rs2.RecordCount();
    const auto writeRow = [this](int row) { WriteRecord_rs2(row); };
    m_grid->writeChangedRows(rs2, stored, writeRow);
    m_grid->addRows(rs2, stored + 1, writeRow);
    transaction.commit();
}

void Form4::finishSave()
{
    LookupRecord();
    // rs2 and the grid are reloaded for the saved registration, so a later Modify
    // save pairs each grid row with that registration's own stored row.
    DisplayData_rs2();
    setMode(ui::Mode::Browsing);
    Text2->hide();
    List1->hide();
    Initial_Button();
}

// After a rollback the record sets may still count rows that were never stored:
// re-read them and return to the registration shown before. A failure here is
// dropped so that the user sees the save's own failure.
void Form4::reloadAfterRollback(const QString &shownRegisterNo)
{
    try {
        store::Recordset &rs1 = *this->rs1;
        rs1.Requery();
        if (!shownRegisterNo.isEmpty())
            rs1.FindFirst(QStringLiteral("register_no"), shownRegisterNo);
        if (rs2)
            rs2->Requery();
    } catch (...) {
    }
}

void Form4::deleteClick()
{
    if (!ui::Dialogs::instance().askYesNo(QStringLiteral("Are you sure delete the record?"),
                                           QStringLiteral("Delete record")))
        return;
    const QString style = ui::Dialogs::instance().input(
        QStringLiteral("Delete all view_data-->Press 0\uFF0Cdelete selected data--->Press 1"),
        QStringLiteral("delete style select"));
    if (style == QLatin1String("0"))
        deleteWhole();
    else if (style == QLatin1String("1"))
        deleteSelected();
}

// The registration's selected courses go with it (the store cascades the delete).
void Form4::deleteWhole()
{
    store::Recordset &rs1 = *this->rs1;
    const QString shown = shownRegisterNo(rs1);
    writeRecord({QStringLiteral("registration"), {shown}, QString()}, ui::Write::Delete, [&] {
        try {
            store::Transaction transaction(session().database());
            rs1.Delete();
            transaction.commit();
        } catch (...) {
            reloadAfterRollback(shown);
            throw;
        }
    }, [this] { showStored(); });
    rs1.MoveNext();
    if (!rs1.IsEmpty()) {
        if (rs1.EOF_())
            rs1.MoveLast();
        showCurrent();
        return;
    }
    ClearHead();
    m_grid->clearGrid();
    Initial_Button();
}

// The selections of the dragged rows, each the row shown there (whatever the user may
// have typed into the register box while browsing).
void Form4::deleteSelected()
{
    store::Database &db = session().database();
    m_grid->deleteDraggedRows(
        db, [&db](const store::RowStamp &row) { store::deleteAsRead(db, QStringLiteral("select_son"), row); },
        [this] { DisplayData_rs2(); });
    DisplayData_rs2();
}
