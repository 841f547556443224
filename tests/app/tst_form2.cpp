#include "form2.h"
#include "module1.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "units.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestForm2 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void menuHasTheCommandsInOrder();
    void windowCaptionAndLabels();
    void titlesShowWholeInTheirDesignedWidths_data();
    void titlesShowWholeInTheirDesignedWidths();
    void loadOpensTheDatabase();
    void badDatabaseIsReportedAndWindowStaysUsable_data();
    void badDatabaseIsReportedAndWindowStaysUsable();
    void menuOpensEachEditorAndDisablesTheWindow_data();
    void menuOpensEachEditorAndDisablesTheWindow();
    void reportLeavesTheMenuUsable();
    void endClosesTheDatabase();
    void closingOtherwiseIsRefused();
    void commandLineAnswersWithoutDisplay_data();
    void commandLineAnswersWithoutDisplay();
};

void TestForm2::initTestCase()
{
    ui::installFontSubstitutes();
}

void TestForm2::cleanup()
{
    Module1::releaseRecordsets();
    Module1::db.reset();
}

void TestForm2::menuHasTheCommandsInOrder()
{
    Form2 form("unused.MDB");
    const QList<QAction *> menus = form.menuBar()->actions();
    QStringList titles;
    for (QAction *menu : menus)
        titles << menu->text();
    // The designed menus come first; the application's own follow them.
    QCOMPARE(titles.mid(0, 3), (QStringList{"Student data", "Course Operation", "System Operation"}));

    const QList<QPair<QString, QStringList>> expected = {
        {"Student", {"Student_1:Input data"}},
        {"Subject",
         {"Subject_1:Course Management", "Selection1:Select course Management",
          "report1:Print subject_select student list "}},
        {"System", {"End:End"}},
    };
    for (int m = 0; m < expected.size(); ++m) {
        QMenu *menu = menus[m]->menu();
        QCOMPARE(menu->objectName(), expected[m].first);
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->objectName() + ":" + item->text();
        QCOMPARE(items, expected[m].second);
    }
}

void TestForm2::windowCaptionAndLabels()
{
    Form2 form("unused.MDB");
    QCOMPARE(form.windowTitle(), QString("Student data and select course System"));
    QCOMPARE(form.findChild<QLabel *>("Label1")->text(), QString("Student data and select course"));
    QCOMPARE(form.findChild<QLabel *>("Label2")->text(), QString("Management system"));
    const QLabel *platform = form.findChild<QLabel *>("lblPlatform");
    QCOMPARE(platform->text(), QString("For WIN95/98 "));
    // Readable: not the frame's own colour on the frame's background.
    QVERIFY(platform->palette().color(QPalette::WindowText) != platform->palette().color(QPalette::Window));
    QVERIFY(!form.findChild<QLabel *>("imgLogo")->pixmap().isNull());
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
}

void TestForm2::titlesShowWholeInTheirDesignedWidths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("designedWidthTwips");
    QTest::addColumn<double>("designedPointSize");
    QTest::newRow("Label1") << "Label1" << 6348 << 26.4;
    QTest::newRow("Label2") << "Label2" << 4572 << 27.6;
}

void TestForm2::titlesShowWholeInTheirDesignedWidths()
{
    QFETCH(QString, name);
    QFETCH(int, designedWidthTwips);
    QFETCH(double, designedPointSize);
    Form2 form("unused.MDB");
    const QLabel *label = form.findChild<QLabel *>(name);
    QVERIFY(label->font().bold());
    QVERIFY(label->font().pointSizeF() <= designedPointSize);
    QVERIFY(label->sizeHint().width() <= ui::px(designedWidthTwips));
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(label->geometry().right() < label->parentWidget()->width());
}

void TestForm2::loadOpensTheDatabase()
{
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    Form2 form(testDb.path());
    form.Load();
    QVERIFY(dialogs->messages().isEmpty());
    QVERIFY(Module1::db);
    QVERIFY(Module1::db->isOpen());
    QCOMPARE(Module1::db->path(), testDb.path());
}

void TestForm2::badDatabaseIsReportedAndWindowStaysUsable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("description");
    QTest::newRow("missing file") << "missing" << "";
    QTest::newRow("not a database") << "text" << "file is not a database";
    QTest::newRow("without the tables") << "empty" << "no such table";
    QTest::newRow("locked by another connection") << "locked" << "database is locked";
}

