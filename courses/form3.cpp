#include "form3.h"

#include "dialogs.h"
#include "errortrap.h"
#include "flexgrid.h"
#include "gridediting.h"
#include "module1.h"
#include "units.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int kRowHeight = 350;
constexpr int kColumns = 3;
constexpr int kColWidth[kColumns] = {1600, 5150, 2100};
// The blanks centre the headings roughly over their columns.
const char *const kHeading[kColumns] = {"  SUBJECT_NO  ", "                   SUBJECT_NAME ",
                                        "          CREDIT"};

using Icon = ui::Dialogs::Icon;

// The courses' record set. A load that failed leaves none, and a command then
// reports that instead of writing anywhere.
store::Recordset &rs1()
{
    return Module1::opened(Module1::rs1, QStringLiteral("The course records are not open"));
}

} // namespace

Form3::Form3(QWidget *mainWindow, QWidget *parent)
    : ui::EditorWindow(mainWindow, QStringLiteral("Course Input"), QColor(255, 192, 255), 9504, 6864, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setFont(ui::chineseFont(12));
    buildControls();
    connectHandlers();
}

void Form3::buildControls()
{
    MSFlexGrid1 = new ui::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(ui::twipsRect(156, 120, 9192, 6072));

    // Made after the grid so that it lies above it.
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(ui::twipsRect(4140, 3150, 1245, 525));
    ui::setBackground(Text1, ui::colours::yellow);
    Text1->setAccessibleName(QString::fromUtf8(kHeading[0]).trimmed());
    Text1->hide();
    Text1->installEventFilter(this);

    Command1 = addButton("Command1", QStringLiteral("Find   &F"), 240);
    Command2 = addButton("Command2", QStringLiteral("Add   &A"), 1560);
    Command3 = addButton("Command3", QStringLiteral("Modify &M"), 2880);
    Command4 = addButton("Command4", QStringLiteral("Delete  &D"), 4200);
    Command5 = addButton("Command5", QStringLiteral("Sav e  &S"), 5520);
    Command6 = addButton("Command6", QStringLiteral("Cancel  &C"), 6840);
    Command7 = addButton("Command7", QStringLiteral("End    &E"), 8160);

    m_editing = new ui::GridEditing(MSFlexGrid1, Text1, 150, this);
}

QPushButton *Form3::addButton(const char *name, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setFont(ui::chineseFont(14.4));
    button->setGeometry(ui::twipsRect(left, 6240, 1245, 525));
    return button;
}

void Form3::connectHandlers()
{
    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, &Form3::gridClick);
    // What was typed stays in the cell; only the box goes.
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, Text1, &QWidget::hide);
    connect(Text1, &QLineEdit::textChanged, this, &Form3::text1Change);

    const auto command = [this](QPushButton *button, void (Form3::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { ui::trap([this, handler] { (this->*handler)(); }); });
    };
    command(Command1, &Form3::Find);
    command(Command2, &Form3::Add);
    command(Command3, &Form3::Modify);
    command(Command4, &Form3::Delete);
    command(Command5, &Form3::Save);
    command(Command6, &Form3::Cancel);
    command(Command7, &Form3::End);
}

void Form3::Load()
{
    ui::trap([this] {
        // Released first, so a load that stops here leaves no other editor's rows in reach.
        Module1::rs1.reset();
        Module1::rs1 = Module1::database().OpenRecordset(store::statements::courses());
        Setgrid();
        Setgrid_Head();
        if (rs1().RecordCount() > 0) {
            DisplayRecord();
        } else {
            ui::Dialogs::instance().message(QStringLiteral("No any student_data now"), Icon::Exclamation);
            ClearDisplay();
            m_recordCount = 0;
            rs1().AddNew();
        }
        AddRecord = false;
        ModifyRecord = false;
        Initial_Button();
    });
}

void Form3::Setgrid()
{
    ui::trap([this] {
        MSFlexGrid1->setScrollBars(2);
        MSFlexGrid1->setFixedCols(0);
        MSFlexGrid1->setCols(kColumns);
        m_editing->setDataRows(Module1::rs1 ? Module1::rs1->RecordCount() : 0, kRowHeight);
        for (int c = 0; c < kColumns; ++c)
            MSFlexGrid1->setColWidth(c, kColWidth[c]);
    });
}

