// Save and Delete: the two commands that write, each in one transaction.
#include "form4.h"

#include "credittotal.h"
#include "dialogs.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordset.h"
#include "refusals.h"
#include "registration.h"
#include "registrationstore.h"
#include "session.h"
#include "storedtext.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

namespace selection {

namespace {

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
    writeRecord({QT_TRANSLATE_NOOP("ui", "registration"), {registerNo()}, QString()}, ui::Write::Save, [&] {
        selection::Registration registration(session().database(), {registerNo(), Text1[1]->text(), Text1[4]->text()});
        if (!accepted(registration.checkHeader()) || !mode().editing())
            return;
        registration.setCourses(selectedCourses());
        if (!accepted(registration.checkCourses()) || !creditsAccepted(registration))
            return;
        const QString shown = shownRegisterNo(*rs1);
        try {
            if (!AddRecord())
                registration.modifies(rs1->Stamp(),
                                      {ui::changedSinceShown(Text1[0]), ui::changedSinceShown(Text1[1]),
                                       ui::changedSinceShown(Text1[4])});
            saveRegistration(registration);
        } catch (...) {
            reloadAfterRollback(shown);
            throw;
        }
        saved = true;
    }, [this] { showStored(); });
    if (saved)
        finishSave();
}

// No refusal, or its message and the focus in the box to correct; the edit stays.
bool Form4::accepted(const std::optional<selection::Refusal> &refusal)
{
    if (!refusal)
        return true;
    using Rule = selection::Refusal::Rule;
    switch (refusal->rule) {
    case Rule::RegisterNoMissing:
    case Rule::StudentNoMissing:
        warn(QCoreApplication::translate("designed", " Register and student number cann't be empty"));
        ui::queueFocus(refusal->rule == Rule::RegisterNoMissing ? Text1[0] : Text1[1]);
        break;
    case Rule::NoSuchStudent:
        ui::Dialogs::instance().beep();
        warn(QCoreApplication::translate("designed", "No student_no data,please input again"));
        ui::queueFocus(Text1[1]);
        break;
    case Rule::CourseTwice:
        warn(tr("The course %1 is selected twice, please pick it only once")
                 .arg(refusal->subNo));
        break;
    case Rule::CourseNotInCatalogue:
        warn(tr("The course %1 is no longer in the course list, please pick another course")
                 .arg(refusal->subNo));
        break;
    case Rule::TooFewCredits:
    case Rule::TooManyCredits:
        break;   // a question, not a message: creditsAccepted asks it
    }
    return false;
}

// The grid rows that hold a course, from the top.
QList<int> Form4::courseRows() const
{
    QList<int> rows;
    for (int row = 1; row <= m_grid->lastRow(); ++row)
        if (m_grid->hasCourseText(row))
            rows << row;
    return rows;
}

// Grid row i pairs with the i-th row of rs2, as DisplayData_rs2 showed it: a Modify
// rewrites only the rows marked changed, and adds the rows below the stored ones.
QList<selection::SelectedCourse> Form4::selectedCourses() const
{
    const int storedRows = AddRecord() ? 0 : rs2->RecordCount();
    QList<selection::SelectedCourse> courses;
    for (const int row : courseRows()) {
        selection::SelectedCourse course(MSFlexGrid1->TextMatrix(row, 0));
        if (row <= storedRows) {
            course.stored = m_grid->shownRow(row);
            course.changed = m_grid->RowChanged(row) == 1;
        }
        courses << course;
    }
    return courses;
}

// A credit total outside the limits of the settings is saved only when the user says
// so; No returns to the edit with everything as it was.
bool Form4::creditsAccepted(const selection::Registration &registration)
{
    const std::optional<selection::Refusal> refusal =
        registration.checkCredits(m_creditTotal->limits(), selection::creditTotal(*MSFlexGrid1));
    return !refusal
           || ui::Dialogs::instance().askYesNo(selection::creditQuestion(*refusal),
                                               tr("Credit total"));
}

// A course the store refuses is named as its grid row names it.
void Form4::saveRegistration(selection::Registration &registration)
{
    try {
        registration.save();
    } catch (const selection::CourseRefused &refused) {
        ui::writing(m_grid->rowName(courseRows().at(refused.course())), ui::Write::Save,
                    [&] { throw store::StoreError(refused); });
    }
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
    if (!ui::Dialogs::instance().askYesNo(QCoreApplication::translate("designed", "Are you sure delete the record?"),
                                           QCoreApplication::translate("designed", "Delete record")))
        return;
    // The fullwidth comma is written out: lupdate misreads a \u escape followed by a-f.
    const QString style = ui::Dialogs::instance().input(
        QCoreApplication::translate("designed", "Delete all view_data-->Press 0，delete selected data--->Press 1"),
        QCoreApplication::translate("designed", "delete style select"));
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
    writeRecord({QT_TRANSLATE_NOOP("ui", "registration"), {shown}, QString()}, ui::Write::Delete, [&] {
        try {
            selection::removeRegistration(session().database(), rs1.Stamp());
        } catch (...) {
            reloadAfterRollback(shown);
            throw;
        }
    }, [this] { showStored(); });
    showFollowing();
}

// After a delete: the registration that followed the deleted one, else the last one.
// The set still holds the deleted one, so it is read again.
void Form4::showFollowing()
{
    store::Recordset &rs1 = *this->rs1;
    rs1.MoveNext();
    const QString following = rs1.EOF_() ? QString() : rs1.Fields(QStringLiteral("register_no")).toString();
    rs1.Requery();
    if (!following.isEmpty())
        rs1.FindFirst(QStringLiteral("register_no"), following);
    else if (!rs1.IsEmpty())
        rs1.MoveLast();
    if (!rs1.IsEmpty()) {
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
    selection::RegistrationStore rows(db);
    m_grid->deleteDraggedRows(
        db, [&rows](const store::RowStamp &row) { rows.removeCourse(row); }, [this] { DisplayData_rs2(); });
    DisplayData_rs2();
}

} // namespace selection
