#include "inuse.h"

#include "database.h"

namespace store {

namespace {
qint64 count(Database &db, const QString &statement, const QString &number)
{
    Statement read = db.Read(statement, {number});
    return read.next() ? read.integer(0) : 0;
}
} // namespace

qint64 registrationsOfStudent(Database &db, const QString &studentNo)
{
    return count(db, QStringLiteral("SELECT count(*) FROM select_father WHERE student_no = ?"), studentNo);
}

// A course is selected at most once per registration (the key on register_no, sub_no).
qint64 registrationsSelecting(Database &db, const QString &subNo)
{
    return count(db, QStringLiteral("SELECT count(*) FROM select_son WHERE sub_no = ?"), subNo);
}

} // namespace store