void Form3::Setgrid_Head()
{
    ui::trap([this] {
        MSFlexGrid1->setRow(0);
        for (int c = 0; c < kColumns; ++c) {
            MSFlexGrid1->setCol(c);
            MSFlexGrid1->setText(QString::fromUtf8(kHeading[c]));
        }
    });
}

void Form3::ClearDisplay()
{
    m_editing->clearCellData();
}

void Form3::DisplayRecord()
{
    ui::trap([this] {
        store::Recordset &rs = rs1();
        m_recordCount = 0;
        // Every course gets its row, with a blank row after the last for Add.
        m_editing->setDataRows(rs.RecordCount(), kRowHeight);
        ClearDisplay();
        MSFlexGrid1->Clear();
        Setgrid_Head();
        int k = 0;
        while (!rs.EOF_()) {
            ++k;
            MSFlexGrid1->setRow(k);
            for (int c = 0; c < kColumns; ++c) {
                MSFlexGrid1->setCol(c);
                const QVariant value = rs.Fields(c);
                MSFlexGrid1->setText(value.isNull() ? QString() : value.toString());
                m_editing->setCellData(k, c, value);
            }
            m_recordCount = k;
            rs.MoveNext();
        }
    });
}

void Form3::NextPosition(int row, int col)
{
    ui::trap([this, row, col] {
        m_editing->NextPosition(row, col);
        Text1->setAccessibleName(QString::fromUtf8(kHeading[col]).trimmed());
    });
}

void Form3::WriteRecord(int row)
{
    store::Recordset &rs = rs1();
    MSFlexGrid1->setRow(row);
    for (int c = 0; c < kColumns; ++c) {
        MSFlexGrid1->setCol(c);
        const QString text = MSFlexGrid1->Text();
        rs.SetField(c, text.isEmpty() ? QVariant() : QVariant(text));
    }
}

void Form3::Initial_Button()
{
    ui::trap([this] {
        const bool any = m_recordCount > 0;
        ui::setButtonStates({{Command1, any},
                             {Command2, true},
                             {Command3, any},
                             {Command4, any},
                             {Command5, false},
                             {Command6, false},
                             {Command7, true}});
    });
}

void Form3::SaveCancel()
{
    ui::trap([this] {
        ui::setButtonStates({{Command1, false},
                             {Command2, false},
                             {Command3, false},
                             {Command4, false},
                             {Command5, true},
                             {Command6, true},
                             {Command7, false}});
    });
}

void Form3::gridClick()
{
    ui::trap([this] {
        const int row = MSFlexGrid1->Row();
        auto &dialogs = ui::Dialogs::instance();
        if (AddRecord && row <= m_recordCount) {
            dialogs.beep();
            dialogs.message(QStringLiteral(" On add function\uFF0Ccann't select old data"), Icon::Exclamation);
            Text1->hide();
        } else if (ModifyRecord && row > m_recordCount) {
            dialogs.beep();
            dialogs.message(QStringLiteral("On modify function\uFF0Ccann't select new data"), Icon::Exclamation);
            Text1->hide();
        } else if (AddRecord || ModifyRecord) {
            NextPosition(row, MSFlexGrid1->Col());
        }
    });
}

void Form3::text1Change(const QString &text)
{
    ui::trap([this, &text] {
        const int row = MSFlexGrid1->Row();
        MSFlexGrid1->setText(text);
        m_editing->setCellData(row, MSFlexGrid1->Col(), text);
        if (ModifyRecord)
            m_editing->setRowChanged(row, 1);
    });
}

bool Form3::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::trap([this] { text1Enter(); });
            return true;
        }
    }
    return ui::EditorWindow::eventFilter(watched, event);
}

int Form3::firstBlankRowOnTop()
{
    MSFlexGrid1->setTopRow(m_recordCount + 1);
    // Near the grid's end the grid cannot scroll the blank row to the top; the box
    // still goes on it, never on a course's row.
    return std::max(MSFlexGrid1->TopRow(), m_recordCount + 1);
}

