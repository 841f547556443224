#include "appfixture.h"
#include "database.h"
#include "datadialogs.h"
#include "filemode.h"
#include "historywindow.h"
#include "roles.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Only the history's file dialog answers, with `historyFile`.
class HistoryFileDialogs : public app::DataDialogs {
public:
    QString importFileName(const QString &, const QString &) override { return QString(); }
    bool reviewImport(app::ImportPreview &) override { return false; }
    app::ExportChoice chooseExport(const QString &) override { return {}; }
    QString historyFileName(const QString &) override { return historyFile; }
    bool progress(const QString &, qint64, qint64) override { return true; }
    void endProgress() override {}

    QString historyFile;
};

// The History window over a school's database, as its owner opens it.
struct HistoryOpen {
    std::shared_ptr<store::Database> db;
    std::unique_ptr<app::HistoryWindow> window;
    QTableView *view = nullptr;

    explicit HistoryOpen(const TestDb &school)
        : db(store::Database::OpenDatabase(school.path())),
          window(std::make_unique<app::HistoryWindow>(*db, store::accessOf(*db)))
    {
        window->show();
        view = window->findChild<QTableView *>("historyView");
    }

    QStringList column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, column).data().toString();
        return texts;
    }

    void clickHeading(int column) const
    {
        QHeaderView *header = view->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }

    void search(const QString &text) const
    {
        auto *box = window->findChild<QLineEdit *>("historySearch");
        box->clear();
        QTest::keyClicks(box, text);
    }

    QString count() const { return window->findChild<QLabel *>("rowCount")->text(); }
};

enum Column { When, Who, Group, Window, Key, Action, WhatChanged };

// Statements run as a clerk's save runs them, on a connection of its own, so the
// history records them (the fixture's own connection skips the server's triggers).
void save(const TestDb &db, const QStringList &statements)
{
    const std::shared_ptr<store::Database> clerk = store::Database::OpenDatabase(db.path());
    for (const QString &statement : statements)
        clerk->Execute(statement);
}

// Two students, one of them with a registration of one course, each row added on its own.
void school(const TestDb &db)
{
    save(db, {"INSERT INTO student_data (student_no, cname, class) VALUES ('S001', '王小明', '101')",
              "INSERT INTO student_data (student_no, cname, class) VALUES ('S002', '陳大文', '102')",
              "INSERT INTO course (sub_no, sub_name, credit) VALUES ('0001', '國文', '3')",
              "INSERT INTO select_father (register_no, student_no, register_date) VALUES ('R0001', 'S001', '2024-01-02')",
              "INSERT INTO select_son (register_no, sub_no) VALUES ('R0001', '0001')"});
}

} // namespace

class TestHistoryWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_user = std::make_unique<TemporaryUser>(); }
    void cleanup() { m_user->reset(); }

    void aChangeReadsAsTheEditorsNameThings_data();
    void aChangeReadsAsTheEditorsNameThings();
    void theSearchNarrowsToAStudentsOrACoursesNumber_data();
    void theSearchNarrowsToAStudentsOrACoursesNumber();
    void undoTakesTheChangeShownWhateverTheOrder();
    void exportWritesTheChangesListedAsStored();

private:
    std::unique_ptr<TemporaryUser> m_user;
};

// The newest change: its table by the editor's window, its columns by their captions,
// an update as old → new and a coded column by its word.
void TestHistoryWindow::aChangeReadsAsTheEditorsNameThings_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("changed");
    QTest::newRow("a student renamed") << "UPDATE student_data SET cname = '王大明' WHERE student_no = 'S001'"
                                       << "Student_data" << "Name: 王小明 → 王大明";
    QTest::newRow("a coded column") << "UPDATE student_data SET sex = '1' WHERE student_no = 'S001'"
                                    << "Student_data" << "Sex: (empty) → male";
    QTest::newRow("a course added") << "INSERT INTO course (sub_no, sub_name, credit) VALUES ('0002', '英文', '2')"
                                    << "Course Input" << "SUBJECT_NO: 0002; SUBJECT_NAME: 英文; CREDIT: 2";
    QTest::newRow("a registration's date") << "UPDATE select_father SET register_date = '2024-02-03'"
                                           << "Course management" << "Register Date: 2024-01-02 → 2024-02-03";
    QTest::newRow("a selected course removed") << "DELETE FROM select_son"
                                               << "Course management, selected courses"
                                               << "Register number: R0001; Subject_no: 0001";
}

