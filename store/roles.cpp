/*
 * Decides what a connection's login may do and manages the PostgreSQL group roles behind that
 * answer. One table of group roles feeds the name lookups, the CREATE ROLE statements and the
 * grants, so they agree on names and attributes. Setting up runs in order: createRoles() first,
 * then grantRoleRights(), since a GRANT to a role that does not exist fails. After that
 * grantAccess() and revokeAccess() change a login's membership, and accessOf() reads the result
 * back from the server's catalogs. With an empty dialect schema, accessOf() and loginOf() answer
 * without a query.
 */
#include "roles.h"

#include <QCoreApplication>

#include "database.h"
#include "dialect.h"
#include "tabledef.h"

namespace store {

namespace {

// Kept out of the write grant in roleGrantStatements(): the group roles get SELECT on it and
// nothing more.
const QLatin1String kHistoryTable("change_log");

// The names and attributes go into SQL unquoted, and a name also serves as a string literal
// compared with rolname, so names must stay plain lower-case identifiers.
struct GroupRole {
    Access access;
    const char *shortName;
    const char *name;
    const char *attributes;
};

// A head does not inherit: the owner's rights, which it is granted for restoring,
// are taken up by SET ROLE for that one job, never in everyday work.
const GroupRole kGroupRoles[] = {
    {Access::Reader, "reader", "school_reader", "NOLOGIN"},
    {Access::Clerk, "clerk", "school_clerk", "NOLOGIN"},
    {Access::Head, "head", "school_head", "NOLOGIN NOINHERIT"},
};

// For names that come from outside the role table: GRANT and REVOKE take identifiers, which cannot
// be bound as values.
QString quoted(const QString &identifier)
{
    return postgresDialect().quote(identifier);
}

// Keeps the order of kGroupRoles. With writers set, mayWrite() drops the reader, leaving
// school_clerk and school_head.
QStringList roleNames(bool writers)
{
    QStringList names;
    for (const GroupRole &role : kGroupRoles) {
        if (!writers || mayWrite(role.access))
            names << QLatin1String(role.name);
    }
    return names;
}

// Roles are the cluster's, and another database's init may make one meanwhile.
QString createRoleStatement(const GroupRole &role)
{
    // PostgreSQL has no CREATE ROLE IF NOT EXISTS, hence the block. A role that already exists is
    // left alone, so a changed attribute in kGroupRoles does not reach it.
    return QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN"
                          " CREATE ROLE %1 %2; END IF;"
                          " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
        .arg(QLatin1String(role.name), QLatin1String(role.attributes));
}

bool roleExists(Database &db, const QString &name)
{
    Statement row = db.Read(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {name});
    return row.next();
}

bool mayCreateRoles(Database &db)
{
    // A superuser may create roles even without rolcreaterole, so either flag is enough.
    Statement row = db.Read(QStringLiteral("SELECT (rolcreaterole OR rolsuper)::int FROM pg_roles WHERE rolname = current_user"));
    return row.next() && row.integer(0) != 0;
}

// Only the missing roles get a CREATE line, but the GRANT names all three. With just school_head
// missing, the text has one CREATE ROLE and then grants school_reader, school_clerk and
// school_head. ADMIN OPTION is what lets the owner pass membership on to logins.
StoreError rolesMissing(const QStringList &missing)
{
    QStringList statements;
    for (const GroupRole &role : kGroupRoles) {
        if (missing.contains(QLatin1String(role.name)))
            statements << QStringLiteral("CREATE ROLE %1 %2;").arg(QLatin1String(role.name), QLatin1String(role.attributes));
    }
    statements << QStringLiteral("GRANT %1 TO <owner> WITH ADMIN OPTION;").arg(roleNames(false).join(QLatin1String(", ")));
    return StoreError(QCoreApplication::translate("store", "The roles %1 do not exist and the owner of the tables may not create roles. "
                                     "A server administrator must run, naming the role that runs init as <owner>:\n%2\n"
                                     "then run init again.")
                          .arg(missing.join(QLatin1String(", ")), statements.join(u'\n')));
}

// A head restores as the owner (SET ROLE), which only a member may. An owner that
// is the server's administrator is never lent so.
void letHeadsActAsOwner(Database &db, const QString &owner)
{
    Statement super = db.Read(QStringLiteral("SELECT rolsuper::int FROM pg_roles WHERE rolname = ?"), {owner});
    // An owner name with no role behind it, such as the empty one from schemaOwner(), also ends
    // here.
    if (!super.next() || super.integer(0) != 0)
        return;
    db.Execute(QStringLiteral("DO $$ BEGIN GRANT %1 TO school_head;"
                              " EXCEPTION WHEN unique_violation THEN NULL; END $$")
                   .arg(quoted(owner)));
}

// Sees direct membership only, which is what a plain REVOKE can take back. accessOf() also follows
// membership through other roles, so the two can differ for one login.
bool holds(Database &db, const QString &login, const QString &role)
{
    Statement row = db.Read(QStringLiteral("SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
                                           " JOIN pg_roles l ON l.oid = m.member WHERE g.rolname = ? AND l.rolname = ?"),
                            {role, login});
    return row.next();
}

// Returns a name from kGroupRoles, never the caller's text, so the callers may put it into a
// statement unquoted. Owner and None have no group role and are refused first.
QString checkedRole(Database &db, Access access, const QString &login)
{
    const QString role = groupRoleName(access);
    if (role.isEmpty())
        throw StoreError(QCoreApplication::translate("store", "Only the roles reader, clerk and head are granted."));
    if (!roleExists(db, login))
        throw StoreError(QCoreApplication::translate("store", "There is no role %1 on the server: create the login first "
                                        "(CREATE ROLE %2 LOGIN PASSWORD …).")
                             .arg(login, quoted(login)));
    if (!roleExists(db, role))
        throw StoreError(QCoreApplication::translate("store", "There is no role %1 on the server: run school-db init first.").arg(role));
    return role;
}

} // namespace

// Also selects the roles that receive the write grants, through roleNames(true), so a change here
// changes rights on the server.
bool mayWrite(Access access)
{
    return access == Access::Owner || access == Access::Head || access == Access::Clerk;
}

bool mayActForOthers(Access access)
{
    return access == Access::Owner || access == Access::Head;
}

QString groupRoleName(Access access)
{
    for (const GroupRole &role : kGroupRoles) {
        if (role.access == access)
            return QLatin1String(role.name);
    }
    return {};
}

// The match is exact and case-sensitive: clerk and school_clerk both give Clerk, while Clerk or
// owner gives nullopt.
std::optional<Access> accessNamed(const QString &name)
{
    for (const GroupRole &role : kGroupRoles) {
        if (name == QLatin1String(role.shortName) || name == QLatin1String(role.name))
            return role.access;
    }
    return std::nullopt;
}

// Tests run from the strongest access to the weakest and the first hit wins. The student table
// stands for all the tables.
Access accessOf(Database &db)
{
    if (db.dialect().schema.isEmpty())
        return Access::Owner;
    const QString table = studentTable().name;
    {
        // A database without the tables yet is its own owner's.
        Statement owner = db.Read(QStringLiteral("SELECT pg_has_role(session_user, coalesce((SELECT relowner FROM pg_class"
                                                 " WHERE oid = to_regclass(?)), (SELECT datdba FROM pg_database"
                                                 " WHERE datname = current_database())), 'USAGE')::int"),
                                  {table});
        // USAGE asks for rights held without SET ROLE. A head is a member of the owner only
        // through school_head, which does not inherit, so it fails here; testing MEMBER would
        // report it as Owner.
        if (owner.next() && owner.integer(0) != 0)
            return Access::Owner;
    }
    // Highest first: a login in both school_head and school_reader is a Head.
    for (const Access access : {Access::Head, Access::Clerk, Access::Reader}) {
        Statement member = db.Read(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"
                                                  " AND pg_has_role(session_user, oid, 'MEMBER')"),
                                   {groupRoleName(access)});
        if (member.next())
            return access;
    }
    Statement rights = db.Read(QStringLiteral("SELECT has_table_privilege(c.oid, 'INSERT')::int, has_table_privilege(c.oid, "
                                              "'SELECT')::int FROM pg_class c WHERE c.oid = to_regclass(?)"),
                               {table});
    // to_regclass gives NULL for a table that does not exist, so no row comes back.
    if (!rights.next())
        return Access::None;
    if (rights.integer(0) != 0)
        return Access::Clerk;
    return rights.integer(1) != 0 ? Access::Reader : Access::None;
}

