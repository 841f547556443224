/*
 * Gives each fixture a scratch database, an SQLite file or a PostgreSQL database as the
 * environment says, and hides the differences between the two from the tests. Fixture statements
 * go through the one connection in m_db, while reads and the writes of other programs or clerks
 * open connections of their own. On the server, a template with the schema is made once per
 * process and copied for each fixture. Store errors in the helpers that run statements become
 * std::runtime_error with the statement in the text.
 */
#include "testdb.h"

#include "database.h"
#include "dialect.h"
#include "recordset.h"
#include "roles.h"
#include "schema.h"
#include "statement.h"

#include <QCoreApplication>
#include <QFile>
#include <QUrl>
#include <QUrlQuery>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// The other exception type keeps a broken fixture from being caught as a StoreError that the test
// expects from the program.
[[noreturn]] void fail(const QString &statement, const store::StoreError &error)
{
    throw std::runtime_error((statement + ": " + error.description()).toStdString());
}

// Leaves out the check of the tables, as some databases opened here, such as a new template, do
// not have them yet.
std::shared_ptr<store::Database> openUnchecked(const QString &location)
{
    store::Database::OpenOptions options;
    options.checkTables = false;
    return store::Database::Open(location, options);
}

// Runs a statement on a file through SQLite's own library, as a program that is not
// this one would.
void sqliteWrite(const QString &path, const QString &statement, const QVariantList &values)
{
    // code carries the first failure through to the end: each later stage runs only while it is
    // SQLITE_OK, and the clean-up below is reached either way.
    sqlite3 *db = nullptr;
    sqlite3_stmt *prepared = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error and not a new, empty database.
    int code = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &prepared, nullptr);
    // SQLite numbers parameters from 1, so values.at(0) goes to parameter 1.
    for (int i = 0; code == SQLITE_OK && i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        // Text is bound with SQLITE_TRANSIENT, which makes SQLite copy it before the temporary
        // UTF-8 bytes are gone.
        if (value.isNull())
            code = sqlite3_bind_null(prepared, i + 1);
        else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
            code = sqlite3_bind_int64(prepared, i + 1, value.toLongLong());
        else
            code = sqlite3_bind_text(prepared, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
    }
    // Only a statement that runs to its end counts. One that returns a row leaves code at
    // SQLITE_OK and ends in the throw below.
    if (code == SQLITE_OK && sqlite3_step(prepared) == SQLITE_DONE)
        code = SQLITE_DONE;
    // The message belongs to the connection, so it is copied before the statement is finalized and
    // the connection closed.
    const std::string message = statement.toStdString() + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(prepared);
    sqlite3_close(db);
    if (code != SQLITE_DONE)
        throw std::runtime_error(message);
}

// SQLite's printf for one whole number ('S%05d', '%d'), so that the fixtures'
// statements that number rows serve both engines.
const QString kPrintf = QStringLiteral(
    "CREATE FUNCTION printf(format text, n bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$"
    " SELECT split_part(format, '%', 1)"
    " || lpad(n::text, greatest(coalesce(nullif(substring(format from '%0?([0-9]*)d'), '')::int, 0),"
    " length(n::text)), '0')"
    " || substring(format from '%0?[0-9]*d(.*)$') $$");

// The server's databases of this process: a template holding the schema, made
// once, and one copy of it per fixture. Names carry the process id, as the test
// programs run side by side.
class ServerDatabases {
public:
    static ServerDatabases &instance()
    {
        static ServerDatabases databases;
        return databases;
    }

    // Opened at first use and then kept for the process, so runs on SQLite files never need a
    // server.
    store::Database &admin()
    {
        if (!m_admin)
            m_admin = openUnchecked(TestDb::serverUri());
        return *m_admin;
    }

    QString create()
    {
        if (m_template.isEmpty()) {
            const QString name = prefix() + "template";
            admin().Execute("CREATE DATABASE " + name);
            std::shared_ptr<store::Database> db = openUnchecked(TestDb::serverDatabase(name));
            store::createSchema(*db);
            // Put into the template so that every copy has it. printf('S%05d', 7) takes 'S', pads
            // '7' to width 5 and gives 'S00007'; '%d' has no width and gives '7'. The width is
            // never below the number's length, because lpad would cut off longer numbers.
            db->Execute(kPrintf);
            // PostgreSQL refuses to copy a template while another session is connected to it.
            db->Close();
            m_template = name;
        }
        // In process 4242 the copies are school_4242_1, school_4242_2 and so on, beside
        // school_4242_template.
        const QString name = prefix() + QString::number(++m_made);
        admin().Execute(QString("CREATE DATABASE %1 TEMPLATE %2").arg(name, m_template));
        return name;
    }

