#pragma once

#include "keepgoing.h"
#include "restoreresult.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <memory>

namespace store {

class Database;

// A database on a PostgreSQL server is backed up and restored by the server's own
// client programs, pg_dump and pg_restore, in pg_dump's custom archive format. They
// run as child processes with an argument list; the password (the URI's, or the one
// given earlier in this run) reaches them in PGPASSWORD only, never on their command
// line, where every user of the machine can read it. The client key's password
// (sslpassword), which libpq takes from no environment variable, reaches them in a
// service file of their own: a temporary file only the user can read, named by
// PGSERVICEFILE, whose service PGSERVICE names (in place of one the environment names).

// One run of a client program: what is started, with what, in which environment.
struct ClientCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
    // The service file that holds the client key's password, when there is one;
    // removed when the last copy of the command goes.
    std::shared_ptr<QTemporaryFile> serviceFile{};
};

// The run of `tool` ("pg_dump", "pg_restore") on the server's database `location`
// with `arguments`: the database given as the URI without its passwords, no prompt
// for one (a window has no terminal to ask on). Throws StoreError when the program
// is not installed, or the client key's password cannot be written to a service file
// (a line break in it, or a blank at its end).
ClientCommand clientCommand(const QString &tool, const QString &location, const QStringList &arguments);

// Writes a pg_dump archive of the server's database open in `db`, as committed at
// one moment, into the empty file `path`. Throws StoreError with pg_dump's own message.
void dumpServerDatabase(Database &db, const QString &path, const KeepGoing &keepGoing = {});

// Checks that the file at `path` is a whole pg_dump archive holding the four tables
// with their columns. Throws StoreError saying why it is no usable backup.
void checkServerArchive(const QString &path);

// Restores the archive at `backup` into the server's database open in `target`,
// wholly or not at all, once checkServerArchive() has found it sound and what the
// target held has been dumped to `keepAs`, or when that name is taken to the first
// free one after it (freename.h). Returns the rows of each table restored and where
// the dump went. Throws StoreError with the server's message; the target is then as
// it was.
RestoreResult restoreServerDatabase(const QString &backup, Database &target, const QString &keepAs,
                                    const KeepGoing &keepGoing = {});

// Where restoring onto the server's database `target` keeps what it held: beside
// the backup, named after the database.
QString serverBeforeRestorePath(const QString &backup, const QString &target);

} // namespace store
