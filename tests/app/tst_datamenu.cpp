/*
 * Drives the import and export items of the main window's Data menu and checks the preview, the
 * messages, the files written and the rows stored. Each test starts from a fresh database holding
 * one student, with a loaded main window over it, so a count of 1 in student_data means nothing
 * was added. A test first puts its scripted dialogs in place and sets their answers, then triggers
 * a menu action, and afterwards reads the database and what the dialogs recorded. Checks on the
 * preview itself run inside the `inspect` callback, while the import is waiting for its answer.
 */
#include "appfixture.h"
#include "datadialogs.h"
#include "form2.h"
#include "importpreview.h"
#include "scripteddialogs.h"
#include "testdb.h"
#include "units.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// The Data menu's dialogs for tests: files and choices from queues; the preview
// is checked, shown to `inspect`, and answered Import or Cancel; progress is
// recorded and cancelled at a chosen call.
class ScriptedDataDialogs : public app::DataDialogs {
public:
    QString importFileName(const QString &, const QString &) override { return files.isEmpty() ? QString() : files.dequeue(); }
    bool reviewImport(app::ImportPreview &preview) override
    {
        preview.check();
        // An unset std::function throws when called, so tests that need no look at the preview can
        // leave it empty.
        if (inspect)
            inspect(preview);
        // The answer does not depend on whether the preview's Import button is enabled; a test
        // with refused rows has to set Cancel itself.
        return importAnswer;
    }
    app::ExportChoice chooseExport(const QString &) override { return exportChoice; }
    bool progress(const QString &label, qint64, qint64) override
    {
        progressLabels << label;
        // The label is added before the comparison, so calls count from 1: with cancelAtCall 2 the
        // first call returns true and the second false, which cancels. The default of -1 matches
        // no size, so nothing is cancelled.
        return int(progressLabels.size()) != cancelAtCall;
    }
    void endProgress() override { ++ended; }

    QQueue<QString> files;
    std::function<void(app::ImportPreview &)> inspect;
    bool importAnswer = true;
    app::ExportChoice exportChoice;
    QStringList progressLabels;
    int cancelAtCall = -1;
    int ended = 0;
};

using ScopedDataDialogs = app::DataDialogs::Override<ScriptedDataDialogs>;

QAction *item(app::Form2 &form, const char *name)
{
    return form.findChild<QAction *>(name);
}

// Column `column` of the preview's rows, top to bottom.
QStringList previewColumn(app::ImportPreview &preview, int column)
{
    // Reads the preview's own model, so the values come in the file's order even when the view is
    // sorted.
    QStringList values;
    for (int row = 0; row < preview.model()->rowCount(); ++row)
        values << preview.model()->item(row, column)->text();
    return values;
}

} // namespace

class TestDataMenu : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuComesAfterDatabaseWithKeysAndNames();
    void previewMarksRefusedRowsAndImportStoresAll();
    void aFileWithRefusedRowsIsNotImported();
    void aCancelledImportStoresNothing();
    void exportWritesTheChosenFile();
    void previewSortsByTheHeadingClickedAndCountsItsRows();

private:
    // Members are destroyed in reverse order, so the form goes before the database it has open,
    // the same order cleanup() keeps.
    std::unique_ptr<TemporaryUser> m_user;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<app::Form2> m_form;
};

void TestDataMenu::initTestCase()
{
    m_user = std::make_unique<TemporaryUser>();
    gui::installFontSubstitutes();
}

void TestDataMenu::init()
{
    m_db = std::make_unique<TestDb>();
    // Added before Load(), so the form opens over a database that already has its one student.
    m_db->addStudent("A0800001", "王小明", "101");
    m_form = std::make_unique<app::Form2>(m_db->path());
    m_form->Load();
}

void TestDataMenu::cleanup()
{
    m_form.reset();
    m_db.reset();
    // Calls TemporaryUser's own reset() and keeps the object for the next test, whereas the two
    // lines above destroy what they point to.
    m_user->reset();
}

