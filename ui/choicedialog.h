#pragma once

#include "dialogs.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace ui {

// A small window to choose one row of a list: a line saying what the list holds, the
// list with its column headings, OK and Cancel. The first row starts current; the
// arrow keys move, Enter, a double-click or OK chooses, Esc or Cancel closes without a
// choice. The list is named for screen readers and is the note's buddy. A heading's
// click sorts the rows by that column (numbers and dates as such); a line under the
// list counts them.
class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChoiceDialog(const Choice &choice, QWidget *parent = nullptr);

    // The current row when the dialog was accepted, as the choice numbers its rows
    // from 0 however the list is sorted; -1 when there is none.
    int chosenRow() const;
    QTreeWidget *list() const { return m_list; }

private:
    QLabel *m_note;
    QTreeWidget *m_list;
};

} // namespace ui
