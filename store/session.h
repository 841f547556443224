#pragma once

#include "database.h"
#include "roles.h"

#include <QObject>
#include <QString>
#include <memory>

namespace store {

// The database the windows work on: one object owns it and says when it changes,
// so the title, the status line, the backups and the editors follow it by
// listening instead of being handed the main window. Each editor keeps its own
// record sets and drops them when told the database is closing.
class Session : public QObject {
    Q_OBJECT
public:
    // `location` is where the database is (a file's path or a server's URI); nothing
    // is opened until open() is called.
    explicit Session(QString location = QString(), QObject *parent = nullptr);
    ~Session() override;

    // Where the database is: what the main window opens at load, and what an editor
    // opens when none is open yet. Follows the database opened; empty once closed.
    const QString &location() const { return m_location; }
    void setLocation(const QString &location) { m_location = location; }

    bool isOpen() const { return m_db && m_db->isOpen(); }
    // The open database, or a StoreError saying none is open, so a command reports
    // that instead of failing blindly.
    Database &database() const;
    // The open database shared, or null: for work that must outlive a switch.
    const std::shared_ptr<Database> &shared() const { return m_db; }

    // What the open database's login may do, asked of the server when it was
    // opened; a database file's user may do everything.
    Access access() const { return m_access; }

    // Opens `location`, then puts it in place of the open database (closed first, with
    // closing() before). Throws StoreError when it cannot be opened, leaving the session
    // as it was.
    void open(const QString &location, const Database::OpenOptions &options = {});
    // Closes the open database, if any, and forgets its location: nothing reopens it.
    void close();

signals:
    // The open database is about to close: every record set over it goes now.
    void closing();
    // A database was opened (at start, by an editor, or in place of another).
    void opened();
    // The database was closed by close(); none is open now.
    void closed();

private:
    void release();

    QString m_location;
    std::shared_ptr<Database> m_db;
    Access m_access = Access::Owner;
};

} // namespace store
