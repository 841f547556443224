/*
 * Builds the window in which a student's course registrations are browsed and edited, and loads
 * its records. The constructor makes the header boxes, grid, buttons and pick list, then links
 * them by tab order and signals; the boxes and the grid editing share the window's mode.
 * loadRecords opens the students and courses first, since a registration needs both, then the
 * registration headers in rs1 and the selections in rs2. rereadRows later refreshes rs1 while
 * keeping its place. Until a load succeeds rs1 is null, which hasRows and rereadRows allow for.
 */
#include "form4.h"

#include "controls.h"
#include "credittotal.h"
#include "dialogs.h"
#include "editboxes.h"
#include "errortrap.h"
#include "flexgrid.h"
#include "focus.h"
#include "gridediting.h"
#include "recordmoves.h"
#include "recordset.h"
#include "session.h"
#include "storedtext.h"
#include "units.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace selection {

namespace {

constexpr int kDesignWidth = 9504;
constexpr int kDesignHeight = 6864;
const QColor kBackground{255, 128, 255};
const QColor kLabelBackground{0, 255, 255};
const QColor kFrameBackground{192, 192, 0};

// One header box and its caption, with positions and widths in twips. The caption is kept
// untranslated, since the table is constant, and buildHeader translates it.
struct BoxDesign {
    const char *caption;
    int labelLeft;
    int boxLeft;
    int boxWidth;
    int maxLength;   // 0: no limit
};

// A row's place here is its index in Label1 and Text1. buildHeader also relies on the date being
// row 4 and on the captions running from left to right.
constexpr BoxDesign kBoxes[5] = {
    {QT_TRANSLATE_NOOP("designed", "Register number"), 60, 36, 1656, 12},
    {QT_TRANSLATE_NOOP("designed", "Student number"), 1800, 1776, 1452, 8},
    {QT_TRANSLATE_NOOP("designed", "Chinese name"), 3360, 3360, 1308, 8},
    {QT_TRANSLATE_NOOP("designed", "Class"), 4896, 4860, 888, 3},
    {QT_TRANSLATE_NOOP("designed", "Register Date"), 6000, 6000, 1308, 0},
};

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption, const QRect &rect)
{
    return ui::makeFrame(parent, name, caption, rect, gui::chineseFont(9), kFrameBackground);
}

// The column order matters beyond the display: creditTotal takes the course number from column 0
// and the credit from column 2.
const ui::GridDesign kGrid{{1300, 3800, 2100},
                           {QStringLiteral("  Subject_no  "), QStringLiteral("                   Subject_name "),
                            QStringLiteral("          Credit")},
                           {QStringLiteral("sub_no"), QStringLiteral("sub_name"), QStringLiteral("credit")},
                           QT_TRANSLATE_NOOP("ui", "course"),
                           QT_TRANSLATE_NOOP("ui", "The course %1 is already selected under this registration.")};

// Where the two button frames begin, and the least room left between two captions.
constexpr int kFramesLeft = 7920;
constexpr int kCaptionGap = 45;

} // namespace

Form4::Form4(store::Session &session, QWidget *mainWindow, QWidget *parent)
    : ui::EditorWindow(session, mainWindow, QCoreApplication::translate("designed", "Course management"), kBackground, kDesignWidth,
                       kDesignHeight, parent)
{
    setObjectName(QStringLiteral("Form4"));
    // Set before anything is built, because the captions, the buttons and the credit total copy
    // font() as they are made.
    setFont(gui::chineseFont(12));
    buildHeader();
    buildGrid();
    buildButtons();
    buildPickList();
    // Needs every control the build steps make, so it follows them all.
    arrangeTabOrder();
    // Connected last, so that what the build steps do to the grid and Text2 does not run these
    // handlers on a half-built window.
    connectHandlers();
    // Opening on a button, not a header box, spares the browsing warning at once.
    Command3->setFocus();
}

Form4::~Form4() = default;

