#pragma once

#include <QString>

namespace store {

class Database;

// What the registrations still name of a student or a course, which a delete of it
// would hide from every view and from the class lists. Each is one count through an
// index (select_father(student_no), select_son(sub_no)), quick on millions of rows.

// The registrations of the student numbered `studentNo`.
qint64 registrationsOfStudent(Database &db, const QString &studentNo);
// The registrations that select the course numbered `subNo`.
qint64 registrationsSelecting(Database &db, const QString &subNo);

} // namespace store
