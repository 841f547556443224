#pragma once

#include "editorwindow.h"
#include "loadedset.h"

#include <QCoreApplication>
#include <QVector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
class Recordset;
} // namespace store

namespace ui {
class EditBoxes;
}

namespace students {

// The student editor: one student_data row at a time in 22 boxes, found by number,
// moved through in student_no order, added, modified, deleted. The screen is the
// edit buffer; Save writes it in one transaction.
class Form1 : public ui::EditorWindow {
    Q_OBJECT
public:
    Form1(store::Session &session, QWidget *mainWindow, QWidget *parent = nullptr);

    // The students' record set, on the student shown; null until a load opened it.
    const std::shared_ptr<store::Recordset> &records() const { return rs1.shared(); }

protected:
    void loadRecords() override;
    bool hasRows() const override;
    void rereadRows() override;
    void releaseRecords() override { rs1.reset(); }

private:
    void buildBoxes();
    void buildMoveFrame();
    void buildFunctionFrame();
    void connectHandlers();

    void DisplayRecord();
    void ClearDisplay();
    void WriteRecord();
    void LookupRecord();

    void Command1_Click();
    void Command2_Click(int index);
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Text1_EnterPressed(int index);

    // A coded box holding a word it does not know would store nothing: the Save is
    // refused as for an empty required box, naming the box and its words.
    bool codedBoxRefused();
    // Writes the boxes into a new or the current row in one transaction.
    void saveRecord(bool adding);
    void showNeighbour();
    void showStoredRecord();

    QVector<QLineEdit *> Text1;
    QVector<QLabel *> Label1;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QPushButton *Command1 = nullptr;
    QVector<QPushButton *> Command2;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    QPushButton *Command8 = nullptr;
    ui::EditBoxes *m_editBoxes = nullptr;

    ui::LoadedSet rs1{QCoreApplication::translate("students", "The student records are not open")};
};

} // namespace students