    void drop(const QString &name)
    {
        // Connections a failed test left open go with the database.
        admin().Execute(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    }

private:
    static QString prefix() { return QString("school_%1_").arg(QCoreApplication::applicationPid()); }

    std::shared_ptr<store::Database> m_admin;
    QString m_template;
    int m_made = 0;
};

} // namespace

bool TestDb::onServer()
{
    // Any other value, or none, means SQLite files.
    return qgetenv("SCHOOL_TEST_ENGINE") == "postgresql";
}

QString TestDb::serverUri()
{
    return QString::fromUtf8(qgetenv("SCHOOL_TEST_POSTGRES"));
}

QString TestDb::serverDatabase(const QString &name, const QString &role)
{
    // Keeps the rest of the server's URI and changes only the path and, for a named role, the
    // user.
    QUrl url(serverUri());
    url.setPath("/" + name);
    if (!role.isEmpty()) {
        QUrlQuery query(url);
        // A user already in the query is removed first, so that the new one stands alone:
        // user=admin becomes user=clerk.
        query.removeAllQueryItems("user");
        query.addQueryItem("user", role);
        url.setQuery(query);
    }
    return url.toString(QUrl::FullyEncoded);
}

QString TestDb::byEngine(const QString &sqlite, const QString &postgres)
{
    return onServer() ? postgres : sqlite;
}

void TestDb::addTrigger(const QString &name, const QString &event, const QString &action)
{
    // event holds the timing and the table, such as "AFTER INSERT ON course". SQLite takes the
    // action inside the trigger itself.
    if (!onServer()) {
        exec(QString("CREATE TRIGGER %1 %2 FOR EACH ROW BEGIN %3; END").arg(name, event, action));
        return;
    }
    // PostgreSQL triggers can only call a function, so one is made under the trigger's name. Its
    // RETURN NULL is ignored after a row change, but in a BEFORE trigger it would cancel the
    // change to the row.
    exec(QString("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN %2; RETURN NULL; END $$")
             .arg(name, action));
    exec(QString("CREATE TRIGGER %1 %2 FOR EACH ROW EXECUTE FUNCTION %1()").arg(name, event));
}

QString TestDb::lockedText()
{
    return byEngine("database is locked", "canceling statement due to lock timeout");
}

// The lock lives in a transaction on m_db until releaseLock(). Whatever exec() writes in between
// belongs to that transaction and is lost with its rollback.
void TestDb::holdLock(bool readsToo)
{
    if (!onServer()) {
        exec(readsToo ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
        return;
    }
    // PostgreSQL allows LOCK TABLE only inside a transaction. EXCLUSIVE still lets plain SELECTs
    // through, while ACCESS EXCLUSIVE stops them as well.
    exec("BEGIN");
    exec(QString("LOCK TABLE student_data, course, select_father, select_son IN %1 MODE")
             .arg(readsToo ? "ACCESS EXCLUSIVE" : "EXCLUSIVE"));
}

void TestDb::releaseLock()
{
    exec("ROLLBACK");
}

void TestDb::serverExec(const QString &statement)
{
    try {
        ServerDatabases::instance().admin().Execute(statement);
    } catch (const store::StoreError &error) {
        fail(statement, error);
    }
}

TestDb::TestDb()
{
    if (onServer()) {
        if (serverUri().isEmpty())
            throw std::runtime_error("SCHOOL_TEST_ENGINE=postgresql needs the test server's URI in SCHOOL_TEST_POSTGRES"
                                     " (scripts/test starts one)");
        // A non-empty m_serverName also tells the destructor that there is a database to drop.
        m_serverName = ServerDatabases::instance().create();
        m_path = serverDatabase(m_serverName);
        m_db = openUnchecked(m_path);
        // Fixtures build what an older database may hold (selections whose header is
        // gone, as today's keys would not let them): this session alone skips the
        // keys' triggers.
        m_db->Execute("SET session_replication_role = replica");
        return;
    }
    m_path = m_dir.filePath("School.MDB");
    m_db = store::Database::Create(m_path);
    // The same for a file: this connection alone leaves the foreign keys unenforced.
    m_db->Execute("PRAGMA foreign_keys=OFF");
}

TestDb::~TestDb()
{
    // Closed before the drop, so that this fixture's own session has ended in the usual way.
    m_db->Close();
    if (!m_serverName.isEmpty()) {
        try {
            ServerDatabases::instance().drop(m_serverName);
        } catch (const store::StoreError &) {
            // The server goes at the end of the run, and every database on it.
        }
    }
}

QString TestDb::clerkLogin(const QString &role)
{
    // A file has no logins, so the clerk opens the same path as everyone else.
    if (!onServer())
        return m_path;
    // Roles belong to the whole server, where the test programs run side by side.
    serverExec(QString("DO $$ BEGIN CREATE ROLE %1 LOGIN;"
                       " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                   .arg(role));
    // Granted the clerks' role as `school-db grant` grants it, after the roles `init` makes.
    const std::shared_ptr<store::Database> owner = openUnchecked(m_path);
    store::createRoles(*owner);
    store::grantRoleRights(*owner);
    store::grantAccess(*owner, store::Access::Clerk, role);
    return serverDatabase(m_serverName, role);
}

void TestDb::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    // One mark per column: three columns give "VALUES (?, ?, ?)". Values are bound in the order of
    // the columns, but table and column names go into the text as they are.
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << "?";
    exec(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", ")), values);
}

