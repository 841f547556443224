/*
 * Sets up a PostgreSQL database of its own for each fixture and drops it at the end. The server's
 * administrative connection makes the database and the logins, and then the owner's login makes
 * the tables and roles in it.
 */
#include "officedb.h"

#include "database.h"
#include "testdb.h"

#include <QCoreApplication>

const QString OfficeDb::owner = QStringLiteral("office_owner");

namespace {

void makeRole(const QString &name, const QString &attributes)
{
    // CREATE ROLE has no IF NOT EXISTS, so the block swallows the duplicate error, also when two
    // programs create the role at once. An existing role keeps its attributes.
    TestDb::serverExec(QString("DO $$ BEGIN CREATE ROLE %1 %2; EXCEPTION WHEN duplicate_object OR unique_violation"
                               " THEN NULL; END $$")
                           .arg(name, attributes));
}

} // namespace

OfficeDb::OfficeDb(const QString &name, bool made) : m_name(QString("%1_%2").arg(name).arg(QCoreApplication::applicationPid()))
{
    makeRole(owner, "LOGIN CREATEROLE");
    TestDb::serverExec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    TestDb::serverExec(QString("CREATE DATABASE %1 OWNER %2").arg(m_name, owner));
    if (!made)
        return;
    store::Database::OpenOptions options;
    // The new database has no tables yet to check.
    options.checkTables = false;
    const std::shared_ptr<store::Database> db = store::Database::Open(uri(), options);
    store::createRoles(*db);
    store::createSchema(*db);
    store::grantRoleRights(*db);
}

OfficeDb::~OfficeDb()
{
    TestDb::serverExec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QString OfficeDb::uri(const QString &login) const
{
    return TestDb::serverDatabase(m_name, login);
}

void OfficeDb::makeLogin(const QString &login)
{
    makeRole(login, "LOGIN");
}

QString OfficeDb::grantedLogin(const QString &login, store::Access access) const
{
    makeLogin(login);
    store::grantAccess(*store::Database::OpenDatabase(uri()), access, login);
    return uri(login);
}
