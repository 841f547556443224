/*
 * Builds the Help menu and composes the texts its items show. One static table of windows and keys
 * feeds both the full list from the menu and the single section that F1 shows in an editor, picked
 * by the editor widget's object name. The table holds source texts that are merely marked for
 * translation; they are translated each time a text is composed, so a change of language shows at
 * the next opening. The key list is HTML and is escaped piece by piece, while the About text is
 * plain lines. Both reach the user through showHelp.
 */
#include "helpmenu.h"

#include "dialogs.h"
#include "engineinfo.h"
#include "languagemenu.h"
#include "menuitems.h"
#include "session.h"
#include "version.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>

namespace app {

namespace {

// Both members point to untranslated literals; escaped() looks up the translation when the list is
// composed.
struct Key {
    const char *keys;
    const char *does;
};

// `window` is compared with a widget's objectName() and so is neither translated nor shown;
// `editor` is the heading the user reads. Renaming an editor's object without changing `window`
// here would leave its F1 help without a table.
struct EditorKeys {
    const char *window;  // the editor window's object name
    const char *editor;  // the editor's menu item and window caption
    QList<Key> keys;
};

const QList<EditorKeys> &editorKeys()
{
    // Built once, at the first call. That is harmless for translation because the entries are
    // source literals and not translated strings. The order here is the order of the sections and
    // rows in the help.
    static const QList<EditorKeys> list = {
        {"Form1", QT_TRANSLATE_NOOP("app", "Input data (window \"Student_data\")"),
         {{QT_TRANSLATE_NOOP("app", "Alt+F"), QT_TRANSLATE_NOOP("app", "Find a student by number, or by part of a number or name")},
          {QT_TRANSLATE_NOOP("app", "Up, Down, Enter, Esc"), QT_TRANSLATE_NOOP("app", "In the list of matching students: choose one, or cancel")},
          {QT_TRANSLATE_NOOP("app", "Alt+T, Alt+P, Alt+N, Alt+B"), QT_TRANSLATE_NOOP("app", "Top, Previous, Next, Bottom")},
          {QT_TRANSLATE_NOOP("app", "Alt+A, Alt+M, Alt+D"), QT_TRANSLATE_NOOP("app", "Add, Modify, Delete")},
          {QT_TRANSLATE_NOOP("app", "Alt+S, Alt+C"), QT_TRANSLATE_NOOP("app", "Save, Cancel")},
          {QT_TRANSLATE_NOOP("app", "Alt+E"), QT_TRANSLATE_NOOP("app", "End: close the editor")},
          {QT_TRANSLATE_NOOP("app", "Enter"), QT_TRANSLATE_NOOP("app", "In a box: on to the next box")},
          {QT_TRANSLATE_NOOP("app", "Tab, Shift+Tab"), QT_TRANSLATE_NOOP("app", "Next or previous box or button")}}},
        {"Form3", QT_TRANSLATE_NOOP("app", "Course Management (window \"Course Input\")"),
         {{QT_TRANSLATE_NOOP("app", "Alt+F"), QT_TRANSLATE_NOOP("app", "Find a course by number, or by part of its name")},
          {QT_TRANSLATE_NOOP("app", "Alt+A, Alt+M, Alt+D"), QT_TRANSLATE_NOOP("app", "Add, Modify, Delete")},
          {QT_TRANSLATE_NOOP("app", "Alt+S, Alt+C"), QT_TRANSLATE_NOOP("app", "Save, Cancel")},
          {QT_TRANSLATE_NOOP("app", "Alt+E"), QT_TRANSLATE_NOOP("app", "End: close the editor")},
          {QT_TRANSLATE_NOOP("app", "Arrow keys"), QT_TRANSLATE_NOOP("app", "Move through the grid's cells")},
          {QT_TRANSLATE_NOOP("app", "Enter, Space"), QT_TRANSLATE_NOOP("app", "On a grid cell: open the yellow box there")},
          {QT_TRANSLATE_NOOP("app", "Enter"), QT_TRANSLATE_NOOP("app", "In the yellow box: on to the next cell, then the next row")}}},
        {"Form4", QT_TRANSLATE_NOOP("app", "Select course Management (window \"Course management\")"),
         {{QT_TRANSLATE_NOOP("app", "Alt+F"), QT_TRANSLATE_NOOP("app", "Find a registration by number, or a student's registrations by the student's number or part of a name")},
          {QT_TRANSLATE_NOOP("app", "Alt+B, Alt+P, Alt+N, Alt+L"), QT_TRANSLATE_NOOP("app", "First, Previous, Next, Last")},
          {QT_TRANSLATE_NOOP("app", "Alt+A, Alt+M, Alt+D"), QT_TRANSLATE_NOOP("app", "Add, Modify, Delete")},
          {QT_TRANSLATE_NOOP("app", "Alt+S, Alt+C"), QT_TRANSLATE_NOOP("app", "Save, Cancel")},
          {QT_TRANSLATE_NOOP("app", "Alt+E"), QT_TRANSLATE_NOOP("app", "End: close the editor")},
          {QT_TRANSLATE_NOOP("app", "Enter"), QT_TRANSLATE_NOOP("app", "In a header box: on to the next box; in the student number box it looks "
                    "the student up, by number or by part of a number or name; in the date box it "
                    "goes to the first course cell")},
          {QT_TRANSLATE_NOOP("app", "Up, Down, Enter, Esc"), QT_TRANSLATE_NOOP("app", "In the list of matching students: choose one, or cancel")},
          {QT_TRANSLATE_NOOP("app", "Arrow keys"), QT_TRANSLATE_NOOP("app", "Move through the grid's cells")},
          {QT_TRANSLATE_NOOP("app", "Enter, Space"), QT_TRANSLATE_NOOP("app", "On a grid cell: open the yellow box there; on a course cell during "
                           "Add or Modify the course list opens")},
          {QT_TRANSLATE_NOOP("app", "Up, Down, Enter"), QT_TRANSLATE_NOOP("app", "In the course list: choose a course and take it into the row")}}},
    };
    return list;
}

// The context "app" has to equal the one in the QT_TRANSLATE_NOOP marks above, or the lookup falls
// back to the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("app", text);
}

// Escaping follows translation, so a quote, ampersand or angle bracket in either language appears
// as text: (window "Course Input") becomes (window &quot;Course Input&quot;) in the HTML.
QString escaped(const char *text)
{
    return QCoreApplication::translate("app", text).toHtmlEscaped();
}

void showHelp(const QString &text, const QString &title)
{
    ui::Dialogs::instance().message(text, ui::Dialogs::Icon::Information, title);
}

} // namespace

