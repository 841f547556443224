#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {

struct Dialect;

// A record-set statement given in typed parts, so the store builds its keyset and
// row statements from the parts themselves. text() joins the parts into the full
// statement exactly as the application issues it.
struct Query {
    // The select list as written, e.g. "student_data.*".
    struct Select {
        QString columns;
        QString toSql() const { return QLatin1String("SELECT ") + columns; }
    };
    // The tables and their joins as written, e.g. "student_data".
    struct From {
        QString tables;
        QString toSql() const { return QLatin1String("FROM ") + tables; }
    };
    // The statement's own condition with its bound values in order; none when empty.
    struct Where {
        QString condition;
        QVariantList values;
        bool isEmpty() const { return condition.isEmpty(); }
        // This condition and `extra` both, the values still this one's: `extra`'s own
        // values are bound after them.
        Where andAlso(const QString &extra) const;
        QString toSql() const { return isEmpty() ? QString() : QLatin1String("WHERE ") + condition; }
    };
    // The one column the set is ordered by, ascending: the set's reads seek on it in
    // either direction. No column: the rows' identity orders the set.
    struct OrderBy {
        QString table;   // empty for an unqualified column
        QString column;
        bool isEmpty() const { return column.isEmpty(); }
        QString expression() const { return table.isEmpty() ? column : table + u'.' + column; }
        QString toSql() const { return isEmpty() ? QString() : QLatin1String("ORDER BY ") + expression(); }
    };

    Select select;
    From from;
    Where where;
    OrderBy orderBy;
    QString baseTable;  // the statement's first table: writes act on its row

    QString text() const;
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
// The number, name and credit of the courses whose number or name contains `text`, in
// sub_no order, matched as studentsMatching matches.
Query coursesMatching(const QString &text, const Dialect &dialect);
} // namespace statements

} // namespace store
