/*
 * Drives the report preview as a user does, with clicks and keys on widgets found by object name,
 * and checks what the window shows. Some tests read a real database, where pages and the page
 * count arrive later and have to be waited for; others use a scripted page source to set the order
 * of events exactly. Message boxes and file dialogs are replaced by scripted ones that record each
 * call. Page indexes in the code start at 0, while the page box and labels start at 1.
 */
#include "datareport1.h"
#include "filedialogs.h"
#include "reportfixture.h"
#include "scripteddialogs.h"
#include "units.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QQueue>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using report::DataReport1;

namespace {

// Finds the window among the top-level widgets, hidden ones included; null when none exists.
DataReport1 *reportWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<DataReport1 *>(widget))
            return window;
    return nullptr;
}

// Opens the preview on a database file and waits for its first page.
DataReport1 *openPreview(const QString &databasePath)
{
    report::showDataReport1(databasePath, nullptr);
    DataReport1 *window = reportWindow();
    // A window that is already ready would not signal again, and waiting would use up the ten
    // seconds. The result of the wait is not passed on, so callers check isReady() themselves when
    // they need the page.
    if (window && !window->isReady())
        QSignalSpy(window, &DataReport1::ready).wait(10000);
    return window;
}

// Presses a button (or anything that moves the page) and waits for the page it shows.
bool moveTo(DataReport1 *window, const std::function<void()> &move, int expected)
{
    // The spy has to exist before the move, because the page may be shown during the call itself.
    // In that case shown is already filled and no wait follows. expected is an index from 0.
    QSignalSpy shown(window, &DataReport1::pageShown);
    move();
    return (!shown.isEmpty() || shown.wait(10000)) && window->currentPage() == expected;
}

// A page source the test drives: it records what the window asks for and answers
// when told.
class ScriptedSource : public report::PageSource {
public:
    int knownPages() const override { return known; }
    bool isComplete() const override { return complete; }
    // Only notes the index; no page arrives until the test calls answer().
    void requestPage(int index) override { requests << index; }

    void layOut(int pages, bool done, double counted)
    {
        // The fields change before the signal goes out, so a slot that asks knownPages() or
        // isComplete() sees the new state.
        known = pages;
        complete = done;
        emit layoutChanged(pages, done, counted);
    }
    // Sends the same small page for whichever index is given, whether or not it was requested.
    void answer(int index) { emit pageRead(index, {{{report::Section::PageHeader}, {"Title", "1/1/2001", "Print"}}}); }

    int known = 0;
    bool complete = false;
    QList<int> requests;
};

// The file dialogs for the test: what each offered, and the files chosen in turn;
// cancelled once none is left.
class ScriptedFileDialogs : public ui::FileDialogs {
public:
    QString fileName(const ui::FileRequest &request) override
    {
        // The request is recorded even when the dialog is then cancelled, so a test can check what
        // was offered without writing a file.
        requests << request;
        return answers.isEmpty() ? QString() : answers.dequeue();
    }

    QList<ui::FileRequest> requests;
    QQueue<QString> answers;
};

} // namespace

class TestDataReport1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { gui::installFontSubstitutes(); }
    void cleanup();
    void dataCannotBeOpened_data();
    void dataCannotBeOpened();
    void previewBesideTheMainWindow();
    void pageNavigationKeepsTheZoom();
    void lastPageWaitsForTheCount();
    void failuresShowOverTheWindow();
    void exportWhileTheDatabaseIsBusy();
    void escapeAndCtrlWClose_data();
    void escapeAndCtrlWClose();
    void exportSuggestsANameAndSaysWhereItWrote();

private:
    // A member, so the folder outlives the single tests and is removed with the test object.
    QTemporaryDir m_settings;
};

// The folders the file dialogs remember go to settings of the test's own.
void TestDataReport1::initTestCase()
{
    // The path has to be set before any QSettings object is made for it to take effect; the two
    // names below then choose the settings file within it.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QCoreApplication::setOrganizationName("school-office-test");
    QCoreApplication::setApplicationName("report_window");
}

