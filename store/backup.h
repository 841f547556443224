#pragma once

#include "keepgoing.h"
#include "restoreresult.h"
#include "verify.h"

#include <QList>
#include <QString>

namespace store {

// Writes a copy of the database `source`, as committed at one moment, to the file
// `target`, while other connections read and write it: the copy is made beside
// `target` and put in its place only when complete and written out, so a failed or
// interrupted backup leaves no half file and a file already at `target` stays whole.
// A database file is copied by the engine; a database on a server is dumped by
// pg_dump in its custom archive format (serverbackup.h).
// Throws StoreError saying what failed.
void backupDatabase(const QString &source, const QString &target, const KeepGoing &keepGoing = {});

// Checks that `path` is a sound database of this application (the engine's
// integrity check, the four tables with their columns) and returns the rows of
// each table. Throws StoreError saying why it is no usable backup.
QList<TableCount> checkBackup(const QString &path);
// Checks that `backup` is a sound backup to restore onto `target`: checkBackup() for
// a database file, a whole pg_dump archive of the four tables for a server's
// database. A backup of the other kind is refused, saying so.
void checkBackupFor(const QString &backup, const QString &target);

// Replaces the database file `target` with the backup, once checkBackup() has found
// it sound: the copy is built beside `target` and renamed over it in one step; the
// replaced file is kept as `target`.before-restore, or when that name is taken (an
// earlier restore's copy, a link) the first free of `target`.before-restore.1, .2, …
// (freename.h), the name the result gives. A backup that fails the check,
// or a target that another program has open or locked, is refused with a
// StoreError and nothing is changed.
// A server's database `target` is restored from a pg_dump archive in one
// transaction, after what it held has been dumped beside the backup.
RestoreResult restoreDatabase(const QString &backup, const QString &target, const KeepGoing &keepGoing = {});

// The name restoreDatabase() keeps the file it replaces under, when it is free.
QString beforeRestorePath(const QString &target);
// The name restoring `backup` onto `target` keeps what the target held under, when
// it is free, for either engine.
QString beforeRestorePath(const QString &backup, const QString &target);
// Where a restore of `backup` onto `target` begun now would keep what the target
// holds: beforeRestorePath() or the first free name after it.
QString nextBeforeRestorePath(const QString &backup, const QString &target);

} // namespace store
