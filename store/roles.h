#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace store {

class Database;

// What the login of a connection may do in an office's database on a server, from
// the group role the program made and granted it. A database file is single-user:
// its user owns it.
enum class Access {
    Owner,   // made the tables (or is the server's administrator): everything
    Head,    // a clerk who may also undo anyone's change and restore a backup
    Clerk,   // reads and writes the rows, undoes the login's own changes
    Reader,  // reads only
    None,    // may not even read the tables
};

bool mayWrite(Access access);
// Restore a backup, and undo a change saved by another login.
bool mayActForOthers(Access access);

// The group role of `access` (school_reader, school_clerk, school_head); empty
// for the owner and none.
QString groupRoleName(Access access);
// The access a command line names: reader, clerk or head, or their full names.
std::optional<Access> accessNamed(const QString &name);

// What the open connection's login may do. A login granted none of the program's
// roles but given rights on the tables by hand counts as a clerk, or a reader
// when it may only read. Throws StoreError.
Access accessOf(Database &db);
// The login the connection's session runs as (session_user), which the history
// records as a change's author; empty for a database file. Throws StoreError.
QString loginOf(Database &db);

// Makes the three group roles where missing (NOLOGIN; a head does not inherit),
// and grants each its rights on the program's tables, one table at a time: what
// `init` does after making the tables, and a restore after putting them back.
// Throws StoreError saying what the server's administrator must run when the
// roles are missing and the owner may not make them.
void createRoles(Database &db);
void grantRoleRights(Database &db);

// The statements that give the group roles their rights on the program's objects
// in `schema` (every name qualified, whatever the search path).
QStringList roleGrantStatements(const QString &schema);

// Grants the login `login` the role of `access`, or takes it back. Returns false,
// doing nothing, when the login already holds it (or, revoking, does not).
// Throws StoreError when there is no such login or the server refuses.
bool grantAccess(Database &db, Access access, const QString &login);
bool revokeAccess(Database &db, Access access, const QString &login);

// The role that owns the program's schema: a head restores as it.
QString schemaOwner(Database &db);

} // namespace store