// Closing only schedules the deletion, as the window has WA_DeleteOnClose. The deferred delete is
// therefore delivered by hand; without it the loop would find the same window again and not end.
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
    QTest::newRow("no file") << false << "Could not find the database file";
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

    // The message is already recorded when showDataReport1 returns, and there must be just one. No
    // preview may be left behind and the main window has to stay usable.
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
    QCOMPARE(window->size(), QSize(gui::px(9504), gui::px(6864)));
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(mainWindow.isEnabled());
    // The window must be up before its first page is ready: a signal sent before this spy was made
    // would be missed and the wait would fail.
    QVERIFY(QSignalSpy(window, &DataReport1::ready).wait(10000));
    QCOMPARE(window->currentPage(), 0);
    // Counting the pages may go on after the first page shows, so the final state is polled for.
    QTRY_VERIFY(window->isPageCountFinal());
    QCOMPARE(window->pageCount(), 1);
    QCOMPARE(window->findChild<QLabel *>("pageCount")->text(), QString("of 1"));
    QVERIFY(!window->findChild<QLabel *>("pageView")->pixmap().isNull());
    QCOMPARE(window->findChild<QLabel *>("pageView")->accessibleName(), QString("Page 1"));
    QVERIFY(!window->findChild<QWidget *>("pageArea")->accessibleName().isEmpty());
    QVERIFY(dialogs->calls.isEmpty());

    // The page as the user sees it, for a look by hand.
    if (qEnvironmentVariableIsSet("REPORT_SCREENSHOT"))
        window->grab().save(qEnvironmentVariable("REPORT_SCREENSHOT"));
}

// The buttons and the page box move through the pages; the page keeps its size at
// "Page width" whichever page shows.
void TestDataReport1::pageNavigationKeepsTheZoom()
{
    TestDb db;
    fillLongCourse(db, 300);
    ScopedScriptedDialogs dialogs;
    DataReport1 *window = openPreview(db.path());
    QVERIFY(window && window->isReady());
    QCOMPARE(window->zoom(), 0.0);

    auto *next = window->findChild<QToolButton *>("nextPage");
    auto *previous = window->findChild<QToolButton *>("previousPage");
    auto *first = window->findChild<QToolButton *>("firstPage");
    auto *last = window->findChild<QToolButton *>("lastPage");
    auto *pageBox = window->findChild<QSpinBox *>("pageNumber");
    auto *view = window->findChild<QLabel *>("pageView");
    const QSize pageSize = view->pixmap().size();
    // Rules out a missing or tiny picture, which would make the later size comparisons worthless.
    QVERIFY(pageSize.width() > 400);
    QVERIFY(!previous->isEnabled() && !first->isEnabled() && next->isEnabled() && last->isEnabled());

    // Returns a function that clicks when called, so that moveTo can set up its spy before the
    // click happens.
    const auto click = [](QToolButton *button) { return [button] { QTest::mouseClick(button, Qt::LeftButton); }; };
    // Index 1 is the second page, so the box shows 2.
    QVERIFY(moveTo(window, click(next), 1));
    QCOMPARE(pageBox->value(), 2);
    QCOMPARE(view->accessibleName(), QString("Page 2"));
    QCOMPARE(view->pixmap().size(), pageSize);
    // The 300 students fill seven pages, so the last index is 6. Reaching it means the count is
    // complete, hence the final check and "of 7" without a plus sign.
    QVERIFY(moveTo(window, click(last), 6));
    QVERIFY(window->isPageCountFinal());
    QCOMPARE(window->pageCount(), 7);
    QCOMPARE(window->findChild<QLabel *>("pageCount")->text(), QString("of 7"));
    QVERIFY(!next->isEnabled() && !last->isEnabled() && previous->isEnabled());
    QVERIFY(moveTo(window, click(previous), 5));
    // The box counts from 1: entering 3 leads to index 2.
    QVERIFY(moveTo(window, [pageBox] { pageBox->setValue(3); }, 2));
    QVERIFY(moveTo(window, click(first), 0));
    QCOMPARE(view->pixmap().size(), pageSize);
    QVERIFY(!first->isEnabled());
    QVERIFY(dialogs->calls.isEmpty());
}

