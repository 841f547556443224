#pragma once

#include "roles.h"

#include <QString>

// An office's database on the test server as README sets one up: owned by a plain
// login that may create roles (never the server's administrator), its tables and
// the program's roles made as `school-db init` makes them. Logins are the server's,
// shared by the test programs running side by side, so each name always holds the
// same role.
class OfficeDb {
public:
    // `made`: the tables and roles made, or an empty database for init to make them in.
    explicit OfficeDb(const QString &name, bool made = true);
    ~OfficeDb();
    OfficeDb(const OfficeDb &) = delete;
    OfficeDb &operator=(const OfficeDb &) = delete;

    static const QString owner;

    // The database's URI as `login` (its owner when none is named).
    QString uri(const QString &login = owner) const;
    // The URI as `login`, a login made if missing and granted the role of `access`
    // by the owner.
    QString grantedLogin(const QString &login, store::Access access) const;
    // Makes the login `login` (no role of the program's) if missing.
    static void makeLogin(const QString &login);

private:
    QString m_name;
};
