#pragma once

#include "session.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;

namespace app {

// The main window: opens the database at load, offers the editors and the report
// from its menu, and ends the application through End (it has no close button).
class Form2 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr char caption[] = QT_TRANSLATE_NOOP("designed", "Student data and select course System");

    // `databasePath` is the database opened at load: the session's location, which
    // follows the database chosen later.
    explicit Form2(QString databasePath, QWidget *parent = nullptr);

    // The Load handler: opens the session's database, asking for a server's password
    // when it wants one (none open when the user cancels).
    void Load();

    // The database this window and the editors it opens work on.
    store::Session &session() { return m_session; }
    const store::Session &session() const { return m_session; }

signals:
    // End was chosen: the database is closed and the application is ending.
    void ended();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildMenu();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    template <typename Editor> void showEditor();

    void Student_1_Click();
    void Subject_1_Click();
    void Selection1_Click();
    void report1_Click();
    void End_Click();

    store::Session m_session;
    bool m_ending = false;
};

} // namespace app
