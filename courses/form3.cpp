/*
 * Edits the course table in a grid through one text box laid over the current cell. Typing goes
 * through text1Change into the grid and into m_editing's cell data, Enter moves the box on, and
 * the record set sees none of it until Save. Rows 1 to m_recordCount are stored courses and the
 * rows below are for adding; the mode decides which of the two an edit may touch. The grid,
 * m_recordCount and rs1 have to agree, so each Requery is followed by DisplayRecord.
 */
#include "form3.h"

#include "controls.h"
#include "coursesearch.h"
#include "deleteinuse.h"
#include "dialogs.h"
#include "errortrap.h"
#include "findprompt.h"
#include "flexgrid.h"
#include "gridediting.h"
#include "recordset.h"
#include "refusals.h"
#include "session.h"
#include "units.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace courses {

namespace {

constexpr int kColumns = 3;
// The lists run in column order. WriteRecord uses the column number as the field number, so this
// order must also be that of the fields in the courses statement.
const ui::GridDesign kGrid{{1600, 5150, 2100},
                           // The blanks centre the headings roughly over their columns.
                           {QStringLiteral("  SUBJECT_NO  "), QStringLiteral("                   SUBJECT_NAME "),
                            QStringLiteral("          CREDIT")},
                           {QStringLiteral("sub_no"), QStringLiteral("sub_name"), QStringLiteral("credit")},
                           QT_TRANSLATE_NOOP("ui", "course"),
                           QString()};

using Icon = ui::Dialogs::Icon;

} // namespace

Form3::Form3(store::Session &session, QWidget *mainWindow, QWidget *parent)
    : ui::EditorWindow(session, mainWindow, QCoreApplication::translate("designed", "Course Input"), QColor(255, 192, 255), 9504, 6864, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setFont(gui::chineseFont(12));
    buildControls();
    connectHandlers();
}

void Form3::buildControls()
{
    MSFlexGrid1 = new ui::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(gui::twipsRect(156, 120, 9192, 6072));
    MSFlexGrid1->setAccessibleName(tr("Courses"));

    // Made after the grid so that it lies above it.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(gui::twipsRect(4140, 3150, 1245, 525));
    ui::setBackground(Text1, ui::colours::yellow);
    Text1->setAccessibleName(kGrid.headings[0].trimmed());
    Text1->hide();
    // Lets eventFilter see Enter before the line edit handles it.
    Text1->installEventFilter(this);

    Command1 = addButton("Command1", QCoreApplication::translate("designed", "Find   &F"), 240);
    Command2 = addButton("Command2", QCoreApplication::translate("designed", "Add   &A"), 1560);
    Command3 = addButton("Command3", QCoreApplication::translate("designed", "Modify &M"), 2880);
    Command4 = addButton("Command4", QCoreApplication::translate("designed", "Delete  &D"), 4200);
    Command5 = addButton("Command5", QCoreApplication::translate("designed", "Sav e  &S"), 5520);
    Command6 = addButton("Command6", QCoreApplication::translate("designed", "Cancel  &C"), 6840);
    Command7 = addButton("Command7", QCoreApplication::translate("designed", "End    &E"), 8160);

    // Needs the grid and the box made above, and must exist before Setgrid and Setgrid_Head, which
    // only pass the call on to it.
    m_editing = new ui::GridEditing(MSFlexGrid1, Text1, kGrid, mode(), this);
    // Laid out from the start, so the commands find a grid even when the load stops early.
    Setgrid();
    Setgrid_Head();
}

QPushButton *Form3::addButton(const char *name, const QString &caption, int left)
{
    return ui::makeButton(this, QLatin1String(name), caption, gui::twipsRect(left, 6240, 1245, 525),
                          gui::chineseFont(14.4));
}

void Form3::connectHandlers()
{
    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, ui::trapped([this] { gridClick(); }));
    // What was typed stays in the cell; only the box goes.
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, Text1, &QWidget::hide);
    // textChanged also fires when code changes the box's text, not only on typing, so the grid's
    // current cell must already be the one the text belongs to.
    connect(Text1, &QLineEdit::textChanged, this, ui::trapped([this](const QString &text) { text1Change(text); }));

    using ui::Command;
    ui::EditorButtons &b = buttons();
    b.add(Command::Find, Command1, [this] { Find(); });
    b.add(Command::Add, Command2, [this] { Add(); });
    b.add(Command::Modify, Command3, [this] { Modify(); });
    b.add(Command::Delete, Command4, [this] { Delete(); });
    b.add(Command::Save, Command5, [this] { Save(); });
    b.add(Command::Cancel, Command6, [this] { Cancel(); });
    b.add(Command::End, Command7, [this] { End(); });
}

