#include "schema.h"

#include "storeerror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace store {

// Every table ends with a hidden surrogate row identity `id`, so the columns the
// editors address by position keep their places. Natural keys are unique and
// required. Course numbers and credits are cut out of pick-list lines by position,
// hence the exact widths checked on `course`.
QStringList schemaStatements()
{
    return {
        "CREATE TABLE student_data ("
        " student_no TEXT NOT NULL UNIQUE, cname TEXT NOT NULL, birthplace TEXT, birthday TEXT,"
        " sex TEXT, id_no TEXT, subject TEXT, year TEXT, period TEXT, class TEXT,"
        " local_address TEXT, now_address TEXT, telephone TEXT, portable_tel TEXT,"
        " graduate_year TEXT, graduate_school TEXT, graduated TEXT, guardian TEXT,"
        " occupation TEXT, relation TEXT, guardian_address TEXT, guardian_tel TEXT,"
        " id INTEGER PRIMARY KEY)",
        "CREATE TABLE course ("
        " sub_no TEXT NOT NULL UNIQUE"
        "  CONSTRAINT \"sub_no must be exactly 4 characters\" CHECK (length(sub_no) = 4),"
        " sub_name TEXT,"
        " credit TEXT CONSTRAINT \"credit must be 1 character\" CHECK (length(credit) = 1),"
        " id INTEGER PRIMARY KEY)",
        "CREATE TABLE select_father ("
        " register_no TEXT NOT NULL UNIQUE, student_no TEXT NOT NULL, register_date TEXT,"
        " id INTEGER PRIMARY KEY)",
        // Selections follow their header: deleting it removes them, renumbering it
        // carries the new number over.
        "CREATE TABLE select_son ("
        " register_no TEXT NOT NULL REFERENCES select_father(register_no)"
        "  ON UPDATE CASCADE ON DELETE CASCADE,"
        " sub_no TEXT,"
        " id INTEGER PRIMARY KEY,"
        " UNIQUE (register_no, sub_no))",
        "CREATE INDEX select_son_sub_no ON select_son(sub_no)",
        "CREATE INDEX select_father_student_no ON select_father(student_no)",
        // A corrected student or course number keeps its registrations in view.
        "CREATE TRIGGER student_no_carry AFTER UPDATE OF student_no ON student_data"
        " WHEN OLD.student_no IS NOT NEW.student_no BEGIN"
        " UPDATE select_father SET student_no = NEW.student_no WHERE student_no = OLD.student_no;"
        " END",
        "CREATE TRIGGER sub_no_carry AFTER UPDATE OF sub_no ON course"
        " WHEN OLD.sub_no IS NOT NEW.sub_no BEGIN"
        " UPDATE select_son SET sub_no = NEW.sub_no WHERE sub_no = OLD.sub_no;"
        " END",
    };
}

QStringList requiredTables()
{
    return {"student_data", "course", "select_father", "select_son"};
}

void createSchema(QSqlDatabase &connection)
{
    if (!connection.transaction())
        throw StoreError(connection.lastError().text(), connection.lastError().nativeErrorCode());
    for (const QString &statement : schemaStatements()) {
        QSqlQuery q(connection);
        if (!q.exec(statement)) {
            const QSqlError error = q.lastError();
            q.finish();
            connection.rollback();
            throw StoreError(error.text(), error.nativeErrorCode());
        }
    }
    if (!connection.commit())
        throw StoreError(connection.lastError().text(), connection.lastError().nativeErrorCode());
}

} // namespace store
