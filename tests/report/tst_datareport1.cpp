#include "datareport1.h"
#include "reportfixture.h"
#include "scripteddialogs.h"
#include "units.h"

#include <QApplication>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using report::DataReport1;

namespace {

DataReport1 *reportWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<DataReport1 *>(widget))
            return window;
    return nullptr;
}

} // namespace

class TestDataReport1 : public QObject {
    Q_OBJECT
private slots:
    void init() { ui::installFontSubstitutes(); }
    void cleanup();
    void dataCannotBeOpened_data();
    void dataCannotBeOpened();
    void previewBesideTheMainWindow();
    void pageNavigation();
    void exportFromThePreview();
    void exportWhileTheDatabaseIsBusy();
};

void TestDataReport1::cleanup()
{
    while (DataReport1 *window = reportWindow()) {
        window->close();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void TestDataReport1::dataCannotBeOpened_data()
{
    QTest::addColumn<bool>("createFile");
    QTest::addColumn<QString>("description");
    QTest::newRow("no file") << false << "unable to open database file";
    QTest::newRow("missing tables") << true << "no such table";
}

void TestDataReport1::dataCannotBeOpened()
{
    QFETCH(bool, createFile);
    QFETCH(QString, description);
    QTemporaryDir dir;
    const QString path = dir.filePath("School.MDB");
    if (createFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly)); // an empty file: a database without tables
    }
    ScopedScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.show();
    report::showDataReport1(path, &mainWindow);

    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY2(dialogs->messages().first().contains(description), qPrintable(dialogs->messages().first()));
    QVERIFY(!reportWindow());
    QVERIFY(mainWindow.isEnabled());
}

void TestDataReport1::previewBesideTheMainWindow()
{
    TestDb db;
    fillEdgeCases(db);
    ScopedScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.show();
    report::showDataReport1(db.path(), &mainWindow);

    DataReport1 *window = reportWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("DataReport1"));
    QCOMPARE(window->size(), QSize(ui::px(9504), ui::px(6864)));
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(mainWindow.isEnabled());
    QTRY_VERIFY(window->isReady());
    QCOMPARE(window->pageCount(), 1);
    QVERIFY(!window->findChild<QLabel *>("pageView")->pixmap().isNull());
    QVERIFY(dialogs->calls.isEmpty());

    // The page as the user sees it, for a look by hand.
    if (qEnvironmentVariableIsSet("REPORT_SCREENSHOT"))
        window->grab().save(qEnvironmentVariable("REPORT_SCREENSHOT"));
}

void TestDataReport1::pageNavigation()
{
    TestDb db;
    fillLongCourse(db, 300);
    ScopedScriptedDialogs dialogs;
    report::showDataReport1(db.path(), nullptr);
    DataReport1 *window = reportWindow();
    QVERIFY(window);
    QTRY_VERIFY(window->isReady());
    QCOMPARE(window->pageCount(), 7);

    auto *next = window->findChild<QToolButton *>("nextPage");
    auto *previous = window->findChild<QToolButton *>("previousPage");
    auto *first = window->findChild<QToolButton *>("firstPage");
    auto *last = window->findChild<QToolButton *>("lastPage");
    auto *pageBox = window->findChild<QSpinBox *>("pageNumber");
    QVERIFY(!previous->isEnabled() && !first->isEnabled() && next->isEnabled() && last->isEnabled());

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);
    QCOMPARE(pageBox->value(), 2);
    QTest::mouseClick(last, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 6);
    QVERIFY(!next->isEnabled() && !last->isEnabled() && previous->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 5);
    pageBox->setValue(3);
    QCOMPARE(window->currentPage(), 2);
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(window->currentPage(), 0);
    QVERIFY(dialogs->calls.isEmpty());
}

void TestDataReport1::exportFromThePreview()
{
    TestDb db;
    fillLongCourse(db, 120);
    ScopedScriptedDialogs dialogs;
    report::showDataReport1(db.path(), nullptr);
    DataReport1 *window = reportWindow();
    QTRY_VERIFY(window->isReady());

    QTemporaryDir dir;
    const QString pdf = dir.filePath("DataReport1.pdf");
    QVERIFY(window->exportToPdf(pdf));
    QCOMPARE(pdfPages(pdf).size(), window->pageCount());

    // A file that cannot be written: the description, and the window stays.
    QVERIFY(!window->exportToPdf(dir.filePath("no/folder/x.pdf")));
    QCOMPARE(dialogs->messages().size(), 1);
    QVERIFY(dialogs->messages().first().contains("x.pdf"));
    QVERIFY(reportWindow());
}

// The rows wait for another connection's lock: the window's events go on being
// handled meanwhile (here the timer that lets the lock go).
void TestDataReport1::exportWhileTheDatabaseIsBusy()
{
    TestDb db;
    fillLongCourse(db, 120);
    ScopedScriptedDialogs dialogs;
    report::showDataReport1(db.path(), nullptr);
    DataReport1 *window = reportWindow();
    QTRY_VERIFY(window->isReady());

    db.exec("BEGIN EXCLUSIVE");
    bool released = false;
    QTimer::singleShot(200, window, [&] {
        db.exec("COMMIT");
        released = true;
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath("DataReport1.pdf");
    QVERIFY(window->exportToPdf(pdf));
    QVERIFY(released);
    QCOMPARE(pdfPages(pdf).size(), window->pageCount());
    QVERIFY(dialogs->calls.isEmpty());
}

QTEST_MAIN(TestDataReport1)
#include "tst_datareport1.moc"
