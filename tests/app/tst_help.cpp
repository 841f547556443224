/*
 * Checks what the application adds to the designed main window: its own menus, the About and
 * keyboard key messages, F1 and F10, and the choice of language. The tests trigger actions by
 * object name, or send real key presses, and read the title, icon and text that the scripted
 * dialogs recorded. The help text is compared with the editors' actual buttons, so a changed
 * access key has to be changed in both places. All tests share one temporary user, which is reset
 * after each of them because some choices are saved.
 */
#include "appfixture.h"
#include "engineinfo.h"
#include "firststart.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "helpmenu.h"
#include "languagemenu.h"
#include "languagemenu.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "units.h"
#include "version.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace {

// "objectName:text:shortcut" of each item, "-" for a separator.
QStringList describe(const QMenu *menu)
{
    QStringList items;
    // The parts are joined even when empty. An entry that opens a submenu and has neither object
    // name nor shortcut reads ":&Language:", while a full one reads "keyboardKeys:&Keyboard
    // keys:F1".
    for (const QAction *item : menu->actions())
        items << (item->isSeparator() ? QString("-")
                                      : item->objectName() + ":" + item->text() + ":" +
                                            item->shortcut().toString());
    return items;
}

// The Alt keys a help section names ("Alt+T, Alt+P" counts both).
QSet<QString> altKeys(const QString &text)
{
    QSet<QString> keys;
    // Takes a single letter or digit after "Alt+". It is turned to upper case below to match the
    // form QKeySequence::toString() gives, and the set drops repeats.
    const QRegularExpression alt("Alt\\+(\\w)");
    // There is no step in the loop header because next() in the body moves the iterator on.
    for (auto match = alt.globalMatch(text); match.hasNext();)
        keys << "Alt+" + match.next().captured(1).toUpper();
    return keys;
}

// Builds an editor of the given type on the main window's session and returns it as a plain
// QWidget, so that all editors fit one test column. The window must outlive the editor, so a
// caller declares the window first.
template <typename Editor> std::unique_ptr<QWidget> makeEditor(app::Form2 *mainWindow)
{
    return std::make_unique<Editor>(mainWindow->session(), mainWindow);
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void menusFollowTheDesignedOnes();
    void aboutNamesVersionDatabaseEngineAndQt_data();
    void aboutNamesVersionDatabaseEngineAndQt();
    void keysListEveryButtonKeyOfEachEditor_data();
    void keysListEveryButtonKeyOfEachEditor();
    void f1InAnEditorShowsItsKeys_data();
    void f1InAnEditorShowsItsKeys();
    void helpStaysUsableWhileAnEditorIsOpen();
    void f10OpensTheFirstMenu();
    void languageIsChosenForTheNextStart();

private:
    std::unique_ptr<TemporaryUser> m_user;
};

void TestHelp::initTestCase()
{
    m_user = std::make_unique<TemporaryUser>();
    gui::installFontSubstitutes();
}

void TestHelp::cleanup()
{
    // QtTest calls this after each test and after each row of data. Without it, settings saved by
    // one test, such as the language, would reach the next.
    m_user->reset();
}

