#include "form2.h"

#include "accessgate.h"
#include "databasemenu.h"
#include "databaseswitch.h"
#include "datamenu.h"
#include "datareport1.h"
#include "errortrap.h"
#include "form1.h"
#include "form3.h"
#include "form4.h"
#include "helpmenu.h"
#include "menubarlock.h"
#include "menuitems.h"
#include "safekeepingmenu.h"
#include "serverlogin.h"
#include "units.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <algorithm>

// Q_INIT_RESOURCE declares the resource's initialiser where it is written, and it is
// defined in the global namespace.
static void initResources()
{
    Q_INIT_RESOURCE(app);
}

namespace app {

namespace {

const QColor kWindowColour(255, 255, 128);
const QColor kFrameColour(255, 128, 128);
const QColor kTitleColour(0, 0, 255);

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    ui::setBackground(label, kFrameColour);
    return label;
}

// The substitute faces set the titles wider than their designed places, past the
// frame's edge: each is fitted to its designed width so that it shows whole.
void fitToWidth(QLabel *label, int widthPx)
{
    label->setFont(gui::fittedFont(label->font(), label->text(), widthPx));
}

} // namespace

Form2::Form2(QString databasePath, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowMinMaxButtonsHint),
      m_session(std::move(databasePath))
{
    initResources();
    setObjectName("Form2");
    setWindowTitle(QCoreApplication::translate("designed", caption));
    buildWindow();
    buildMenu();
    app::showSession(*this, m_session);
    app::keepSafe(*this, m_session);
    app::addDatabaseMenu(*this, m_session);
    app::addDataMenu(*this, m_session);
    QMenu *help = app::addHelpMenu(*this, m_session);
    app::openMenuBarByF10(*this);
    (new ui::MenuBarLock(this))->leaveUsable(help);
}

void Form2::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName("Form2Client");
    ui::setBackground(central, kWindowColour);
    setCentralWidget(central);
    // The design height counts the caption and menu bars too, which would cut off
    // the frame's foot here: the client area holds the whole frame and its margin.
    const QRect design = gui::twipsRect(0, 0, 9504, 6588);
    const QRect frameArea = gui::twipsRect(0, 0, 360 + 7440 + 360, 600 + 5856 + 240);
    central->setMinimumSize(frameArea.size());
    resize(design.width(), std::max(design.height(), frameArea.height()));

    auto *frame = new QFrame(central);
    frame->setObjectName("Frame1");
    frame->setGeometry(gui::twipsRect(360, 600, 7440, 5856));
    frame->setFrameShape(QFrame::Box);
    ui::setBackground(frame, kFrameColour);
    ui::setForeground(frame, kFrameColour);

    const QRect titlePlace = gui::twipsRect(540, 420, 6348, 528);
    QLabel *title = makeLabel(frame, "Label1", QCoreApplication::translate("designed", "Student data and select course"), gui::chineseFont(26.4, true));
    fitToWidth(title, titlePlace.width());
    ui::setForeground(title, kTitleColour);
    title->move(titlePlace.topLeft());
    title->adjustSize();

    QLabel *subtitle = makeLabel(frame, "Label2", QCoreApplication::translate("designed", "Management system"), gui::chineseFont(27.6, true));
    ui::setForeground(subtitle, kTitleColour);
    subtitle->setGeometry(gui::twipsRect(2400, 1080, 4572, 732));
    fitToWidth(subtitle, subtitle->width());

    auto *logo = new QLabel(frame);
    logo->setObjectName("imgLogo");
    logo->setPixmap(QPixmap(":/logo.png"));
    logo->setScaledContents(true);
    logo->setGeometry(gui::twipsRect(960, 2640, 1992, 2028));
    logo->setAccessibleName(tr("School office logo"));

    QLabel *platform = makeLabel(frame, "lblPlatform", QCoreApplication::translate("designed", "For WIN95/98 "), gui::chineseFont(12, true));
    // The frame's text colour is its background colour; this label keeps the usual black.
    ui::setForeground(platform, Qt::black);
    platform->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platform->adjustSize();
    // Right-aligned and sized to its text: the right edge stays where it was designed.
    const QRect designed = gui::twipsRect(3000, 4440, 1536, 240);
    platform->move(designed.right() + 1 - platform->width(), designed.top());
}

QAction *Form2::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

void Form2::buildMenu()
{
    QMenu *student = menuBar()->addMenu(QCoreApplication::translate("designed", "Student data"));
    student->setObjectName("Student");
    QMenu *subject = menuBar()->addMenu(QCoreApplication::translate("designed", "Course Operation"));
    subject->setObjectName("Subject");
    QMenu *system = menuBar()->addMenu(QCoreApplication::translate("designed", "System Operation"));
    system->setObjectName("System");

    QAction *student1 = addItem(student, "Student_1", QCoreApplication::translate("designed", "Input data"));
    QAction *subject1 = addItem(subject, "Subject_1", QCoreApplication::translate("designed", "Course Management"));
    QAction *selection1 = addItem(subject, "Selection1", QCoreApplication::translate("designed", "Select course Management"));
    QAction *report1 = addItem(subject, "report1", QCoreApplication::translate("designed", "Print subject_select student list "));
    QAction *end = addItem(system, "End", QCoreApplication::translate("designed", "End"));

    connect(student1, &QAction::triggered, this, &Form2::Student_1_Click);
    connect(subject1, &QAction::triggered, this, &Form2::Subject_1_Click);
    connect(selection1, &QAction::triggered, this, &Form2::Selection1_Click);
    connect(report1, &QAction::triggered, this, &Form2::report1_Click);
    connect(end, &QAction::triggered, this, &Form2::End_Click);

    gateByDatabase(student, {student1}, m_session);
    gateByDatabase(subject, {subject1, selection1, report1}, m_session);
}

void Form2::Load()
{
    ui::trap([this] { ui::openAskingPassword(m_session, m_session.location()); });
}

// Shows an editor as an ordinary window, which loads it, and disables the main
// window until the editor's End enables it again. A load that found no database open
// opens it itself (a lock at start has gone, say): the title and the recent databases
// follow the session, as for any database opened.
template <typename Editor> void Form2::showEditor()
{
    ui::trap([this] {
        auto *editor = new Editor(m_session, this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        offerEditorKeys(*editor);
        editor->Load();
        editor->showMaximized();
        setEnabled(false);
    });
}

void Form2::Student_1_Click()
{
    showEditor<students::Form1>();
}

void Form2::Subject_1_Click()
{
    showEditor<courses::Form3>();
}

void Form2::Selection1_Click()
{
    showEditor<selection::Form4>();
}

void Form2::report1_Click()
{
    report::showDataReport1(m_session.location(), this);
}

void Form2::End_Click()
{
    ui::trap([this] { m_session.close(); });
    m_ending = true;
    emit ended();
    QCoreApplication::exit(0);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // End is the only way out, so the database is always closed properly.
    if (m_ending)
        event->accept();
    else
        event->ignore();
}

} // namespace app