void TestDataMenu::menuComesAfterDatabaseWithKeysAndNames()
{
    const QList<QAction *> menus = m_form->menuBar()->actions();
    QStringList titles;
    for (const QAction *menu : menus)
        titles << menu->text();
    // mid(3) runs to the end of the list, so this also proves that Help is last and that Data sits
    // at index 4, which the next line relies on.
    QCOMPARE(titles.mid(3), (QStringList{"&Database", "D&ata", "&Help"}));
    QMenu *data = menus.at(4)->menu();
    QCOMPARE(data->accessibleName(), QString("Data"));
    QStringList items;
    // The object names are compared along with the texts because the other tests find their
    // actions by these names through item().
    for (const QAction *action : data->actions())
        items << (action->isSeparator() ? QString("-") : action->objectName() + ":" + action->text());
    QCOMPARE(items, (QStringList{"importStudents:Import &students…", "importCourses:Import &courses…",
                                 "importRegistrations:Import &registrations…", "-", "exportData:&Export…", "-",
                                 "showHistory:&History…"}));
}

void TestDataMenu::previewMarksRefusedRowsAndImportStoresAll()
{
    ScopedScriptedDialogs messages;
    ScopedDataDialogs dialogs;
    QTemporaryDir dir;
    const QString csv = dir.filePath("new.csv");
    writeFile(csv, "student_no,cname,class\nA0800002,李大華,102\nA0800003,陳,103\n");
    dialogs->files.enqueue(csv);
    // Shows that the callback ran at all; without it, a preview that never opened would skip the
    // checks inside unnoticed.
    bool inspected = false;
    dialogs->inspect = [&](app::ImportPreview &preview) {
        inspected = true;
        QCOMPARE(previewColumn(preview, 0), (QStringList{"2", "3"}));
        QCOMPARE(previewColumn(preview, 1), (QStringList{"Add", "Add"}));
        QCOMPARE(previewColumn(preview, 3), (QStringList{"李大華", "陳"}));
        QVERIFY(preview.countsText().startsWith("2 rows: 2 to add, 0 to update, 0 refused."));
        QVERIFY(preview.importButton()->isEnabled());
        // Checking stored nothing.
        QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM student_data").toInt(), 1);
    };
    item(*m_form, "importStudents")->trigger();
    QVERIFY(inspected);
    // The student from init() plus the two from the file.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM student_data").toInt(), 3);
    QCOMPARE(messages->messages(), QStringList{"Imported new.csv: 2 students added, 0 updated."});
    QCOMPARE(dialogs->ended, 1);
}

void TestDataMenu::aFileWithRefusedRowsIsNotImported()
{
    ScopedScriptedDialogs messages;
    ScopedDataDialogs dialogs;
    QTemporaryDir dir;
    const QString csv = dir.filePath("courses.csv");
    writeFile(csv, "sub_no,sub_name,credit\n0001,國文,3\n001,英文,2\n0003,數學,4\n");
    dialogs->files.enqueue(csv);
    dialogs->inspect = [](app::ImportPreview &preview) {
        QCOMPARE(previewColumn(preview, 1),
                 (QStringList{"Add", "Refused: sub_no \"001\" must be exactly 4 characters, not 3", "Add"}));
        // Row 1, column 2 is the sub_no cell holding "001", the value that was refused.
        QCOMPARE(preview.model()->item(1, 2)->background().color(), QColor(255, 210, 210));
        QVERIFY(preview.countsText().contains("1 refused"));
        QVERIFY(!preview.importButton()->isEnabled());
    };
    dialogs->importAnswer = false;
    item(*m_form, "importCourses")->trigger();
    // The two rows marked Add are not stored either: one refused row holds back the whole file.
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM course").toInt(), 0);
    QVERIFY(messages->messages().isEmpty());
}