void Form3::loadRecords()
{
    // Released first, so a load that stops here leaves no earlier rows in reach.
    m_recordCount = 0;
    rs1.reset();
    rs1 = session().database().OpenRecordset(store::statements::courses());
    Setgrid();
    Setgrid_Head();
    if (rs1->RecordCount() > 0) {
        DisplayRecord();
    } else {
        ui::Dialogs::instance().message(QCoreApplication::translate("designed", "No any student_data now"), Icon::Exclamation);
        ClearDisplay();
        // With no courses the set is left on a new record. m_recordCount stays 0, so row 1 is the
        // first row for adding.
        rs1->AddNew();
    }
}

void Form3::rereadRows()
{
    // Before a load has opened the set there is nothing to reread.
    if (!rs1)
        return;
    rs1->Requery();
    DisplayRecord();
    Initial_Button();
}

void Form3::Setgrid()
{
    m_editing->Setgrid();
}

void Form3::Setgrid_Head()
{
    m_editing->Setgrid_Head();
}

void Form3::ClearDisplay()
{
    m_editing->clearCellData();
}

void Form3::DisplayRecord()
{
    // The count from fill is the border the edit rules go by: with 60 courses, rows 1 to 60 are
    // stored and row 61 is the first for adding.
    m_recordCount = m_editing->fill(*rs1);
}

void Form3::NextPosition(int row, int col)
{
    m_editing->NextPosition(row, col);
    Text1->setAccessibleName(kGrid.headings[col].trimmed());
}

// Copies one grid row into the record set's current record. It neither moves the set nor begins or
// ends a record, which is left to the m_editing call that runs it. The grid's current cell ends up
// in the row's last column.
void Form3::WriteRecord(int row)
{
    store::Recordset &rs = *rs1;
    MSFlexGrid1->setRow(row);
    for (int c = 0; c < kColumns; ++c) {
        MSFlexGrid1->setCol(c);
        const QString text = MSFlexGrid1->Text();
        // An empty cell is stored as null, not as an empty text.
        rs.SetField(c, text.isEmpty() ? QVariant() : QVariant(text));
    }
}

// Keeps an edit to its own kind of row: with 60 courses, adding refuses a click on row 60 and
// modifying refuses one on row 61. Outside an edit a click has no effect here.
void Form3::gridClick()
{
    const int row = MSFlexGrid1->Row();
    auto &dialogs = ui::Dialogs::instance();
    // The fullwidth comma is written out: lupdate misreads a \u escape followed by a-f.
    if (AddRecord() && row <= m_recordCount) {
        dialogs.beep();
        dialogs.message(QCoreApplication::translate("designed", " On add function，cann't select old data"), Icon::Exclamation);
        // The current cell is already the refused one, and text1Change writes to the current cell;
        // a box left showing would send typing there.
        Text1->hide();
    } else if (ModifyRecord() && row > m_recordCount) {
        dialogs.beep();
        dialogs.message(QCoreApplication::translate("designed", "On modify function，cann't select new data"), Icon::Exclamation);
        Text1->hide();
    } else if (mode().editing()) {
        NextPosition(row, MSFlexGrid1->Col());
    }
}

void Form3::text1Change(const QString &text)
{
    const int row = MSFlexGrid1->Row();
    MSFlexGrid1->setText(text);
    m_editing->setCellData(row, MSFlexGrid1->Col(), text);
    // Save hands modified rows to writeChangedRows, which needs these marks. Adding needs none, as
    // addRows is told to start at m_recordCount + 1.
    if (ModifyRecord())
        m_editing->setRowChanged(row, 1);
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad. The call goes through ui::trap
        // because an exception must not pass from an event handler into Qt, and returning true
        // keeps the key from the line edit.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::trap([this] { text1Enter(); });
            return true;
        }
    }
    return ui::EditorWindow::eventFilter(watched, event);
}

int Form3::blankRowOnTop()
{
    const int row = m_editing->untypedBlankRow(m_recordCount + 1);
    // Near the grid's end the grid cannot scroll the row to the top; the box still goes on it.
    MSFlexGrid1->setTopRow(row);
    return row;
}

