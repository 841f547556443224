// What the windows offer a login of each of the program's roles on a server: a reader
// reads only, a clerk undoes only its own changes and restores nothing, a head and the
// owner do everything. Databases on files have no logins: the server run only.
#include "appfixture.h"
#include "database.h"
#include "designededitors.h"
#include "editorfixture.h"
#include "firststart.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "historywindow.h"
#include "officedb.h"
#include "recordset.h"
#include "roles.h"
#include "scripteddialogs.h"
#include "statement.h"
#include "testdb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

using Command = ui::Command;
using store::Access;

// One login per role, the same name for the same role in every run.
QString loginFor(Access access)
{
    return access == Access::Owner ? OfficeDb::owner : "office_" + store::groupRoleName(access).section('_', 1);
}

QString uriAs(const OfficeDb &office, Access access)
{
    return access == Access::Owner ? office.uri() : office.grantedLogin(loginFor(access), access);
}

// A student, a course and a registration of them, saved by the owner.
void addOneOfEach(const OfficeDb &office)
{
    const auto db = store::Database::OpenDatabase(office.uri());
    db->Execute("INSERT INTO student_data (student_no, cname, class) VALUES (?, ?, ?)", {"A0800001", "王小明", "101"});
    db->Execute("INSERT INTO course (sub_no, sub_name, credit) VALUES (?, ?, ?)", {"0001", "國文", "2"});
    db->Execute("INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)",
                {"200103010001", "A0800001", "2001/03/01"});
    db->Execute("INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)", {"200103010001", "0001"});
}

qint64 count(const OfficeDb &office, const QString &table)
{
    store::Statement rows = store::Database::OpenDatabase(office.uri())->Read("SELECT count(*) FROM " + table);
    return rows.next() ? rows.integer(0) : -1;
}

QStringList without(QStringList roles, const QStringList &gone)
{
    for (const QString &role : gone)
        roles.removeAll(role);
    return roles;
}

QAction *action(QWidget &form, const char *name)
{
    auto *found = form.findChild<QAction *>(name);
    if (!found)
        qFatal("no action %s", name);
    return found;
}

const QString kReaderNote = "You may read this database but not change it (role school_reader).";
const QString kRestoreRefusal = "Only the owner of the tables or a head of the office may restore.";

} // namespace

Q_DECLARE_METATYPE(store::Access)

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void editorsOfferAReaderNoWrite_data();
    void editorsOfferAReaderNoWrite();
    void aReadersSaveForcedThroughIsRefusedPlainly();
    void menusAndUndoFollowTheRole_data();
    void menusAndUndoFollowTheRole();
    void theMenusFollowTheDatabaseOpened();

private:
    std::unique_ptr<TemporaryUser> m_user;
};

void TestAccess::initTestCase()
{
    if (!TestDb::onServer())
        QSKIP("roles are a server's; a database file's user owns it");
    m_user = std::make_unique<TemporaryUser>();
}

void TestAccess::init()
{
    m_user->reset();
}

void TestAccess::editorsOfferAReaderNoWrite_data()
{
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<Access>("access");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("note");
    const QStringList writes{"Add", "Modify", "Delete"};
    const struct {
        const char *name;
        Editor editor;
        QStringList browsing;
    } editors[] = {
        {"students", Editor::Students, states::browsing},
        {"courses", Editor::Courses, states::browsingNoMoves},
        {"course selection", Editor::Selection, states::browsing},
    };
    for (const auto &e : editors) {
        QTest::addRow("%s, reader", e.name) << e.editor << Access::Reader << without(e.browsing, writes)
                                            << kReaderNote;
        QTest::addRow("%s, clerk", e.name) << e.editor << Access::Clerk << e.browsing << QString();
        QTest::addRow("%s, head", e.name) << e.editor << Access::Head << e.browsing << QString();
    }
}

// Find, the moves and End stay; no command that writes, and a line saying why.
void TestAccess::editorsOfferAReaderNoWrite()
{
    QFETCH(Editor, editor);
    QFETCH(Access, access);
    QFETCH(QStringList, enabled);
    QFETCH(QString, note);
    OfficeDb office("access_editors");
    addOneOfEach(office);
    EditorFixture fixture;
    fixture.session.open(uriAs(office, access));
    openEditor(fixture, editor);
    QCOMPARE(fixture.enabled(), enabled);

    auto *line = fixture.child<QLabel>("readOnlyNote");
    QCOMPARE(line->isVisible(), !note.isEmpty());
    QCOMPARE(line->text(), note);
    QCOMPARE(line->accessibleName(), note);
    if (!note.isEmpty()) {
        // Nothing designed is covered by it.
        for (const QWidget *child : fixture.editor()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(child == line || !child->isVisible() || !child->geometry().intersects(line->geometry()),
                     qPrintable(child->objectName()));
        // The moves read as ever.
        if (fixture.button(Command::Last))
            QVERIFY(fixture.press(Command::Last));
    }
    QVERIFY(fixture.dialogs->messages().filter("permission").isEmpty());
}

// A Save a reader gets to all the same (a button enabled by other means) is the
// server's to refuse: the user reads its refusal as a plain message, nothing is stored,
// and the editor is still there.
void TestAccess::aReadersSaveForcedThroughIsRefusedPlainly()
{
    OfficeDb office("access_forced");
    addOneOfEach(office);
    EditorFixture fixture;
    fixture.session.open(uriAs(office, Access::Reader));
    auto *form = fixture.open<students::Form1>();
    fixture.button(Command::Add)->setEnabled(true);
    QVERIFY(fixture.press(Command::Add));
    QCOMPARE(fixture.enabled(), QStringList{"Cancel"});
    EditorFixture::type(fixture.child<QLineEdit>("Text1_0"), "A0800002");
    EditorFixture::type(fixture.child<QLineEdit>("Text1_1"), "李大同");
    fixture.button(Command::Save)->setEnabled(true);
    fixture.dialogs->calls.clear();
    QVERIFY(fixture.press(Command::Save));

    const QStringList messages = fixture.dialogs->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("permission denied"), qPrintable(messages.first()));
    QCOMPARE(count(office, "student_data"), 1);
    QVERIFY(fixture.isOpen());
    QCOMPARE(form->records()->Fields(0).toString(), QString("A0800001"));
}