void TestHistoryWindow::aChangeReadsAsTheEditorsNameThings()
{
    QFETCH(QString, statement);
    TestDb db;
    school(db);
    save(db, {statement});
    HistoryOpen shown(db);
    QVERIFY(shown.view);
    QCOMPARE(shown.column(Window).size(), 6);
    QTEST(shown.column(Window).first(), "window");
    QTEST(shown.column(WhatChanged).first(), "changed");
    // Newest first, and no raw form left in view.
    QCOMPARE(shown.column(Key).last(), QString("S001"));
    for (const QString &text : shown.column(WhatChanged))
        QVERIFY2(!text.contains('{'), qPrintable(text));
}

// A student's number finds the student's own changes and their registrations'; a
// course's its own and its selections' (not a registration whose number ends in it);
// as typed, the list narrows and the count follows.
void TestHistoryWindow::theSearchNarrowsToAStudentsOrACoursesNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("windows");
    QTest::newRow("student") << "S001" << QStringList{"Course management", "Student_data"};
    QTest::newRow("part of a student's number") << "s00"
                                                << QStringList{"Course management", "Student_data", "Student_data"};
    QTest::newRow("course") << "0001" << QStringList{"Course management, selected courses", "Course Input"};
    QTest::newRow("nothing") << "X9" << QStringList{};
}

void TestHistoryWindow::theSearchNarrowsToAStudentsOrACoursesNumber()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, windows);
    TestDb db;
    school(db);
    HistoryOpen shown(db);
    QVERIFY(shown.view);
    QCOMPARE(shown.column(Window).size(), 5);
    shown.search(typed);
    QCOMPARE(shown.column(Window), windows);
    QVERIFY2(shown.count().contains(QString::number(windows.size())), qPrintable(shown.count()));
    QCOMPARE(shown.window->findChild<QPushButton *>("undoChange")->isEnabled(), !windows.isEmpty());
    shown.search(QString());
    QCOMPARE(shown.column(Window).size(), 5);
}

// Sorted by a heading's click, oldest first: Undo undoes the change in the row
// selected, not the one that was in that place before the sort.
void TestHistoryWindow::undoTakesTheChangeShownWhateverTheOrder()
{
    TestDb db;
    save(db, {"INSERT INTO student_data (student_no, cname) VALUES ('S001', '王小明')",
              "INSERT INTO student_data (student_no, cname) VALUES ('S002', '陳大文')"});
    ScopedScriptedDialogs dialogs;
    HistoryOpen shown(db);
    QVERIFY(shown.view);
    shown.clickHeading(Group);
    QCOMPARE(shown.column(Key), (QStringList{"S001", "S002"}));
    shown.view->selectRow(0);
    dialogs->yesNoAnswers << true;
    QTest::mouseClick(shown.window->findChild<QPushButton *>("undoChange"), Qt::LeftButton);
    QCOMPARE(db.scalar("SELECT student_no FROM student_data").toString(), QString("S002"));
    QCOMPARE(db.scalar("SELECT count(*) FROM student_data").toInt(), 1);
}

// Export… writes the rows listed (the search applied), in the history's own columns
// and raw values, to a file only its owner may read.
void TestHistoryWindow::exportWritesTheChangesListedAsStored()
{
    TestDb db;
    school(db);
    save(db, {"UPDATE student_data SET cname = '王大明' WHERE student_no = 'S001'"});
    ScopedScriptedDialogs dialogs;
    app::DataDialogs::Override<HistoryFileDialogs> files;
    QTemporaryDir dir;
    files->historyFile = dir.filePath("history.csv");
    HistoryOpen shown(db);
    QVERIFY(shown.view);
    shown.search("S001");
    const ScopedUmask open(0);
    QTest::mouseClick(shown.window->findChild<QPushButton *>("exportHistory"), Qt::LeftButton);

    QCOMPARE(permissionBits(files->historyFile), 0600);
    const QStringList lines = QString::fromUtf8(fileBytes(files->historyFile).mid(3)).split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.first(), QString("id,change_group,changed_at,changed_by,table_name,row_key,row_id,action,"
                                    "old_values,new_values"));
    QVERIFY2(lines.at(1).contains(",student_data,S001,") && lines.at(1).contains(",update,")
                 && lines.at(1).contains("\"{\"\"cname\"\":\"\"王小明\"\"}\""),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(",select_father,R0001,"), qPrintable(lines.at(2)));
    QCOMPARE(dialogs->messages().last().endsWith("to history.csv."), true);
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