void TestHelp::menusFollowTheDesignedOnes()
{
    app::Form2 form("unused.MDB");
    const QList<QAction *> menus = form.menuBar()->actions();
    // Three designed menus and three of the application's own. The fixed positions 3 to 5 below
    // rely on this check.
    QCOMPARE(menus.size(), 6);
    QMenu *database = menus.at(3)->menu();
    QCOMPARE(menus.at(4)->menu()->objectName(), QString("dataMenu"));
    QMenu *help = menus.at(5)->menu();
    QCOMPARE(database->title(), QString("&Database"));
    QCOMPARE(help->title(), QString("&Help"));
    // The accessible names are the titles without the ampersand that marks the access key.
    QCOMPARE(database->accessibleName(), QString("Database"));
    QCOMPARE(help->accessibleName(), QString("Help"));
    QCOMPARE(describe(database), (QStringList{"openDatabase:&Open…:Ctrl+O", "newDatabase:&New…:Ctrl+N",
                                              ":&Recent databases:", "-", "closeDatabase:&Close:", "-",
                                              "connectToServer:Connect to &server…:", "-",
                                              "backUpDatabase:&Back up…:", "restoreDatabase:Res&tore…:"}));
    // The entry of the recent databases has no object name of its own, so the submenu behind it is
    // identified here.
    QCOMPARE(database->actions().at(2)->menu()->objectName(), QString("recentDatabases"));
    QCOMPARE(describe(help), (QStringList{"keyboardKeys:&Keyboard keys:F1", ":&Language:", "-",
                                          "aboutSchoolOffice:&About School Office:"}));

    // Each menu's access keys are its own: none is taken twice in one menu or bar.
    for (const QWidget *owner : QList<const QWidget *>{form.menuBar(), database, help}) {
        // A new set for each owner: a letter may be used in the bar and again inside a menu, but
        // not twice in one of them. Database uses O, N, R, C, S, B and T; "Res&tore" takes T
        // because "&Recent" already has R.
        QSet<QString> seen;
        for (const QAction *item : owner->actions()) {
            // Gives "Alt+O" for "&Open…" and an empty sequence for a text without an access key.
            // The empty ones are skipped, since two of them would otherwise look like a key taken
            // twice.
            const QString key = QKeySequence::mnemonic(item->text()).toString();
            if (item->isSeparator() || key.isEmpty())
                continue;
            QVERIFY2(!seen.contains(key), qPrintable(item->text()));
            seen << key;
        }
    }
}

void TestHelp::aboutNamesVersionDatabaseEngineAndQt_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("a database open") << true;
    QTest::newRow("none open") << false;
}

void TestHelp::aboutNamesVersionDatabaseEngineAndQt()
{
    QFETCH(bool, open);
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    // The file "missing.MDB" does not exist, so the start fails and the window is left without a
    // database.
    app::Form2 form(open ? testDb.path() : m_user->path("missing.MDB"));
    QCOMPARE(app::openAtStart(form), open);

    form.findChild<QAction *>("aboutSchoolOffice")->trigger();
    // The calls are not cleared after the start, so a count of one also means that the start,
    // failed or not, showed no message through these dialogs.
    QCOMPARE(dialogs->calls.size(), 1);
    const ScriptedDialogs::Call &about = dialogs->calls.first();
    QCOMPARE(about.title, QString("About School Office"));
    QCOMPARE(about.icon, ui::Dialogs::Icon::Information);
    // Split into lines so that contains() compares whole lines; a version that merely begins with
    // the expected one does not pass.
    const QStringList lines = about.text.split('\n');
    QCOMPARE(lines.first(), QString("School Office " SCHOOL_OFFICE_VERSION));
    QVERIFY(lines.contains("Database: " + (open ? QDir::toNativeSeparators(testDb.path()) : "none open")));
    // The engine's own answer, through a connection of the test's own: a server names
    // itself and its version, not the library in this process.
    QString engine;
    // Without a server the answer comes from the SQLite library and not from a particular file, so
    // the test's own database can be asked even in the row where the window has none open.
    if (!TestDb::onServer())
        engine = "SQLite " + testDb.scalar("SELECT sqlite_version()").toString();
    else if (open)
        engine = "PostgreSQL " + testDb.scalar("SELECT current_setting('server_version')").toString();
    else   // no database: the library in this process, which files are opened with
        engine = "SQLite " + store::engineVersion();
    QVERIFY2(lines.contains("Engine: " + engine), qPrintable(about.text));
    // qVersion() is the version of the Qt library running, which can differ from the one compiled
    // against.
    QVERIFY(lines.contains(QString("Qt: ") + qVersion()));
}

void TestHelp::keysListEveryButtonKeyOfEachEditor_data()
{
    QTest::addColumn<std::function<std::unique_ptr<QWidget>(app::Form2 *)>>("make");
    // The type of std::function is deduced from the function's signature and so matches the
    // column's type exactly, which QtTest requires when the value is added and fetched.
    QTest::newRow("students") << std::function(makeEditor<students::Form1>);
    QTest::newRow("courses") << std::function(makeEditor<courses::Form3>);
    QTest::newRow("course selection") << std::function(makeEditor<selection::Form4>);
}