void TestAccess::menusAndUndoFollowTheRole_data()
{
    QTest::addColumn<Access>("access");
    QTest::addColumn<bool>("restores");
    QTest::addColumn<bool>("imports");
    QTest::addColumn<bool>("undoesOthers");
    QTest::addColumn<bool>("undoesOwn");
    QTest::newRow("reader") << Access::Reader << false << false << false << false;
    QTest::newRow("clerk") << Access::Clerk << false << true << false << true;
    QTest::newRow("head") << Access::Head << true << true << true << true;
    QTest::newRow("owner") << Access::Owner << true << true << true << true;
}

// Restore and Import as the role allows, the reason as status tip and tooltip; in the
// History window Undo of the owner's change and of the login's own.
void TestAccess::menusAndUndoFollowTheRole()
{
    QFETCH(Access, access);
    QFETCH(bool, restores);
    QFETCH(bool, imports);
    QFETCH(bool, undoesOthers);
    QFETCH(bool, undoesOwn);
    OfficeDb office("access_menus");
    addOneOfEach(office);
    const QString uri = uriAs(office, access);
    if (store::mayWrite(access))
        store::Database::OpenDatabase(uri)->Execute("UPDATE course SET credit = ? WHERE sub_no = ?", {"3", "0001"});

    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(uri);
    QVERIFY(app::openAtStart(form));
    QAction *restore = action(form, "restoreDatabase");
    QCOMPARE(restore->isEnabled(), restores);
    QCOMPARE(restore->statusTip(), restores ? QString() : kRestoreRefusal);
    QCOMPARE(restore->toolTip(), restores ? QString("Restore…") : kRestoreRefusal);
    for (const char *name : {"importStudents", "importCourses", "importRegistrations"}) {
        QCOMPARE(action(form, name)->isEnabled(), imports);
        QCOMPARE(action(form, name)->statusTip(), imports ? QString() : kReaderNote);
    }
    QVERIFY(action(form, "backUpDatabase")->isEnabled());
    QVERIFY(action(form, "exportData")->isEnabled());

    action(form, "showHistory")->trigger();
    auto *window = form.findChild<app::HistoryWindow *>();
    QVERIFY(window);
    auto *view = window->findChild<QTableView *>("historyView");
    auto *undo = window->findChild<QPushButton *>("undoChange");
    const QString owner = OfficeDb::owner;
    const QString login = loginFor(access);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString who = view->model()->index(row, 1).data().toString();
        view->selectRow(row);
        const bool own = who == login;
        QCOMPARE(undo->isEnabled(), own ? undoesOwn : undoesOthers);
        QCOMPARE(undo->toolTip().isEmpty(), undo->isEnabled());
        if (!own && !undoesOthers && store::mayWrite(access))
            QVERIFY2(undo->toolTip().contains(owner), qPrintable(undo->toolTip()));
    }
    // Both kinds of change were there to try.
    QVERIFY(view->model()->match(view->model()->index(0, 1), Qt::DisplayRole, owner).size() > 0);
    if (store::mayWrite(access) && access != Access::Owner)
        QVERIFY(view->model()->match(view->model()->index(0, 1), Qt::DisplayRole, login).size() > 0);
    window->close();
}

// Opening a database as another login takes that login's role; closing leaves them
// disabled as everything that needs a database is with none open.
void TestAccess::theMenusFollowTheDatabaseOpened()
{
    OfficeDb office("access_switch");
    ScopedScriptedDialogs dialogs;
    ScopedShellDialogs shell;
    app::Form2 form(uriAs(office, Access::Clerk));
    QVERIFY(app::openAtStart(form));
    QAction *restore = action(form, "restoreDatabase");
    QAction *import = action(form, "importStudents");
    QVERIFY(!restore->isEnabled());

    form.session().open(uriAs(office, Access::Reader));
    QVERIFY(!restore->isEnabled());
    QVERIFY(!import->isEnabled());
    QCOMPARE(import->statusTip(), kReaderNote);

    form.session().open(uriAs(office, Access::Head));
    QVERIFY(restore->isEnabled());
    QVERIFY(import->isEnabled());
    QCOMPARE(restore->statusTip(), QString());

    // An editor open over the window locks its menus; a clerk's database opened
    // meanwhile keeps Restore disabled when the lock is lifted.
    form.setEnabled(false);
    QVERIFY(!restore->isEnabled());
    form.session().open(uriAs(office, Access::Clerk));
    form.setEnabled(true);
    QVERIFY(!restore->isEnabled());
    QVERIFY(import->isEnabled());

    // With none open neither is offered, whatever the last login was allowed.
    form.session().close();
    for (QAction *item : {restore, import}) {
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->statusTip(), QString("Open or create a database first."));
    }
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
