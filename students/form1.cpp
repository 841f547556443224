/*
 * Lays out the student editor and carries out its buttons on one shared record set, rs1. The
 * constructor builds the boxes and the two button frames, then binds the handlers; loadRecords
 * opens the set and fills the screen. Values travel from the set's current row through displayText
 * into the boxes, and back through storedValue into the set when Save runs. Add and Modify only
 * change the mode and the screen, so the set is not put into an edit until saveRecord, which does
 * the whole write inside one transaction.
 */
#include "form1.h"

#include "controls.h"
#include "deleteinuse.h"
#include "dialogs.h"
#include "editboxes.h"
#include "errortrap.h"
#include "findprompt.h"
#include "focus.h"
#include "recordmoves.h"
#include "recordset.h"
#include "refusals.h"
#include "session.h"
#include "storedtext.h"
#include "studentfields.h"
#include "studentsearch.h"
#include "units.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace students {

namespace {

const QColor kFormColour{128, 255, 128};
const QColor kCaptionColour{255, 128, 255};
const QColor kMoveFrameColour{255, 255, 128};
const QColor kFunctionFrameColour{255, 128, 0};
// The items placed below must stay inside this width: the one reaching furthest right is Label2,
// which ends at 8280 + 1212 = 9492 twips.
constexpr int kDesignWidth = 9504;
constexpr int kDesignHeight = 6864;
constexpr int kBoxHeight = 285;
constexpr double kBoxPointSize = 9.6;
constexpr double kFramePointSize = 13.8;
// The English captions use the serif paired with the Chinese face, whose own Latin
// letters are too wide for the design gaps; each is fitted to the room it has.
constexpr double kCaptionPointSize = 9;

ui::Dialogs &dialogs()
{
    return ui::Dialogs::instance();
}

void warn(const QString &text)
{
    dialogs().message(text, ui::Dialogs::Icon::Exclamation, QString());
}

// Both frames share the top 4560 and the size 4572 by 972, so only the left edge tells them apart.
// The first, at 120, ends at 4692 and leaves 108 twips before the second at 4800.
QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, const QColor &colour,
                     int left)
{
    return ui::makeFrame(parent, name, caption, gui::twipsRect(left, 4560, 4572, 972),
                         gui::chineseFont(kFramePointSize, true), colour);
}

QPushButton *addButton(QWidget *frame, const QString &name, const QString &caption, int left, int top,
                       int width, int height)
{
    return ui::makeButton(frame, name, caption, gui::twipsRect(left, top, width, height),
                          gui::romanFont(kCaptionPointSize));
}

} // namespace

// The builders run before connectHandlers, which needs the buttons and the filled Text1 list they
// create.
Form1::Form1(store::Session &session, QWidget *mainWindow, QWidget *parent)
    : ui::EditorWindow(session, mainWindow, QCoreApplication::translate("designed", "Student_data"), kFormColour, kDesignWidth,
                       kDesignHeight, parent)
{
    setObjectName(QStringLiteral("Form1"));
    buildBoxes();
    buildMoveFrame();
    buildFunctionFrame();
    connectHandlers();
}

