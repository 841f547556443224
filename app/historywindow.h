#pragma once

#include "history.h"
#include "roles.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace store {
class Database;
}

namespace app {

// The changes saved in the open database, newest first, filtered by table and key,
// and Undo of the chosen one: every row that change wrote is put back as it was,
// when no one has changed it since. Each change reads as the clerk knows it (the
// editor's window, the columns' captions, old → new); a search box narrows the list
// to a student's or a course's number, a heading's click sorts it, and Export…
// writes the changes listed as the history holds them. Shown modal, so no editor
// opens meanwhile. Undo is offered only for the changes the login of `access` may
// undo: none for a reader, its own for a clerk.
class HistoryWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxShown = 1000;

    HistoryWindow(store::Database &db, store::Access access, QWidget *parent = nullptr);

    // Reads the changes that pass the filter again.
    void refresh();
    // Undoes the change of the selected row, after asking.
    void undoSelected();
    // Writes the changes listed, in the list's order, as CSV of the history's own
    // columns to a file the user names.
    void exportListed();

private:
    void buildWindow();
    QLayout *buildFilters();
    QLayout *buildButtons();
    void showChanges();
    QList<store::Change> listedChanges() const;
    const store::Change *selectedChange() const;
    // Disables Undo, saying why, when the change selected is one this login may not undo.
    void offerUndo();
    QString undoRefusal(const store::Change &change) const;

    store::Database &m_db;
    const store::Access m_access;
    // Whose changes a clerk may undo: the history's name of this login.
    QString m_login;
    QComboBox *m_table = nullptr;
    QLineEdit *m_key = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_note = nullptr;
    QTableView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_shown = nullptr;
    QPushButton *m_undo = nullptr;
    QList<store::Change> m_changes;
};

} // namespace app