void TestForm2::badDatabaseIsReportedAndWindowStaysUsable()
{
    QFETCH(QString, kind);
    QFETCH(QString, description);
    QTemporaryDir dir;
    QString path = dir.filePath("School.MDB");
    std::unique_ptr<TestDb> locked;
    const QString lockName = "form2-lock";
    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("These are not the records you are looking for.\n");
    } else if (kind == "empty") {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", lockName);
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec("CREATE TABLE something_else (x TEXT)"));
        other.close();
    } else if (kind == "locked") {
        locked = std::make_unique<TestDb>();
        path = locked->path();
        locked->exec("BEGIN EXCLUSIVE");
    }

    ScopedScriptedDialogs dialogs;
    Form2 form(path);
    form.Load();

    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().contains(description), qPrintable(dialogs->messages().first()));
    QVERIFY(!dialogs->messages().first().isEmpty());
    QVERIFY(!Module1::db);
    QVERIFY(form.isEnabled());
    for (QAction *menu : form.menuBar()->actions())
        QVERIFY(menu->isEnabled());
    QVERIFY(form.findChild<QAction *>("End")->isEnabled());

    if (locked)
        locked->exec("ROLLBACK");
    QSqlDatabase::removeDatabase(lockName);
}

void TestForm2::menuOpensEachEditorAndDisablesTheWindow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editorClass");
    QTest::addColumn<QString>("endButton");
    QTest::newRow("students") << "Student_1" << "Form1" << "Command8";
    QTest::newRow("courses") << "Subject_1" << "Form3" << "Command7";
    QTest::newRow("course selection") << "Selection1" << "Form4" << "Command8";
}

void TestForm2::menuOpensEachEditorAndDisablesTheWindow()
{
    QFETCH(QString, command);
    QFETCH(QString, editorClass);
    QFETCH(QString, endButton);
    TestDb testDb;
    testDb.addStudent("A0800001", "王小明", "101");
    testDb.addCourse("0001", "國文", "2");
    testDb.addRegistration("200103010001", "A0800001", "2001/03/01", {"0001"});
    ScopedScriptedDialogs dialogs;
    Form2 form(testDb.path());
    form.show();
    form.Load();

    form.findChild<QAction *>(command)->trigger();
    QWidget *editor = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && editorClass == window->metaObject()->className())
            editor = window;
    QVERIFY(editor);
    QVERIFY(editor->isMaximized() || editor->windowState() & Qt::WindowMaximized);
    QVERIFY(!form.isEnabled());
    QVERIFY(dialogs->messages().isEmpty());

    QPointer<QWidget> closing = editor;
    QTest::mouseClick(editor->findChild<QPushButton *>(endButton), Qt::LeftButton);
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(!closing);
    QVERIFY(Module1::rs1);
}

void TestForm2::reportLeavesTheMenuUsable()
{
    TestDb testDb;
    testDb.addCourse("0001", "國文", "2");
    ScopedScriptedDialogs dialogs;
    Form2 form(testDb.path());
    form.show();
    form.Load();

    form.findChild<QAction *>("report1")->trigger();
    QWidget *preview = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == "DataReport1")
            preview = window;
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), QString("DataReport1"));
    QVERIFY(form.isEnabled());
    QVERIFY(dialogs->messages().isEmpty());
    preview->close();
}

void TestForm2::endClosesTheDatabase()
{
    TestDb testDb;
    ScopedScriptedDialogs dialogs;
    Form2 form(testDb.path());
    form.Load();
    QVERIFY(Module1::db);
    std::weak_ptr<store::Database> opened = Module1::db;

    QSignalSpy ended(&form, &Form2::ended);
    form.findChild<QAction *>("End")->trigger();
    QCOMPARE(ended.size(), 1);
    QVERIFY(!Module1::db);
    QVERIFY(opened.expired());
    QVERIFY(dialogs->messages().isEmpty());
}

void TestForm2::closingOtherwiseIsRefused()
{
    Form2 form("unused.MDB");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // At its own size the window shows the whole frame.
    QVERIFY(form.centralWidget()->rect().contains(form.findChild<QFrame *>("Frame1")->geometry()));
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    form.findChild<QAction *>("End")->trigger();
    QVERIFY(form.close());
}

void TestForm2::commandLineAnswersWithoutDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("help") << "--help" << "--database FILE";
    QTest::newRow("version") << "--version" << "school-office ";
}

void TestForm2::commandLineAnswersWithoutDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A platform that cannot start here: answering must not need a display.
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(env);
    process.start(SCHOOL_OFFICE_EXE, {option});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains(expected));
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
