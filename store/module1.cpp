/*
 * Holds the shared database and record sets; database() and opened() check a pointer before giving
 * a reference, and throw StoreError instead of dereferencing null.
 */
#include "module1.h"

namespace Module1 {
std::shared_ptr<store::Database> db;
std::shared_ptr<store::Recordset> rs1;
std::shared_ptr<store::Recordset> rs2;
std::shared_ptr<store::Recordset> rsCourse;
std::shared_ptr<store::Recordset> rsStudent;
QString pickedLine;
QString databasePath;

store::Database &database()
{
    if (!db || !db->isOpen())
        throw store::StoreError(QStringLiteral("No database is open"));
    return *db;
}

store::Recordset &opened(const std::shared_ptr<store::Recordset> &recordset, const QString &notOpen)
{
    if (!recordset)
        throw store::StoreError(notOpen);
    return *recordset;
}

void releaseRecordsets()
{
    // Drops these references only: a record set also held elsewhere lives on, and db stays.
    rs1.reset();
    rs2.reset();
    rsCourse.reset();
    rsStudent.reset();
}
} // namespace Module1
