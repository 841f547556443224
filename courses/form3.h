#pragma once

#include "editorwindow.h"
#include "loadedset.h"

#include <QCoreApplication>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
class GridEditing;
} // namespace ui

namespace courses {

// The course editor: every course as one grid row, edited in place through the
// yellow box Text1 laid over the current cell. Add and Modify only open an edit;
// Save writes all its rows in one transaction, Cancel drops them.
class Form3 : public ui::EditorWindow {
    Q_OBJECT
public:
    Form3(store::Session &session, QWidget *mainWindow, QWidget *parent = nullptr);

    const ui::GridEditing &gridEditing() const { return *m_editing; }
    // The number of courses the grid shows (rows 1 .. RecordCount()).
    int RecordCount() const { return m_recordCount; }
    // The courses' record set; null until a load opened it.
    const std::shared_ptr<store::Recordset> &records() const { return rs1.shared(); }

    // Grid set-up and display.
    void Setgrid();
    void Setgrid_Head();
    void ClearDisplay();
    void DisplayRecord();
    void NextPosition(int row, int col);
    void WriteRecord(int row);

    // The commands (Command1 .. Command7).
    void Find();
    void Add();
    void Modify();
    void Delete();
    void Save();
    void Cancel();
    void End();

protected:
    void loadRecords() override;
    bool hasRows() const override { return m_recordCount > 0; }
    void rereadRows() override;
    void releaseRecords() override { rs1.reset(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QPushButton *addButton(const char *name, const QString &caption, int left);
    void connectHandlers();

    void gridClick();
    void text1Change(const QString &text);
    void text1Enter();
    int blankRowOnTop();

    ui::FlexGrid *MSFlexGrid1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command4 = nullptr;
    QPushButton *Command5 = nullptr;
    QPushButton *Command6 = nullptr;
    QPushButton *Command7 = nullptr;
    ui::GridEditing *m_editing = nullptr;
    int m_recordCount = 0;
    int OldTopRow = 0;

    ui::LoadedSet rs1{QCoreApplication::translate("courses", "The course records are not open")};
};

} // namespace courses
