#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {

struct Dialect;

// A record-set statement given in parts, so the store can build its keyset and
// row statements without parsing SQL. text() joins the parts back into the full
// statement exactly as the application issues it.
struct Query {
    QString select;     // e.g. "SELECT student_data.*"
    QString from;       // e.g. " FROM student_data"
    QString where;      // e.g. " WHERE select_son.register_no = ?" or empty
    QString orderBy;    // e.g. " ORDER BY student_data.student_no"
    QString baseTable;  // the statement's first table: writes act on its row
    QVariantList values; // bound values of `where`, in order

    QString text() const { return select + from + where + orderBy; }
};

// The statements the editors open record sets on.
namespace statements {
// "SELECT student_data.* FROM student_data ORDER BY student_data.student_no"
Query students();
// "SELECT course.* FROM course ORDER BY course.sub_no"
Query courses();
// The registration headers with their student's name and class.
Query registrationHeaders();
// Every selected course with its name and credit.
Query allSelections();
// The selected courses of one registration (register number as a bound value).
Query selectionsOf(const QString &registerNo);
// The courses with any of these numbers (bound values), in one request however many.
Query coursesNumbered(const QStringList &subNos);
// The number, name and class of the students whose number or Chinese name contains
// `text`, in student_no order: Latin letters in either case, every other character
// as typed; % _ and quotes are plain characters, and the text is a bound value.
Query studentsMatching(const QString &text, const Dialect &dialect);
} // namespace statements

} // namespace store