// Until every page is counted the window offers the pages laid out so far; "Last
// page" then waits under a progress dialog that follows the count and can cancel.
void TestDataReport1::lastPageWaitsForTheCount()
{
    ScopedScriptedDialogs dialogs;
    auto *source = new ScriptedSource;
    DataReport1 window(report::ReportDocument("School.MDB", "1/1/2001"), source);
    window.show();
    // Two pages known and more to come, which the label shows as "2+". Nothing moves in this test
    // unless the source is told to.
    source->layOut(2, false, 0);
    source->answer(0);
    QVERIFY(window.isReady());
    QCOMPARE(window.findChild<QLabel *>("pageCount")->text(), QString("of 2+"));
    auto *last = window.findChild<QToolButton *>("lastPage");
    auto *next = window.findChild<QToolButton *>("nextPage");
    QVERIFY(last->isEnabled() && next->isEnabled());

    // Two rounds on the same window: the first is cancelled, the second runs to the last page.
    for (bool cancel : {true, false}) {
        QTest::mouseClick(last, Qt::LeftButton);
        // The index of the last page is not known yet, so the window asks for -1.
        QCOMPARE(source->requests.last(), -1);
        auto *counting = window.findChild<QProgressDialog *>("countingPages");
        QVERIFY(counting && counting->isVisible());
        QCOMPARE(counting->windowModality(), Qt::WindowModal);
        source->layOut(40, false, 0.25);
        // The share 0.25 of the count shows as 25 in the dialog.
        QCOMPARE(counting->value(), 25);
        QCOMPARE(window.findChild<QLabel *>("pageCount")->text(), QString("of 40+"));
        if (cancel) {
            QTest::mouseClick(counting->findChild<QPushButton *>(), Qt::LeftButton);
            // The dialog goes away through the event loop, so its absence is polled for.
            QTRY_VERIFY(!window.findChild<QProgressDialog *>("countingPages"));
            source->answer(99); // the count ends later: the window stays on its page
            QCOMPARE(window.currentPage(), 0);
            continue;
        }
        // The layout comes first, so that index 99 is known as the last of 100 pages when its
        // content arrives.
        source->layOut(100, true, 1);
        source->answer(99);
        QCOMPARE(window.currentPage(), 99);
        QTRY_VERIFY(!window.findChild<QProgressDialog *>("countingPages"));
    }
    QCOMPARE(window.findChild<QLabel *>("pageCount")->text(), QString("of 100"));
    // On the last page of a complete count there is nothing further to move to.
    QVERIFY(!last->isEnabled() && !next->isEnabled());
    QVERIFY(dialogs->calls.isEmpty());
}