void TestHelp::keysListEveryButtonKeyOfEachEditor()
{
    using Make = std::function<std::unique_ptr<QWidget>(app::Form2 *)>;
    QFETCH(Make, make);
    ScopedScriptedDialogs dialogs;
    app::Form2 form("unused.MDB");
    // The editor is not shown; only its caption and buttons are read. Declared after the window,
    // it is destroyed before it.
    const std::unique_ptr<QWidget> editor = make(&form);

    form.findChild<QAction *>("keyboardKeys")->trigger();
    QCOMPARE(dialogs->calls.size(), 1);
    QCOMPARE(dialogs->calls.first().title, QString("Keyboard keys"));
    QCOMPARE(dialogs->calls.first().icon, ui::Dialogs::Icon::Information);
    const QString text = dialogs->calls.first().text;
    // From the menu of the main window the whole text appears, with every editor's section; F1 in
    // an editor shows a single one.
    QCOMPARE(text, app::keyboardKeysText());

    // The editor's section is headed with its window caption.
    QString section;
    // Each part after the first begins with a heading. The caption is looked for in quotes and
    // escaped as in the HTML text, so a mention of the same words elsewhere is not taken for the
    // heading.
    for (const QString &part : text.split("<h3>"))
        if (part.contains("&quot;" + editor->windowTitle().toHtmlEscaped() + "&quot;"))
            section = part;
    QVERIFY2(!section.isEmpty(), qPrintable(editor->windowTitle()));

    // Every button's access key is listed, and no key that no button has.
    QSet<QString> buttonKeys;
    // The search includes buttons nested in frames. Those without an access key give an empty
    // sequence and are left out.
    for (const QPushButton *button : editor->findChildren<QPushButton *>()) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        if (!key.isEmpty())
            buttonKeys << key.toString();
    }
    // Guards the comparison below, which would also succeed if both sets were empty.
    QVERIFY(buttonKeys.size() >= 7);
    // Equality of the sets works both ways: a button key missing from the help fails, and so does
    // a listed key without a button.
    QCOMPARE(altKeys(section), buttonKeys);
}

void TestHelp::f1InAnEditorShowsItsKeys_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editorName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("students") << "Student_1" << "Form1" << "Student_data";
    QTest::newRow("courses") << "Subject_1" << "Form3" << "Course Input";
    QTest::newRow("course selection") << "Selection1" << "Form4" << "Course management";
}

// F1 in an editor, wherever its focus is, shows that editor's keys and no other's.
void TestHelp::f1InAnEditorShowsItsKeys()
{
    QFETCH(QString, command);
    QFETCH(QString, editorName);
    QFETCH(QString, caption);
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(testDb.path());
    form.show();
    QVERIFY(app::openAtStart(form));
    form.findChild<QAction *>(command)->trigger();
    QWidget *editor = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == editorName)
            editor = window;
    QVERIFY(editor);
    // Only an active window has a focus widget, so the key press must wait for this.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // Drops what opening the editor may have recorded, so that the count below covers F1 alone.
    dialogs->clear();

    // Sent to the widget that has the focus, as a real key press would be; the editor itself
    // receives it only when nothing has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : editor, Qt::Key_F1);
    QCOMPARE(dialogs->calls.size(), 1);
    const ScriptedDialogs::Call &shown = dialogs->calls.first();
    QCOMPARE(shown.title, QString("Keyboard keys"));
    QVERIFY2(shown.text.contains("&quot;" + caption.toHtmlEscaped() + "&quot;"), qPrintable(shown.text));
    // One heading means one section. From that heading on, the text must occur word for word in
    // the full help, while what stands before it may differ.
    QCOMPARE(shown.text.count("<h3>"), 1);
    QVERIFY(app::keyboardKeysText().contains(shown.text.mid(shown.text.indexOf("<h3>"))));
    // Deleted by hand while the window and its session still exist.
    delete editor;
}