void Form3::text1Enter()
{
    int row = MSFlexGrid1->Row();
    int col = MSFlexGrid1->Col();
    if (col < kColumns - 1) {
        ++col;
    } else {
        const int lastRow = m_editing->lastRow();
        if ((AddRecord && row < lastRow) || (ModifyRecord && row < m_recordCount)) {
            ++row;
        } else if (AddRecord && row == lastRow) {
            row = firstBlankRowOnTop();
        } else if (ModifyRecord && row == m_recordCount) {
            MSFlexGrid1->setTopRow(1);
            row = MSFlexGrid1->TopRow();
        }
        col = 0;
    }
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(col);
    NextPosition(row, col);
}

void Form3::Find()
{
    auto &dialogs = ui::Dialogs::instance();
    const QString answer = dialogs.input(QStringLiteral("Please input subject_no(4 code)"),
                                         QStringLiteral("Search sub_no"), QStringLiteral("0001"));
    if (answer.isEmpty())
        return;
    store::Recordset &rs = rs1();
    rs.FindFirst(QStringLiteral("sub_no"), answer);
    if (!rs.NoMatch())
        MSFlexGrid1->setTopRow(rs.AbsolutePosition() + 1);
    else
        dialogs.message(QStringLiteral("no the subject number"), Icon::Exclamation);
}

void Form3::Add()
{
    AddRecord = true;
    SaveCancel();
    OldTopRow = MSFlexGrid1->TopRow();
    const int row = firstBlankRowOnTop();
    MSFlexGrid1->setCol(0);
    MSFlexGrid1->setRow(row);
    NextPosition(row, 0);
}

void Form3::Modify()
{
    m_editing->clearRowChanged(1, m_recordCount);
    ModifyRecord = true;
    SaveCancel();
}

void Form3::Delete()
{
    if (!ui::Dialogs::instance().askYesNo(QStringLiteral("Are you sure delete the record?"),
                                          QStringLiteral("Delete record")))
        return;
    m_editing->orderSelection();
    store::Database &db = Module1::database();
    {
        store::Transaction transaction(db);
        // The range outlives a redisplay that shrinks the grid: rows past its end hold nothing.
        const int last = std::min(m_editing->SelEndRow, m_editing->lastRow());
        for (int r = m_editing->SelStartRow; r <= last; ++r) {
            if (m_editing->hasCourseText(r))
                db.Execute(store::statements::deleteCourse(), {m_editing->CellData(r, 0).toString()});
        }
        transaction.commit();
    }
    store::Recordset &rs = rs1();
    rs.Requery();
    DisplayRecord();
    Initial_Button();
}

void Form3::Save()
{
    Text1->hide();
    if (AddRecord) {
        store::Recordset &rs = rs1();
        {
            store::Transaction transaction(Module1::database());
            for (int r = m_recordCount + 1; r <= m_editing->lastRow(); ++r) {
                if (!m_editing->hasCourseText(r))
                    continue;
                rs.AddNew();
                WriteRecord(r);
                rs.Update();
            }
            transaction.commit();
        }
        rs.Requery();
        DisplayRecord();
        AddRecord = false;
    } else if (ModifyRecord) {
        store::Recordset &rs = rs1();
        rs.MoveFirst();
        {
            store::Transaction transaction(Module1::database());
            const int n = m_recordCount;
            for (int r = 1; r <= n; ++r) {
                if (m_editing->RowChanged(r) == 1 && m_editing->hasCourseText(r)) {
                    rs.Edit();
                    WriteRecord(r);
                    rs.Update();
                }
                // The current record keeps step with the grid row.
                rs.MoveNext();
            }
            transaction.commit();
        }
        rs.Requery();
        DisplayRecord();
        ModifyRecord = false;
    }
    Initial_Button();
}

void Form3::Cancel()
{
    Text1->hide();
    if (m_recordCount > 0) {
        rs1().MoveFirst();
        DisplayRecord();
    } else {
        MSFlexGrid1->Clear();
        Setgrid_Head();
        ClearDisplay();
    }
    if (AddRecord)
        MSFlexGrid1->setTopRow(OldTopRow);
    AddRecord = false;
    ModifyRecord = false;
    Initial_Button();
}

void Form3::End()
{
    endEditor();
}
