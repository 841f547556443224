#include "session.h"

#include <QCoreApplication>

#include <utility>

namespace store {

Session::Session(QString location, QObject *parent) : QObject(parent), m_location(std::move(location)) {}

// Not close(): the windows listening may be half destroyed by now, so nothing is
// announced; the connection closes with the last holder of the database.
Session::~Session()
{
    m_db.reset();
}

Database &Session::database() const
{
    if (!isOpen())
        throw StoreError(QCoreApplication::translate("store", "No database is open"));
    return *m_db;
}

void Session::open(const QString &location, const Database::OpenOptions &options)
{
    std::shared_ptr<Database> opened = Database::Open(location, options);
    const Access access = accessOf(*opened);
    release();
    m_db = std::move(opened);
    m_access = access;
    m_location = m_db->path();
    emit this->opened();
}

void Session::close()
{
    release();
    m_location.clear();
    emit closed();
}

void Session::release()
{
    if (!m_db)
        return;
    emit closing();
    // Taken out first: a close that fails still leaves no database behind.
    const std::shared_ptr<Database> old = std::exchange(m_db, nullptr);
    old->Close();
}

} // namespace store