void TestDb::anotherProgramWrites(const QString &statement, const QVariantList &values) const
{
    if (!onServer()) {
        sqliteWrite(m_path, statement, values);
        return;
    }
    try {
        // A connection for this one statement. It lacks the replica setting made on m_db, so the
        // keys' triggers do run for this write.
        openUnchecked(m_path)->Execute(statement, values);
    } catch (const store::StoreError &error) {
        fail(statement, error);
    }
}

void TestDb::dropRowVersions(const QStringList &tables)
{
    // The triggers go first, because SQLite will not drop a column that a trigger still names.
    dropRowVersionTriggers(tables);
    for (const QString &table : tables)
        exec(QString("ALTER TABLE %1 DROP COLUMN row_version").arg(table));
}

void TestDb::dropRowVersionTriggers(const QStringList &tables)
{
    // PostgreSQL wants the table named, as in "course_row_version ON course"; SQLite has no such
    // clause.
    for (const QString &table : tables)
        exec(QString("DROP TRIGGER %1_row_version%2").arg(table, onServer() ? " ON " + table : QString()));
}

void TestDb::exec(const QString &statement, const QVariantList &values)
{
    try {
        m_db->Execute(statement, values);
    } catch (const store::StoreError &error) {
        fail(statement, error);
    }
}

QList<QVariantList> TestDb::read(const QString &select, const QVariantList &values) const
{
    QList<QVariantList> rows;
    try {
        // A new connection sees only what has been committed, so a test reads what was really
        // saved and not what m_db holds in an open transaction.
        const std::shared_ptr<store::Database> db = openUnchecked(m_path);
        store::Statement query = db->Read(select, values);
        while (query.next()) {
            // Rows are copied out because the statement and its connection end with this block.
            QVariantList row;
            for (int c = 0; c < query.columnCount(); ++c)
                row << query.value(c);
            rows << row;
        }
    } catch (const store::StoreError &error) {
        fail(select, error);
    }
    return rows;
}

QVariant TestDb::scalar(const QString &select, const QVariantList &values) const
{
    const QList<QVariantList> rows = read(select, values);
    // No row gives an invalid QVariant, so a test can tell a missing row from a value such as 0.
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void TestDb::addStudent(const QString &studentNo, const QString &cname, const QString &cls)
{
    // A null class is written as NULL, whereas an empty but non-null string is passed on as text.
    insert("student_data", {"student_no", "cname", "class"},
           {studentNo, cname, cls.isNull() ? QVariant() : QVariant(cls)});
}

void TestDb::addCourse(const QString &subNo, const QVariant &subName, const QVariant &credit)
{
    insert("course", {"sub_no", "sub_name", "credit"}, {subNo, subName, credit});
}

void TestDb::addRegistration(const QString &registerNo, const QString &studentNo, const QString &date,
                             const QStringList &subNos)
{
    // One header row, then one row per course under the same register_no; an empty list leaves a
    // registration without courses.
    insert("select_father", {"register_no", "student_no", "register_date"}, {registerNo, studentNo, date});
    for (const QString &subNo : subNos)
        insert("select_son", {"register_no", "sub_no"}, {registerNo, subNo});
}

void TestDb::anotherClerkWrites(const store::Query &query, const QString &keyColumn, const QString &key,
                                const QString &column, const QString &value) const
{
    try {
        // Goes through the program's own recordset on a second connection, where
        // anotherProgramWrites() sends a plain statement.
        const std::shared_ptr<store::Database> other = store::Database::OpenDatabase(m_path);
        const std::shared_ptr<store::Recordset> rs = other->OpenRecordset(query);
        rs->FindFirst(keyColumn, key);
        // Not a StoreError, so it passes the catch below and reaches the test with the key that
        // was not found.
        if (rs->NoMatch())
            throw std::runtime_error(("no row to write: " + key).toStdString());
        store::Transaction transaction(*other);
        // An empty column name asks for the row to be deleted; otherwise that one field is set to
        // value.
        if (column.isEmpty()) {
            rs->Delete();
        } else {
            rs->Edit();
            rs->SetField(column, value);
            rs->Update();
        }
        transaction.commit();
    } catch (const store::StoreError &error) {
        fail(query.text(), error);
    }
}