QString keyboardKeysText(const QString &editorName)
{
    // This text carries its own paragraph tags, so it is not escaped, and a translation has to
    // keep the tags. The next paragraph is plain text, which is escaped first and then wrapped.
    QString html = QCoreApplication::translate("app", "<p>Keys of the editors. An underlined letter on a button is "
                                  "its key with Alt.</p>");
    html += QStringLiteral("<p>%1</p>").arg(tr("F1 in an editor shows that editor's keys. F10 in the main "
                                               "window opens its first menu; the arrow keys move through "
                                               "the menus.").toHtmlEscaped());
    for (const EditorKeys &editor : editorKeys()) {
        // An empty name lets every section through, while "Form3" keeps just the course editor's.
        // A name that is not in the table gives the two opening paragraphs and no table.
        if (!editorName.isEmpty() && editorName != QLatin1String(editor.window))
            continue;
        html += QStringLiteral("<h3>%1</h3><table cellspacing=\"2\">").arg(escaped(editor.editor));
        for (const Key &key : editor.keys)
            html += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td>%2</td></tr>")
                        .arg(escaped(key.keys), escaped(key.does));
        html += QStringLiteral("</table>");
    }
    return html;
}

QString aboutText(const store::Session &session)
{
    // Decides each value below: session.database() is asked for while a database is open, and
    // otherwise the overloads without a database supply the engine's name and version.
    const bool open = session.isOpen();
    const QString engine = open ? store::engineName(session.database()) : store::engineName();
    const QString version = open ? store::engineVersion(session.database()) : store::engineVersion();
    // The four values go in with one arg() call, which replaces the markers in a single pass, so a
    // path that itself contains "%3" is left as it is. Trimming drops the space left over when the
    // engine or its version is empty.
    return QCoreApplication::translate("app", "School Office %1\n"
                          "Student records, courses, course registrations and the course selection report.\n"
                          "\n"
                          "Database: %2\n"
                          "Engine: %3\n"
                          "Qt: %4")
        .arg(QStringLiteral(SCHOOL_OFFICE_VERSION),
             open ? QDir::toNativeSeparators(session.database().path()) : QCoreApplication::translate("app", "none open"),
             (engine + u' ' + version).trimmed(), QString::fromLatin1(qVersion()));
}

// The object name is read when the key is pressed, not here, so the editor may be named after this
// call.
void offerEditorKeys(QWidget &editor)
{
    auto *help = new QAction(&editor);
    help->setObjectName(QStringLiteral("editorKeys"));
    help->setShortcut(QKeySequence::HelpContents);
    // The action sits in no menu; adding it to the widget is what makes its shortcut work. Being
    // the editor's child, it is deleted with the editor, so the reference held by the lambda does
    // not outlive its target.
    editor.addAction(help);
    QObject::connect(help, &QAction::triggered, &editor, [&editor] {
        showHelp(keyboardKeysText(editor.objectName()), QCoreApplication::translate("app", "Keyboard keys"));
    });
}

// The About item keeps a reference to `session` and reads it at each click, so it names the
// database open at that moment. The session therefore has to live as long as the window's menu can
// be used.
QMenu *addHelpMenu(QMainWindow &window, const store::Session &session)
{
    QMenu *menu = addMenu(window, "helpMenu", QCoreApplication::translate("app", "&Help"));
    QAction *keys = addItem(menu, "keyboardKeys", QCoreApplication::translate("app", "&Keyboard keys"), QKeySequence::HelpContents);
    // Called without an editor name, so the sections of all editors are listed.
    QObject::connect(keys, &QAction::triggered, &window,
                     [] { showHelp(keyboardKeysText(), QCoreApplication::translate("app", "Keyboard keys")); });
    addLanguageMenu(menu);
    menu->addSeparator();
    QAction *about = addItem(menu, "aboutSchoolOffice", QCoreApplication::translate("app", "&About School Office"));
    QObject::connect(about, &QAction::triggered, &window,
                     [&session] { showHelp(aboutText(session), QCoreApplication::translate("app", "About School Office")); });
    return menu;
}

} // namespace app