// An editor open over the main window locks every menu but Help, whose items only
// show text; the lock lifted, the others come back. (The window itself is disabled
// under the maximised editor: there F1 is the way to the keys.)
void TestHelp::helpStaysUsableWhileAnEditorIsOpen()
{
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(testDb.path());
    QVERIFY(app::openAtStart(form));
    auto *help = form.findChild<QMenu *>("helpMenu");
    // Disabling the window directly stands in for an open editor, so the lock on the menus is
    // tested without one.
    form.setEnabled(false);
    // Its Language submenu is a widget of the window, disabled with it.
    for (QAction *item : help->actions())
        QVERIFY2(item->menu() || item->isEnabled(), qPrintable(item->text()));
    for (QAction *menu : form.menuBar()->actions())
        QVERIFY2(menu == help->menuAction() || !menu->isEnabled(), qPrintable(menu->text()));
    // Both items must work although the window is disabled, which gives exactly two recorded
    // calls.
    form.findChild<QAction *>("aboutSchoolOffice")->trigger();
    form.findChild<QAction *>("keyboardKeys")->trigger();
    QCOMPARE(dialogs->calls.size(), 2);
    QVERIFY(form.session().isOpen());
    form.setEnabled(true);
    for (QAction *menu : form.menuBar()->actions())
        QVERIFY(menu->isEnabled());
}

// The designed menus have no access letters: F10 reaches the menu bar, opening the
// first menu as desktop programs do.
void TestHelp::f10OpensTheFirstMenu()
{
    app::Form2 form("unused.MDB");
    form.show();
    // The key press needs an active window to open the menu from.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_F10);
    QMenu *first = form.menuBar()->actions().first()->menu();
    // The menu may appear only after further events, hence the waiting check.
    QTRY_VERIFY(first->isVisible());
    QCOMPARE(form.menuBar()->activeAction(), first->menuAction());
    first->close();
}

// The choice is remembered and told, and waits for the next start: the window open
// keeps its language.
void TestHelp::languageIsChosenForTheNextStart()
{
    ScopedScriptedDialogs dialogs;
    {
        // This window lives only inside the block, so what is read afterwards comes from the saved
        // settings and not from a window still open.
        app::Form2 form("unused.MDB");
        const auto *menu = form.findChild<QMenu *>("languageMenu");
        QVERIFY(menu);
        QCOMPARE(describe(menu), (QStringList{"languageEnglish:English:", "languageTraditionalChinese:繁體中文:", "-",
                                              "translateDesigned:Translate the &designed windows too:"}));
        QVERIFY(!form.findChild<QAction *>("translateDesigned")->isChecked());
        form.findChild<QAction *>("languageTraditionalChinese")->trigger();
        form.findChild<QAction *>("translateDesigned")->trigger();
        // Each of the two actions tells the user once, so the same sentence is expected twice.
        QCOMPARE(dialogs->messages(),
                 QStringList(2, "The program speaks the language you chose from its next start."));
        QCOMPARE(form.findChild<QMenu *>("helpMenu")->title(), QString("&Help"));
    }
    const app::LanguageChoice next = app::savedLanguage();
    QCOMPARE(next.locale.language(), QLocale::Chinese);
    // The script is checked as well as the language, because Chinese alone would also fit the
    // simplified script.
    QCOMPARE(next.locale.script(), QLocale::TraditionalChineseScript);
    QVERIFY(next.designedToo);

    // A second window stands for the next start: its check marks must follow the saved choice,
    // with English no longer marked.
    app::Form2 again("unused.MDB");
    QVERIFY(again.findChild<QAction *>("languageTraditionalChinese")->isChecked());
    QVERIFY(!again.findChild<QAction *>("languageEnglish")->isChecked());
    QVERIFY(again.findChild<QAction *>("translateDesigned")->isChecked());
}

// Supplies main() with a QApplication; the moc file included after it carries the meta object of
// the class defined here.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