// A failed export or read is shown over the preview, with no progress box left
// open behind the message.
void TestDataReport1::failuresShowOverTheWindow()
{
    TestDb db;
    fillLongCourse(db, 120);
    ScopedScriptedDialogs dialogs;
    DataReport1 *window = openPreview(db.path());
    QVERIFY(window && window->isReady());

    QTemporaryDir dir;
    const QString pdf = dir.filePath("DataReport1.pdf");
    QVERIFY(window->exportToPdf(pdf));
    QTRY_VERIFY(window->isPageCountFinal());
    QCOMPARE(pdfPages(pdf).size(), window->pageCount());
    QVERIFY(dialogs->calls.isEmpty());

    QStringList showingWithTheMessage;
    // Runs while the message is up and notes the class of each visible top-level widget. A
    // progress dialog still open would show as a second name beside the preview.
    dialogs->whileMessageShows = [&] {
        for (const QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                showingWithTheMessage << widget->metaObject()->className();
    };
    // The folder does not exist inside the fresh temporary one, so the file cannot be created.
    QVERIFY(!window->exportToPdf(dir.filePath("no/folder/x.pdf")));
    // The callback holds a reference to the local list and further messages follow, so it is taken
    // out once it has done its work.
    dialogs->whileMessageShows = nullptr;
    QCOMPARE(dialogs->calls.size(), 1);
    const ScriptedDialogs::Call &exportFailure = dialogs->calls.first();
    QVERIFY(exportFailure.text.contains("x.pdf"));
    QCOMPARE(exportFailure.owner.data(), window);
    QCOMPARE(showingWithTheMessage, QStringList{"report::DataReport1"});
    QVERIFY(reportWindow());

    // A page that cannot be read while another connection holds the file: the
    // message, the page shown stays, and asking again reads it once the lock goes.
    db.exec("BEGIN EXCLUSIVE");
    auto *next = window->findChild<QToolButton *>("nextPage");
    // The page source is a child of the window, which is how the test reaches its signal.
    QSignalSpy failed(window->findChild<report::PageSource *>(), &report::PageSource::failed);
    QTest::mouseClick(next, Qt::LeftButton);
    // The ten seconds have to cover the time the reader waits for the lock before it gives up.
    QVERIFY(failed.wait(10000));
    QCOMPARE(dialogs->calls.size(), 2);
    QVERIFY2(dialogs->calls.last().text.contains("database is locked"), qPrintable(dialogs->calls.last().text));
    QCOMPARE(dialogs->calls.last().owner.data(), window);
    QCOMPARE(window->currentPage(), 0);
    db.exec("COMMIT");
    // The same click again: a failed read must not leave the page marked as requested, or this
    // second try would never reach the source.
    QVERIFY(moveTo(window, [next] { QTest::mouseClick(next, Qt::LeftButton); }, 1));

    // A failure sent before any page has arrived; its text must reach the message unchanged, with
    // this window as owner.
    auto *source = new ScriptedSource;
    DataReport1 other(report::ReportDocument(db.path(), "1/1/2001"), source);
    other.show();
    emit source->failed("database is locked");
    QCOMPARE(dialogs->calls.size(), 3);
    QCOMPARE(dialogs->calls.last().text, QString("database is locked"));
    QCOMPARE(dialogs->calls.last().owner.data(), &other);
}

// The rows wait for another connection's lock: the window's events go on being
// handled meanwhile (here the timer that lets the lock go).
void TestDataReport1::exportWhileTheDatabaseIsBusy()
{
    TestDb db;
    fillLongCourse(db, 120);
    ScopedScriptedDialogs dialogs;
    DataReport1 *window = openPreview(db.path());
    QVERIFY(window && window->isReady());
    // The count is finished before the lock is taken, so it cannot be caught by the lock itself
    // and pageCount() is settled for the comparison below.
    QTRY_VERIFY(window->isPageCountFinal());

    db.exec("BEGIN EXCLUSIVE");
    bool released = false;
    // The timer can fire only if events are handled inside exportToPdf. An export that blocked
    // them would keep the lock in place and could not get its rows.
    QTimer::singleShot(200, window, [&] {
        db.exec("COMMIT");
        released = true;
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath("DataReport1.pdf");
    QVERIFY(window->exportToPdf(pdf));
    // Shows that the export really lasted until the lock went, rather than finishing without
    // reading.
    QVERIFY(released);
    QCOMPARE(pdfPages(pdf).size(), window->pageCount());
    QVERIFY(dialogs->calls.isEmpty());
}

void TestDataReport1::escapeAndCtrlWClose_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
}

void TestDataReport1::escapeAndCtrlWClose()
{
    QFETCH(QKeySequence, key);
    TestDb db;
    fillEdgeCases(db);
    ScopedScriptedDialogs dialogs;
    // A QPointer, because the window deletes itself after closing and the pointer then turns null.
    QPointer<DataReport1> window = openPreview(db.path());
    QVERIFY(window);
    // Shortcuts are handled in the active window only, so the key must not be sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Sent to the page box, so a widget that takes keyboard input must not swallow the closing
    // key.
    QTest::keySequence(window->findChild<QSpinBox *>("pageNumber"), key);
    // Either outcome is accepted: already deleted, or closed with the deletion still pending.
    QVERIFY(!window || !window->isVisible());
}

// Export PDF offers <database>-class-lists-<date>.pdf beside the database, then in
// the folder last written to, and says below the page where it wrote the file.
void TestDataReport1::exportSuggestsANameAndSaysWhereItWrote()
{
    TestDb db;
    fillEdgeCases(db);
    ScopedScriptedDialogs dialogs;
    ui::FileDialogs::Override<ScriptedFileDialogs> files;
    QTemporaryDir out;
    const QString pdf = out.filePath("lists.pdf");
    // One answer for two exports: the second dialog finds the queue empty and counts as cancelled.
    files->answers << pdf;
    DataReport1 *window = openPreview(db.path());
    QVERIFY(window);
    auto *note = window->findChild<QLabel *>("previewNote");
    // The note stays hidden until there is a written file to name.
    QVERIFY(note->isHidden());
    auto *exportButton = window->findChild<QToolButton *>("exportPdf");
    QTest::mouseClick(exportButton, Qt::LeftButton);

    QCOMPARE(files->requests.size(), 1);
    const ui::FileRequest &offered = files->requests.first();
    QCOMPARE(offered.title, QString("Export PDF"));
    QVERIFY(offered.save);
    // "School" is the base name of the database file, and the date is today's, as in
    // School-class-lists-2001-03-01.pdf.
    QCOMPARE(offered.suggestedName, "School-class-lists-" + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf");
    QCOMPARE(offered.folder, QFileInfo(db.path()).absolutePath());
    QVERIFY(!pdfPages(pdf).isEmpty());
    QVERIFY(!note->isHidden());
    // The note shows the path with the platform's own separators, while pdf holds forward slashes.
    QVERIFY2(note->text().contains(QDir::toNativeSeparators(pdf)), qPrintable(note->text()));
    QVERIFY(dialogs->messages().isEmpty());

    // Cancelled, so nothing is written, but the request is recorded and has to offer the folder of
    // the first export instead of the database's.
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(files->requests.size(), 2);
    QCOMPARE(files->requests.last().folder, out.path());
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestDataReport1)
#include "tst_datareport1.moc"
