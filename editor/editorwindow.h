#pragma once

#include "editmode.h"
#include "editorbuttons.h"
#include "refusals.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace store {
class Session;
}

namespace ui {

// The skeleton the three editors share: a window opened maximised with no control box
// (no system menu, no close button), a design size in twips and a background colour,
// closed only through its End button, which enables the main window again first; the
// editor's one edit mode; its command buttons by role with the browsing and editing
// states; and the frame of its Load and Cancel. It works on the session's database
// and drops its record sets when the session closes it.
class EditorWindow : public QWidget {
    Q_OBJECT
public:
    EditorWindow(store::Session &session, QWidget *mainWindow, const QString &caption, const QColor &background,
                 int designWidthTwips, int designHeightTwips, QWidget *parent = nullptr);

    // The window's Load, under the error trap: the database is opened when none is
    // open yet, the editor opens its record sets and shows its first row
    // (loadRecords), then browses. A load that fails or stops early browses too, with
    // only what can work enabled: Add and End.
    void Load();
    // End: enables the main window, then closes this window.
    void endEditor();
    QWidget *mainWindow() const { return m_mainWindow; }

    const EditMode &mode() const { return *m_mode; }
    bool AddRecord() const { return m_mode->adding(); }
    bool ModifyRecord() const { return m_mode->modifying(); }
    QPushButton *button(Command role) const { return m_buttons->button(role); }

protected:
    // The editor's own load steps; a failure ends them through Load's trap.
    virtual void loadRecords() = 0;
    // Whether the editor's main record set has rows: Find, the moves, Modify and
    // Delete need one. False when the set is not open; never throws.
    virtual bool hasRows() const = 0;
    // Reads the rows shown again and shows them, staying on the record shown: the
    // first command after the connection to the database was lost runs it first
    // (while browsing; an edit keeps what the user typed and writes by row identity).
    virtual void rereadRows() = 0;
    // Drops every record set of the editor: the database under them is closing.
    virtual void releaseRecords() = 0;

    store::Session &session() const { return m_session; }

    void setMode(Mode mode) { m_mode->set(mode); }
    // Cancel's frame: the mode returns to browsing, then `redisplay` shows the stored
    // rows again. Whatever it meets (a set a failed load never opened, a failure of the
    // store), the buttons are browsing when Cancel ends: it always leaves the edit.
    void cancelEdit(const std::function<void()> &redisplay);
    // A write of the editor (Save, Delete) whose refusal names `record`. When someone
    // else changed or deleted the record since this window read it, the edit ends as
    // Cancel ends it, `showStored` showing the stored rows, and then the refusal says so.
    void writeRecord(const RecordName &record, Write write, const std::function<void()> &steps,
                     const std::function<void()> &showStored);
    EditorButtons &buttons() { return *m_buttons; }
    // Initial_Button: the browsing buttons. SaveCancel: an edit's Save and Cancel only.
    void Initial_Button();
    void SaveCancel();

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void beforeCommand(Command role);
    // A login that may only read gets no command that writes, and a line at the foot
    // of the window saying why; it follows each database the session opens.
    void followAccess();
    void placeReadOnlyNote();

    store::Session &m_session;
    QPointer<QWidget> m_mainWindow;
    EditMode *m_mode;
    EditorButtons *m_buttons;
    QLabel *m_readOnlyNote;
    QSize m_designSize;
    bool m_ending = false;
    // The connection was lost since the rows shown were read.
    bool m_stale = false;
};

} // namespace ui