void TestDataMenu::aCancelledImportStoresNothing()
{
    ScopedScriptedDialogs messages;
    ScopedDataDialogs dialogs;
    QTemporaryDir dir;
    const QString csv = dir.filePath("many.csv");
    QByteArray text("student_no,cname\n");
    // The file has to be long enough for progress to be reported a second time, since the cancel
    // comes at that call.
    for (int i = 0; i < 700; ++i)
        text += "S" + QByteArray::number(i).rightJustified(7, '0') + ",名\n";
    writeFile(csv, text);
    dialogs->files.enqueue(csv);
    dialogs->cancelAtCall = 2;
    item(*m_form, "importStudents")->trigger();
    // Exactly two calls: the import stops at the refusal and does not ask again.
    QCOMPARE(dialogs->progressLabels.size(), 2);
    QCOMPARE(dialogs->progressLabels.first(), QString("Importing many.csv…"));
    QCOMPARE(messages->messages(), QStringList{"The import was cancelled. Nothing was stored."});
    QCOMPARE(m_db->scalar("SELECT COUNT(*) FROM student_data").toInt(), 1);
    // The cancelled import must also have ended its transaction, or later work on this session
    // would run inside it.
    QVERIFY(!m_form->session().database().inTransaction());
}

void TestDataMenu::exportWritesTheChosenFile()
{
    ScopedScriptedDialogs messages;
    ScopedDataDialogs dialogs;
    QTemporaryDir dir;
    dialogs->exportChoice = {"student_data", dir.filePath("students.csv")};
    item(*m_form, "exportData")->trigger();
    // Twenty bytes are the three of the UTF-8 byte order mark and the seventeen of
    // "student_no,cname,". The \xBF escape ends where it should only because "s" is not a
    // hexadecimal digit.
    QCOMPARE(fileBytes(dir.filePath("students.csv")).left(20), QByteArray("\xEF\xBB\xBFstudent_no,cname,"));
    QCOMPARE(messages->messages(), QStringList{"Wrote 1 rows to students.csv."});

    dialogs->exportChoice = {"classlist", dir.filePath("classlist.xlsx")};
    item(*m_form, "exportData")->trigger();
    // An .xlsx file is a ZIP package, and those begin with the bytes "PK".
    QVERIFY(fileBytes(dir.filePath("classlist.xlsx")).startsWith("PK"));
}

// The file's line numbers sort as numbers, not as text ("10" after "9"); the model
// keeps the file's order, and the line under the rows counts them.
void TestDataMenu::previewSortsByTheHeadingClickedAndCountsItsRows()
{
    ScopedScriptedDialogs messages;
    ScopedDataDialogs dialogs;
    QTemporaryDir dir;
    const QString csv = dir.filePath("eleven.csv");
    QByteArray text("student_no,cname\n");
    for (int i = 0; i < 11; ++i)
        text += "S" + QByteArray::number(i).rightJustified(7, '0') + ",名\n";
    writeFile(csv, text);
    dialogs->files.enqueue(csv);
    dialogs->importAnswer = false;
    QStringList lines;
    QString count;
    dialogs->inspect = [&](app::ImportPreview &preview) {
        preview.show();
        // The header needs its real geometry before a click position can be worked out from it.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QHeaderView *header = preview.view()->horizontalHeader();
        const QPoint onLine(header->sectionViewportPosition(0) + 4, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onLine);
        // The second click turns the order to descending. Ascending order would look just like the
        // file's order and prove nothing about sorting.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onLine);
        const QAbstractItemModel *shown = preview.view()->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            lines << shown->index(row, 0).data().toString();
        count = preview.findChild<QLabel *>("rowCount")->text();
        QCOMPARE(previewColumn(preview, 0).first(), QString("2"));
        preview.hide();
    };
    item(*m_form, "importStudents")->trigger();
    // Sorted as text, descending order would start at "9" and end with "12", "11", "10". The list
    // also stays empty, and fails here, if the callback never ran.
    QCOMPARE(lines, (QStringList{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}));
    QVERIFY2(count.contains("11"), qPrintable(count));
}

QTEST_MAIN(TestDataMenu)
#include "tst_datamenu.moc"