// Enter goes through a row from left to right, then to column 0 of another row. With 60 courses,
// modifying goes from row 60, column 2, round to row 1. Adding goes down to the grid's last row,
// and from there to the row blankRowOnTop finds.
void Form3::text1Enter()
{
    int row = MSFlexGrid1->Row();
    int col = MSFlexGrid1->Col();
    if (col < kColumns - 1) {
        ++col;
    } else {
        const int lastRow = m_editing->lastRow();
        if ((AddRecord() && row < lastRow) || (ModifyRecord() && row < m_recordCount)) {
            ++row;
        } else if (AddRecord() && row == lastRow) {
            row = blankRowOnTop();
        } else if (ModifyRecord() && row == m_recordCount) {
            MSFlexGrid1->setTopRow(1);
            row = MSFlexGrid1->TopRow();
        }
        col = 0;
    }
    // The current cell moves before the box does, since text1Change takes its target from the
    // grid's Row and Col. Any scrolling is done by now too, because Scroll hides the box.
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(col);
    NextPosition(row, col);
}

void Form3::Find()
{
    store::Recordset &rs = *rs1;
    // AbsolutePosition counts from 0 and the course rows from 1: the first course, at position 0,
    // is grid row 1.
    if (ui::findRecord(rs, {QCoreApplication::translate("designed", "Please input subject_no(4 code)"), QCoreApplication::translate("designed", "Search sub_no"),
                            QStringLiteral("0001"), QStringLiteral("sub_no"), QCoreApplication::translate("designed", "no the subject number")},
                       courses::courseSearch(session())))
        MSFlexGrid1->setTopRow(rs.AbsolutePosition() + 1);
}

void Form3::Add()
{
    setMode(ui::Mode::Adding);
    SaveCancel();
    // Taken before blankRowOnTop scrolls the grid, so that Cancel can put the view back.
    OldTopRow = MSFlexGrid1->TopRow();
    const int row = blankRowOnTop();
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRow(row);
    NextPosition(row, 0);
}

void Form3::Modify()
{
    // Marks left from an earlier edit would make Save write rows not touched in this one.
    m_editing->clearRowChanged(1, m_recordCount);
    setMode(ui::Mode::Modifying);
    SaveCancel();
}

void Form3::Delete()
{
    if (!ui::Dialogs::instance().askYesNo(QCoreApplication::translate("designed", "Are you sure delete the record?"),
                                          QCoreApplication::translate("designed", "Delete record")))
        return;
    store::Database &db = session().database();
    if (!ui::confirmDeleteInUse(db, ui::NamedRecord::Course, m_editing->draggedNumbers()))
        return;
    // Used twice: handed to deleteDraggedRows, and run here once that returns. Requery comes first
    // because DisplayRecord fills the grid from rs1.
    const auto showStored = [this] {
        rs1->Requery();
        DisplayRecord();
        Initial_Button();
    };
    m_editing->deleteDraggedRows(
        db, [&db](const store::RowStamp &row) { store::deleteAsRead(db, QStringLiteral("course"), row); },
        showStored);
    showStored();
}

void Form3::Save()
{
    Text1->hide();
    if (mode().editing()) {
        store::Recordset &rs = *rs1;
        const auto writeRow = [this](int row) { WriteRecord(row); };
        writeRecord({kGrid.rowKind, {}, QString()}, ui::Write::Save, [&] {
            // An exception from any row skips the commit, so the rows of one Save are stored
            // together or not at all.
            store::Transaction transaction(session().database());
            if (AddRecord())
                m_editing->addRows(rs, m_recordCount + 1, writeRow);
            else
                m_editing->writeChangedRows(rs, m_recordCount, writeRow);
            transaction.commit();
        }, [this] {
            Text1->hide();
            rs1->Requery();
            DisplayRecord();
        });
        // Rereading also moves the border between stored and blank rows: 2 rows added to 60 make
        // m_recordCount 62.
        rs.Requery();
        DisplayRecord();
        // Only now, because the write above asks AddRecord() whether to add or to modify.
        setMode(ui::Mode::Browsing);
    }
    Initial_Button();
}

void Form3::Cancel()
{
    // Taken now, since the mode may have changed by the time the lambda runs.
    const bool adding = AddRecord();
    cancelEdit([this, adding] {
        Text1->hide();
        if (m_recordCount > 0) {
            // Nothing was written, so refilling from the set as it stands is enough to replace the
            // typed text; no Requery is needed.
            rs1->MoveFirst();
            DisplayRecord();
        } else {
            // With no stored rows to refill from, the typed text has to be cleared from both the
            // grid and the cell data.
            m_editing->clearGrid();
            ClearDisplay();
        }
        if (adding)
            MSFlexGrid1->setTopRow(OldTopRow);
    });
}

void Form3::End()
{
    endEditor();
}

} // namespace courses