QString loginOf(Database &db)
{
    if (db.dialect().schema.isEmpty())
        return QString();
    // Unlike current_user, session_user stays the login after a SET ROLE.
    Statement login = db.Read(QStringLiteral("SELECT session_user"));
    return login.next() ? login.text(0) : QString();
}

QStringList roleGrantStatements(const QString &schema)
{
    const QString all = roleNames(false).join(QLatin1String(", "));
    const QString writers = roleNames(true).join(QLatin1String(", "));
    QStringList tables;
    QStringList sequences;
    for (const TableDef *table : allTables())
        tables << schema + u'.' + table->name;
    // Relies on PostgreSQL's default sequence name for an id column: table t in schema s gives
    // s.t_id_seq. The history table joins a temporary list, so it stays out of the tables used for
    // the write grant.
    for (const QString &table : tables + QStringList{schema + u'.' + kHistoryTable})
        sequences << table + QLatin1String("_id_seq");
    const QString history = schema + u'.' + kHistoryTable;
    // pg_dump reads where each numbering stands, so everyone may back up; the
    // history is written by its trigger functions, as their owner, only.
    return {
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, all),
        QStringLiteral("GRANT SELECT ON TABLE %1, %2 TO %3").arg(tables.join(QLatin1String(", ")), history, all),
        QStringLiteral("GRANT SELECT ON SEQUENCE %1 TO %2").arg(sequences.join(QLatin1String(", ")), all),
        QStringLiteral("GRANT INSERT, UPDATE, DELETE ON TABLE %1 TO %2").arg(tables.join(QLatin1String(", ")), writers),
    };
}