void Form4::buildHeader()
{
    QVector<QLineEdit *> boxes;
    for (int i = 0; i < 5; ++i) {
        const BoxDesign &design = kBoxes[i];
        Label1[i] = new QLabel(QCoreApplication::translate("designed", design.caption), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setAutoFillBackground(true);
        ui::setBackground(Label1[i], kLabelBackground);
        // Sized to its text, which must end before the next caption (the last one
        // before the frames): with a substitute face it is shrunk to fit there.
        const int roomTwips = (i + 1 < 5 ? kBoxes[i + 1].labelLeft : kFramesLeft) - design.labelLeft - kCaptionGap;
        // The first caption has 1800 - 60 - 45 = 1695 twips of room, the last one 7920 - 6000 - 45
        // = 1875. The fitted font must be set before adjustSize, which measures with it.
        Label1[i]->setFont(gui::fittedFont(font(), Label1[i]->text(), gui::px(roomTwips)));
        Label1[i]->move(gui::px(design.labelLeft), gui::px(216));
        Label1[i]->adjustSize();

        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setGeometry(gui::twipsRect(design.boxLeft, 480, design.boxWidth, 375));
        ui::setTypingLimit(Text1[i], design.maxLength);
        if (i == 4)   // today's date, in whatever form the system gives it
            ui::keepTextWhole(Text1[i]);
        // The box has no text of its own to name it, so assistive tools are given its caption.
        Text1[i]->setAccessibleName(Label1[i]->text());
        Label1[i]->setBuddy(Text1[i]);
        boxes << Text1[i];
    }
    m_boxes = new ui::EditBoxes(boxes, mode(), QCoreApplication::translate("designed", "Please choice 'Add' or 'Cancel' button"), this);
}

void Form4::buildGrid()
{
    MSFlexGrid1 = new ui::FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(gui::twipsRect(276, 1236, 7536, 4788));
    MSFlexGrid1->setAccessibleName(tr("Selected courses"));

    // The box for typing into a grid cell; it stays hidden until editing calls for it. Its place
    // here is only a starting one, below the grid.
    Text2 = new QLineEdit(QStringLiteral("Text2"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(gui::twipsRect(5430, 6150, 1245, 525));
    Text2->setAutoFillBackground(true);
    ui::setBackground(Text2, ui::colours::yellow);
    Text2->setAccessibleName(tr("Subject_no"));
    Text2->hide();
    // Lets eventFilter see the focus arrive in the box.
    Text2->installEventFilter(this);

    // Takes both the grid and Text2, so it can only be made once they exist.
    m_grid = new ui::GridEditing(MSFlexGrid1, Text2, kGrid, mode(), this);
    // Laid out from the start, so the commands find a grid even when the load stops early.
    Setgrid();

    // Below the grid's left end, clear of every control of the window, on the captions'
    // colour so that its text (red outside the limits) reads well on the window's.
    m_creditTotal = new selection::CreditTotalLabel(MSFlexGrid1, {}, this);
    m_creditTotal->setFont(font());
    m_creditTotal->setAutoFillBackground(true);
    ui::setBackground(m_creditTotal, kLabelBackground);
    // The grid ends at 1236 + 4788 = 6024 twips, just above 6090, and the room ends at 276 + 5040
    // = 5316, short of Text2 at 5430. A longer text is held to this width by the maximum size.
    const QRect room = gui::twipsRect(276, 6090, 5040, 330);
    m_creditTotal->move(room.topLeft());
    m_creditTotal->setMaximumSize(room.size());
    // The label's constructor measured itself with another font and without a maximum, so it is
    // sized again here.
    m_creditTotal->refresh();
}

void Form4::buildButtons()
{
    Frame1 = makeFrame(this, QStringLiteral("Frame1"), QCoreApplication::translate("designed", "Move_key"),
                       gui::twipsRect(7920, 240, 1428, 2745));
    Command1 = ui::makeButton(Frame1, QStringLiteral("Command1"), QCoreApplication::translate("designed", "Find &F"),
                              gui::twipsRect(120, 270, 1212, 375), font());
    // The order is that of the indexes connectHandlers passes to ui::moveCommand and moveClick;
    // moving a caption alone would put it on the wrong action.
    const char *moves[4] = {QT_TRANSLATE_NOOP("designed", "First &B"), QT_TRANSLATE_NOOP("designed", "Previous &P"),
                            QT_TRANSLATE_NOOP("designed", "Next &N"), QT_TRANSLATE_NOOP("designed", "Last &L")};
    // The tops run 810, 1230, 1650 and 2070, a step of 420 for a height of 375, which leaves 45
    // twips between buttons.
    for (int i = 0; i < 4; ++i)
        Command2[i] = ui::makeButton(Frame1, QStringLiteral("Command2_%1").arg(i), QCoreApplication::translate("designed", moves[i]),
                                     gui::twipsRect(120, 810 + 420 * i, 1212, 375), font());

    Frame2 = makeFrame(this, QStringLiteral("Frame2"), QCoreApplication::translate("designed", "Function_key"),
                       gui::twipsRect(7920, 3300, 1428, 3075));
    // The order decides which button each caption lands on: the first becomes Command3, the last
    // Command8.
    const char *functions[6] = {QT_TRANSLATE_NOOP("designed", "Add &A"),    QT_TRANSLATE_NOOP("designed", "Modify&M"),
                                QT_TRANSLATE_NOOP("designed", "Delete &D"), QT_TRANSLATE_NOOP("designed", "Save &S"),
                                QT_TRANSLATE_NOOP("designed", "Cancel &C"), QT_TRANSLATE_NOOP("designed", "End &E")};
    std::array<QPushButton *, 6> made{};
    // Object names start at 3, so i = 0 gives "Command3", matching the member assigned below. The
    // last button ends at 270 + 450 * 5 + 405 = 2925, inside the frame's 3075.
    for (int i = 0; i < 6; ++i)
        made[i] = ui::makeButton(Frame2, QStringLiteral("Command%1").arg(i + 3), QCoreApplication::translate("designed", functions[i]),
                                 gui::twipsRect(216, 270 + 450 * i, 1005, 405), font());
    Command3 = made[0];
    Command4 = made[1];
    Command5 = made[2];
    Command6 = made[3];
    Command7 = made[4];
    Command8 = made[5];
}

void Form4::buildPickList()
{
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // This lies wholly within the grid's area. Being created after the grid, the list is stacked
    // above it and covers part of it when shown.
    List1->setGeometry(gui::twipsRect(4110, 1680, 3075, 3696));
    List1->setFont(gui::chineseFont(9.6));
    List1->setAutoFillBackground(true);
    ui::setBackground(List1, ui::colours::yellow);
    // The viewport is a widget of its own that paints the lines, so colouring the list alone would
    // not reach the area behind them.
    List1->viewport()->setAutoFillBackground(true);
    ui::setBackground(List1->viewport(), ui::colours::yellow);
    List1->setAccessibleName(tr("Course list"));
    // Lets eventFilter turn Enter into a pick.
    List1->installEventFilter(this);
    List1->hide();
}

void Form4::arrangeTabOrder()
{
    QList<QWidget *> order(Text1.begin(), Text1.end());
    order << MSFlexGrid1 << List1 << Command1;
    order << QList<QWidget *>(Command2.begin(), Command2.end());
    order << Command3 << Command4 << Command5 << Command6 << Command7 << Command8 << Text2;
    // Each call links just two neighbours, so the pairs are set from first to last to form one
    // chain. Hidden widgets such as List1 and Text2 keep their place in it and are skipped while
    // hidden.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void Form4::connectHandlers()
{
    connect(m_boxes, &ui::EditBoxes::entered, this, &Form4::headerEntered);
    connect(m_boxes, &ui::EditBoxes::enterPressed, this, ui::trapped([this](int index) { headerEnter(index); }));

    connect(MSFlexGrid1, &ui::FlexGrid::Click, this, ui::trapped([this] { gridClick(); }));
    connect(MSFlexGrid1, &ui::FlexGrid::Scroll, this, &Form4::gridScroll);
    connect(Text2, &QLineEdit::textChanged, this, ui::trapped([this](const QString &text) { text2Change(text); }));
    // The same handler serves Enter in eventFilter, so both ways of picking a course stay alike.
    connect(List1, &QListWidget::itemDoubleClicked, this, ui::trapped([this] { list1DblClick(); }));

    using ui::Command;
    ui::EditorButtons &b = buttons();
    b.add(Command::Find, Command1, [this] { findClick(); });
    // The index is captured by value, because the loop variable is gone by the time a button is
    // pressed.
    for (int i = 0; i < 4; ++i)
        b.add(ui::moveCommand(i), Command2[i], [this, i] { moveClick(i); });
    b.add(Command::Add, Command3, [this] { addClick(); });
    b.add(Command::Modify, Command4, [this] { modifyClick(); });
    b.add(Command::Delete, Command5, [this] { deleteClick(); });
    b.add(Command::Save, Command6, [this] { saveClick(); });
    b.add(Command::Cancel, Command7, [this] { cancelClick(); });
    b.add(Command::End, Command8, [this] { endEditor(); });
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus that ui::isMoveInsideWindow accepts by its reason starts the handler. The event
    // is not consumed: it goes on to the base class, and the box still takes the focus normally.
    if (watched == Text2 && event->type() == QEvent::FocusIn
        && ui::isMoveInsideWindow(static_cast<QFocusEvent *>(event)->reason()))
        ui::trap([this] { text2GotFocus(); });
    // Enter on a line picks it as a double-click does, so the keyboard alone can
    // choose a course.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true keeps the
        // key from the list's own handling, so one press makes one pick.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::trap([this] { list1DblClick(); });
            return true;
        }
    }
    return ui::EditorWindow::eventFilter(watched, event);
}

void Form4::loadRecords()
{
    // Read at each load, so changed settings take effect without building the window again. It
    // comes before the early return below, so the label shows the limits even when the load stops.
    m_creditTotal->setLimits(selection::CreditLimits::fromSettings());
    // Nothing of an earlier load may stay within reach if this one stops early.
    releaseRecords();
    // On a refusal rs1 and rs2 stay null after the release above, and hasRows answers false.
    if (!openStudentsAndCourses())
        return;
    DisplayList1();
    rs1 = session().database().OpenRecordset(store::statements::registrationHeaders());
    // The old header and grid are cleared and laid out anew before any row is shown, so nothing
    // from an earlier load remains between the new values.
    ClearHead();
    Setgrid();
    Setgrid_Head();
    if (!rs1->IsEmpty()) {
        DisplayData_rs1();
        DisplayData_rs2();
    } else {
        ui::Dialogs::instance().message(QCoreApplication::translate("designed", "No select_course detail"), ui::Dialogs::Icon::Exclamation);
        // Opened on this path too, so that rs2 is not left null when there is no registration yet.
        rs2 = session().database().OpenRecordset(store::statements::allSelections());
        Clear_Grid();
    }
}

// After this hasRows is false and rereadRows returns at once, until loadRecords opens the records
// again.
void Form4::releaseRecords()
{
    rs1.reset();
    rs2.reset();
    rsCourse.reset();
    rsStudent.reset();
}

QString Form4::notLoaded()
{
    return tr("The course selection data is not loaded: cancel, close this window with End and open it again.");
}

// The student look-up and the course list; false, after the refusal, when either is empty.
bool Form4::openStudentsAndCourses()
{
    store::Database &db = session().database();
    rsStudent = db.OpenRecordset(store::statements::students());
    // Whether there are rows reads one; a count would read them all.
    if (rsStudent->IsEmpty()) {
        ui::Dialogs::instance().beep();
        ui::Dialogs::instance().message(QCoreApplication::translate("designed", "No student_data\uFF0Cyou can not create select_course data"),
                                        ui::Dialogs::Icon::Critical);
        return false;
    }
    // Reached only with at least one student. If the courses turn out empty, rsStudent stays open
    // until the next release.
    rsCourse = db.OpenRecordset(store::statements::courses());
    if (rsCourse->IsEmpty()) {
        ui::Dialogs::instance().beep();
        ui::Dialogs::instance().message(QCoreApplication::translate("designed", "No course_data\uFF0Cyou can not create select_data"),
                                        ui::Dialogs::Icon::Critical);
        return false;
    }
    return true;
}

bool Form4::hasRows() const
{
    // The null test must come first: rs1 is empty before a load and after one that stopped early.
    return rs1 && !rs1->IsEmpty();
}

// Reads the registrations again and returns to the one shown before. If that one is gone, the
// first is shown; if none are left, the header and the grid are cleared.
void Form4::rereadRows()
{
    if (!rs1)
        return;
    // The reference hides the member pointer of the same name for the rest of the method. hasRows
    // still looks at the member, which is the same recordset.
    store::Recordset &rs1 = *this->rs1;
    // Before the first or past the last record there is no current row to read, so the number is
    // left empty and no search follows.
    const QString shown = rs1.BOF() || rs1.EOF_() ? QString() : rs1.Fields(QStringLiteral("register_no")).toString();
    // The register number is saved before this, because the new read does not keep the place; it
    // is found again by value, not by position, as rows may have been added or removed.
    rs1.Requery();
    if (!shown.isEmpty())
        rs1.FindFirst(QStringLiteral("register_no"), shown);
    if (rs1.NoMatch() || rs1.EOF_())
        rs1.MoveFirst();
    // Asked again after the read, which may have come back without rows.
    if (hasRows()) {
        showCurrent();
    } else {
        ClearHead();
        Clear_Grid();
    }
    // Runs with or without rows, so the buttons are reset in both cases.
    Initial_Button();
}

} // namespace selection