void Form1::buildBoxes()
{
    const auto &layouts = students::fieldLayouts();
    const QFont boxFont = gui::chineseFont(kBoxPointSize);
    // The loop index is the table's column index, and the boxes are appended in that order.
    // DisplayRecord, WriteRecord and codedBoxRefused all rely on Text1[i] and Label1[i] belonging
    // to column i.
    for (int i = 0; i < students::kFieldCount; ++i) {
        const students::FieldLayout &f = layouts[i];
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        box->setFont(boxFont);
        ui::setTypingLimit(box, f.maxChars);
        box->setGeometry(gui::twipsRect(f.boxLeft, f.boxTop, f.boxWidth, kBoxHeight));
        ui::setBackground(box, ui::colours::white);
        Text1 << box;

        auto *label = new QLabel(QCoreApplication::translate("designed", f.caption), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // Set before the room is measured, because frameWidth() below depends on the frame's
        // shape.
        label->setFrameShape(QFrame::Box);
        label->setIndent(1);
        // Border and indent, and a pixel between the caption and its box.
        const int spare = 2 * label->frameWidth() + label->indent() + 1;
        // The caption may use only the gap between its own left edge and its box: for the first
        // field, px(1320) - px(480) less the spare pixels.
        label->setFont(gui::fittedFont(gui::romanFont(kCaptionPointSize), label->text(),
                                      gui::px(f.boxLeft) - gui::px(f.captionLeft) - spare));
        label->setAutoFillBackground(true);
        ui::setBackground(label, kCaptionColour);
        label->setBuddy(box);
        // Sized after the font is fitted, since the label's natural size follows its font; the
        // move then keeps that size.
        label->adjustSize();
        label->move(gui::px(f.captionLeft), gui::px(f.boxTop));
        box->setAccessibleName(label->text());
        Label1 << label;
    }

    // These two hints keep a fixed rectangle, so their font is fitted to the label's width instead
    // of the label growing with its text. The geometry has to be set before width() is read in the
    // loop below.
    Label2 = new QLabel(QCoreApplication::translate("designed", "0:female  1:male"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(gui::twipsRect(8280, 120, 1212, 252));
    Label3 = new QLabel(QCoreApplication::translate("designed", "Fill \"Yes\" or \"no\""), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(gui::twipsRect(7800, 2760, 1332, 252));
    for (QLabel *fixed : {Label2, Label3})
        fixed->setFont(gui::fittedFont(gui::romanFont(kCaptionPointSize), fixed->text(), fixed->width()));
}

void Form1::buildMoveFrame()
{
    Frame1 = makeFrame(this, QStringLiteral("Frame1"), QCoreApplication::translate("designed", "Move_key"), kMoveFrameColour, 120);
    constexpr int w = 855, h = 345, top = 480;
    Command1 = addButton(Frame1, QStringLiteral("Command1"), QCoreApplication::translate("designed", "Find &F"), 60, top, w, h);
    // The index, not the place, decides each move button's action.
    const struct {
        const char *caption;
        int left;
    } moves[] = {{QT_TRANSLATE_NOOP("designed", "Top &T"), 2640},
                 {QT_TRANSLATE_NOOP("designed", "Previous &P"), 960},
                 {QT_TRANSLATE_NOOP("designed", "Next &N"), 1800},
                 {QT_TRANSLATE_NOOP("designed", "Bottom&B"), 3480}};
    // The position in Command2 is the index that connectHandlers passes to moveCommand and to
    // Command2_Click, so reordering the table above changes what the buttons do.
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = addButton(Frame1, QStringLiteral("Command2_%1").arg(i),
                                   QCoreApplication::translate("designed", moves[i].caption), moves[i].left, top, w, h);
        Command2 << b;
    }
    // Tab visits the move buttons in their places, left to right.
    setTabOrder(Command1, Command2[1]);
    // The left edges 960, 1800, 2640 and 3480 belong to the indices 1, 2, 0 and 3, which gives the
    // order of this chain.
    setTabOrder(Command2[1], Command2[2]);
    setTabOrder(Command2[2], Command2[0]);
    setTabOrder(Command2[0], Command2[3]);
}

void Form1::buildFunctionFrame()
{
    Frame2 = makeFrame(this, QStringLiteral("Frame2"), QCoreApplication::translate("designed", "Function_key"), kFunctionFrameColour,
                       4800);
    constexpr int w = 885, h = 315;
    Command3 = addButton(Frame2, QStringLiteral("Command3"), QCoreApplication::translate("designed", "Add &A"), 180, 240, w, h);
    Command4 = addButton(Frame2, QStringLiteral("Command4"), QCoreApplication::translate("designed", "Modify &M"), 1080, 240, w, h);
    Command5 = addButton(Frame2, QStringLiteral("Command5"), QCoreApplication::translate("designed", "Delete &D"), 1920, 240, w, h);
    Command6 = addButton(Frame2, QStringLiteral("Command6"), QCoreApplication::translate("designed", "Save &S"), 2760, 240, w, h);
    Command7 = addButton(Frame2, QStringLiteral("Command7"), QCoreApplication::translate("designed", "Cancel &C"), 3600, 240, w, h);
    // Stands in a second row under Cancel: that button ends at 240 + 315 = 555, and this one at
    // 600 + 315 = 915, still within the frame's height of 972.
    Command8 = addButton(Frame2, QStringLiteral("Command8"), QCoreApplication::translate("designed", "End &E"), 3600, 600, w, h);
}

void Form1::connectHandlers()
{
    using ui::Command;
    ui::EditorButtons &b = buttons();
    b.add(Command::Find, Command1, [this] { Command1_Click(); });
    // The index is captured by value, because the loop variable is gone by the time a button is
    // clicked.
    for (int i = 0; i < 4; ++i)
        b.add(ui::moveCommand(i), Command2[i], [this, i] { Command2_Click(i); });
    b.add(Command::Add, Command3, [this] { Command3_Click(); });
    b.add(Command::Modify, Command4, [this] { Command4_Click(); });
    b.add(Command::Delete, Command5, [this] { Command5_Click(); });
    b.add(Command::Save, Command6, [this] { Command6_Click(); });
    b.add(Command::Cancel, Command7, [this] { Command7_Click(); });
    b.add(Command::End, Command8, [this] { Command8_Click(); });

    m_editBoxes = new ui::EditBoxes(Text1, mode(), QCoreApplication::translate("designed", "Please select 'Add' or 'Cancel' button"), this);
    connect(m_editBoxes, &ui::EditBoxes::enterPressed, this, ui::trapped([this](int index) { Text1_EnterPressed(index); }));
}

void Form1::loadRecords()
{
    // No command may reach the rows of an earlier load if the open below fails.
    rs1.reset();
    rs1 = session().database().OpenRecordset(store::statements::students());
    // Whether there are rows reads one; a count would read them all.
    if (!rs1->IsEmpty()) {
        DisplayRecord();
    } else {
        warn(QCoreApplication::translate("designed", "No any student data now"));
        ClearDisplay();
        // An empty set is left on a new row, the same state showNeighbour leaves when the last
        // student is deleted.
        rs1->AddNew();
    }
}

// The null test comes first, so after releaseRecords or a failed open the answer is false without
// the set being used.
bool Form1::hasRows() const
{
    return rs1 && !rs1->IsEmpty();
}

void Form1::rereadRows()
{
    if (!rs1)
        return;
    store::Recordset &rs = *rs1;
    // The student number, column 0, is taken before Requery, as it is the only link back to the
    // student on screen. Before the first or past the last row there is no student to read, and
    // the null QVariant then skips the search.
    const QVariant shown = rs.BOF() || rs.EOF_() ? QVariant() : rs.Fields(0);
    rs.Requery();
    if (!shown.isNull())
        rs.FindFirst(QStringLiteral("student_no"), shown);
    // A student who is no longer in the set is replaced on screen by the first one.
    if (rs.NoMatch() || rs.EOF_())
        rs.MoveFirst();
    if (hasRows())
        DisplayRecord();
    else
        ClearDisplay();
    Initial_Button();
}

// Needs a current row, so callers check for rows or have just moved to one. Filling the boxes
// through showStored marks the point from which WriteRecord judges whether a box was changed.
void Form1::DisplayRecord()
{
    store::Recordset &rs = *rs1;
    for (int i = 0; i < students::kFieldCount; ++i)
        ui::showStored(Text1[i], students::displayText(i, rs.Fields(i)));
}

// Empties the boxes without moving the set, so after an Add the student shown before is still
// current and Cancel can display that row again.
void Form1::ClearDisplay()
{
    for (QLineEdit *box : Text1)
        ui::showStored(box, QString());
}

// A Modify writes only the boxes changed since the student was shown: a column
// nobody touched keeps its stored value, whatever its box made of it (a code shown as
// a word, say).
void Form1::WriteRecord()
{
    // AddNew or Edit must already have been called, and the fields set here are stored only by the
    // Update that follows in saveRecord.
    store::Recordset &rs = *rs1;
    for (int i = 0; i < students::kFieldCount; ++i) {
        // While adding there is no earlier value to keep, so every box is considered.
        if (ModifyRecord() && !ui::changedSinceShown(Text1[i]))
            continue;
        // An empty box yields no value and its column is not set: emptying a box during a Modify
        // leaves the stored value as it was.
        if (const auto value = students::storedValue(i, Text1[i]->text()))
            rs.SetField(i, *value);
    }
}

// Used after an Add: the set is read again so that it includes the new student, who is then found
// by the number still standing in box 0.
void Form1::LookupRecord()
{
    store::Recordset &rs = *rs1;
    rs.Requery();
    rs.FindFirst(QStringLiteral("student_no"), Text1[0]->text());
}

void Form1::Text1_EnterPressed(int index)
{
    // The last box has index 21, so Enter in box 20 moves on to it and Enter in box 21 moves
    // nowhere.
    if (index < students::kFieldCount - 1)
        ui::queueFocus(Text1[index + 1]);
}

// A number no student has is sought in the numbers and names, the matches offered.
void Form1::Command1_Click()
{
    if (ui::findRecord(*rs1,
                       {QCoreApplication::translate("designed", "Please input student_no(8 Code))"), QCoreApplication::translate("designed", "Student_no Search"),
                        QStringLiteral("A0800001"), QStringLiteral("student_no"),
                        QCoreApplication::translate("designed", "Sorry,Cann't find data of the student")},
                       students::studentSearch(session())))
        DisplayRecord();
}

void Form1::Command2_Click(int index)
{
    // The boxes are refilled only when moveRecord returns true; otherwise the screen stays as it
    // is.
    if (ui::moveRecord(*rs1, index, QCoreApplication::translate("designed", "This is first data"), QCoreApplication::translate("designed", "This is bottom data")))
        DisplayRecord();
}

// AddNew is left to saveRecord, so while the user types there is no open edit in the set and no
// transaction held.
void Form1::Command3_Click()
{
    ClearDisplay();
    ui::queueFocus(Text1[0]);
    setMode(ui::Mode::Adding);
    SaveCancel();
}

// Keeps the boxes as shown, since they are the starting point of the change; Edit is called only
// when Save runs.
void Form1::Command4_Click()
{
    ui::queueFocus(Text1[0]);
    setMode(ui::Mode::Modifying);
    SaveCancel();
}

void Form1::Command5_Click()
{
    if (!dialogs().askYesNo(QCoreApplication::translate("designed", "Are you sure delete the record?"), QCoreApplication::translate("designed", "Delete record")))
        return;
    store::Recordset &rs = *rs1;
    // This second question comes before the transaction is opened, so declining either one leaves
    // the student untouched.
    if (!ui::confirmDeleteInUse(session().database(), ui::NamedRecord::Student, {rs.Fields(0).toString()}))
        return;
    writeRecord({QT_TRANSLATE_NOOP("ui", "student"), {rs.Fields(0).toString()}, QString()}, ui::Write::Delete, [&] {
        store::Transaction transaction(session().database());
        // If this throws, commit is not reached.
        rs.Delete();
        transaction.commit();
    }, [this] { showStoredRecord(); });
    showNeighbour();
}

// After a delete: the student that followed, else the last one, else an empty screen.
void Form1::showNeighbour()
{
    store::Recordset &rs = *rs1;
    // The set still stands on the deleted row and can move on from it, because the window keeps
    // that row's order key. If the last of three students was deleted, this runs past the end and
    // MoveLast below shows the second.
    rs.MoveNext();
    // Emptiness is tested before the end of the set, as MoveLast needs a row to go to.
    if (!rs.IsEmpty()) {
        if (rs.EOF_())
            rs.MoveLast();
        DisplayRecord();
    } else {
        rs.AddNew();
        ClearDisplay();
        Initial_Button();
    }
}

// The student as stored after someone else's write, or a neighbour when it is gone.
void Form1::showStoredRecord()
{
    // Handed to writeRecord by both Save and Delete. A row that was deleted cannot be displayed,
    // so the screen moves on as after a delete of one's own.
    if (rs1->CurrentDeleted())
        showNeighbour();
    else
        DisplayRecord();
}

void Form1::Command6_Click()
{
    // Both checks run before any write or mode change, so a refused Save leaves the user in the
    // same edit with the text as typed.
    if (Text1[1]->text().isEmpty() || Text1[0]->text().isEmpty()) {
        warn(QCoreApplication::translate("designed", "Student_no and Chinese_name field sould fill data"));
        // With both boxes empty the number comes first.
        ui::queueFocus(Text1[0]->text().isEmpty() ? Text1[0] : Text1[1]);
        return;
    }
    if (codedBoxRefused())
        return;
    if (AddRecord()) {
        // The write comes before the mode change, here and for a Modify: if saveRecord throws, the
        // mode is still Adding or Modifying. LookupRecord also needs the row to be stored already.
        saveRecord(true);
        setMode(ui::Mode::Browsing);
        LookupRecord();
    } else if (ModifyRecord()) {
        saveRecord(false);
        setMode(ui::Mode::Browsing);
    }
    Initial_Button();
}

// Returns true when the Save must stop. Boxes are checked in column order and the first refusal
// ends the loop, so one message names one box, which then gets the focus.
bool Form1::codedBoxRefused()
{
    for (int i = 0; i < students::kFieldCount; ++i) {
        if (students::takesText(i, Text1[i]->text()))
            continue;
        warn(tr("%1 takes one of: %2.").arg(Label1[i]->text(), students::codeWords(i).join(QStringLiteral(", "))));
        ui::queueFocus(Text1[i]);
        return true;
    }
    return false;
}

void Form1::saveRecord(bool adding)
{
    store::Recordset &rs = *rs1;
    // The number is taken from the box and not from the set, because a student being added has no
    // stored row yet.
    writeRecord({QT_TRANSLATE_NOOP("ui", "student"), {Text1[0]->text()}, QString()}, ui::Write::Save, [&] {
        store::Transaction transaction(session().database());
        try {
            if (adding)
                rs.AddNew();
            else
                rs.Edit();
            WriteRecord();
            rs.Update();
        } catch (...) {
            // A refused write must not leave the typed values in the set's buffer, where
            // a Cancel would show them as if they were stored. The write's own failure is
            // the one the user is shown.
            try {
                rs.CancelUpdate();
            } catch (...) {
            }
            // Passing the failure on skips the commit and lets writeRecord see the original error.
            throw;
        }
        transaction.commit();
    }, [this] { showStoredRecord(); });
}

// Nothing typed has gone into the set before Save, so restoring the screen only means showing the
// current row again, or empty boxes when the table has no students.
void Form1::Command7_Click()
{
    cancelEdit([this] {
        if (hasRows())
            DisplayRecord();
        else
            ClearDisplay();
    });
}

void Form1::Command8_Click()
{
    endEditor();
}

} // namespace students
