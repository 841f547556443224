#pragma once

#include "editorwindow.h"
#include "loadedset.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace store {
class Recordset;
} // namespace store

namespace selection {
class CreditTotalLabel;
class Registration;
struct Refusal;
struct SelectedCourse;
} // namespace selection

namespace ui {
class EditBoxes;
class FlexGrid;
class GridEditing;
} // namespace ui

namespace selection {

// The course selection editor: one registration header (number, student, date, with
// the student's name and class) above a grid of the courses selected under it, which
// are picked from the yellow course list. Works on record sets of its own: rsStudent
// (student look-up), rsCourse (pick list), rs1 (headers), rs2 (details).
// A registration's rules and writes are selection::Registration's: the window hands it
// the boxes and the grid, tells its refusals in the designed messages and moves the focus.
class Form4 : public ui::EditorWindow {
    Q_OBJECT
public:
    Form4(store::Session &session, QWidget *mainWindow, QWidget *parent = nullptr);
    ~Form4() override;

    const ui::GridEditing &gridEditing() const { return *m_grid; }
    // The course line picked in the list and not yet taken into a course cell.
    const QString &pendingPick() const { return pickedLine; }

protected:
    // The window's Load handler: opens the record sets and shows the first registration.
    void loadRecords() override;
    bool hasRows() const override;
    void rereadRows() override;
    void releaseRecords() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Window and controls (form4.cpp).
    void buildHeader();
    void buildGrid();
    void buildButtons();
    void buildPickList();
    void arrangeTabOrder();
    void connectHandlers();
    bool openStudentsAndCourses();
    // What a command needing a record set says when the load did not open it.
    static QString notLoaded();

    // Header record and student look-up (form4_header.cpp).
    void ClearHead();
    void DisplayData_rs1();
    void LookupRecord();
    void headerEntered(int index, bool editing);
    void headerEnter(int index);
    bool lookupStudent();
    QString registerNo() const;

    // Detail grid (form4_grid.cpp).
    void Setgrid();
    void Setgrid_Head();
    void Clear_Grid();
    void DisplayData_rs2();
    void NextPosition(int row, int col);
    void gridClick();
    void gridScroll();
    void text2Change(const QString &text);

    // Course pick list (form4_picklist.cpp).
    void DisplayList1();
    void text2GotFocus();
    void list1DblClick();
    void applyPick();

    // Find, moves, Add, Modify, Cancel, End (form4_commands.cpp).
    void findClick();
    void moveClick(int index);
    void addClick();
    void modifyClick();
    void cancelClick();
    void showCurrent();
    void showStored();

    // Save and Delete (form4_save.cpp).
    void saveClick();
    bool accepted(const std::optional<selection::Refusal> &refusal);
    QList<int> courseRows() const;
    QList<selection::SelectedCourse> selectedCourses() const;
    bool creditsAccepted(const selection::Registration &registration);
    void saveRegistration(selection::Registration &registration);
    void finishSave();
    void reloadAfterRollback(const QString &shownRegisterNo);
    void deleteClick();
    void deleteWhole();
    void showFollowing();
    void deleteSelected();

    std::array<QLabel *, 5> Label1{};
    std::array<QLineEdit *, 5> Text1{};
    ui::FlexGrid *MSFlexGrid1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QPushButton *Command1 = nullptr;
    std::array<QPushButton *, 4> Command2{};
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command8 = nullptr;
    QListWidget *List1 = nullptr;
    QLineEdit *Text2 = nullptr;

    ui::GridEditing *m_grid = nullptr;
    selection::CreditTotalLabel *m_creditTotal = nullptr;
    ui::EditBoxes *m_boxes = nullptr;

    ui::LoadedSet rs1{notLoaded()};
    ui::LoadedSet rs2{notLoaded()};
    ui::LoadedSet rsCourse{notLoaded()};
    ui::LoadedSet rsStudent{notLoaded()};
    // The course line picked in the list, until it is taken into the grid's row.
    QString pickedLine;
};

} // namespace selection