void createRoles(Database &db)
{
    QStringList missing;
    for (const QString &role : roleNames(false)) {
        if (!roleExists(db, role))
            missing << role;
    }
    // Checked before anything is created. An owner who may not create roles still passes when all
    // three exist, because the blocks below then skip their CREATE.
    if (!missing.isEmpty() && !mayCreateRoles(db))
        throw rolesMissing(missing);
    for (const GroupRole &role : kGroupRoles)
        db.Execute(createRoleStatement(role));
    Statement owner = db.Read(QStringLiteral("SELECT current_user"));
    if (owner.next())
        letHeadsActAsOwner(db, owner.text(0));
}

void grantRoleRights(Database &db)
{
    runInTransaction(db, roleGrantStatements(db.dialect().schema));
}

bool grantAccess(Database &db, Access access, const QString &login)
{
    const QString role = checkedRole(db, access, login);
    if (holds(db, login, role))
        return false;
    // Done before the login's own grant, so if the server refuses it the login does not become a
    // head unable to restore.
    if (access == Access::Head)
        letHeadsActAsOwner(db, schemaOwner(db));
    db.Execute(QStringLiteral("GRANT %1 TO %2").arg(role, quoted(login)));
    return true;
}

bool revokeAccess(Database &db, Access access, const QString &login)
{
    const QString role = checkedRole(db, access, login);
    if (!holds(db, login, role))
        return false;
    // Takes back this login's membership only; school_head keeps its membership in the owner,
    // which other heads use.
    db.Execute(QStringLiteral("REVOKE %1 FROM %2").arg(role, quoted(login)));
    return true;
}

QString schemaOwner(Database &db)
{
    Statement row = db.Read(QStringLiteral("SELECT r.rolname FROM pg_namespace n JOIN pg_roles r ON r.oid = n.nspowner"
                                           " WHERE n.nspname = ?"),
                            {db.dialect().schema});
    return row.next() ? row.text(0) : QString();
}

} // namespace store
