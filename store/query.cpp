/*
 * Builds record-set statements as separate parts, which become SQL only when Query::text() joins
 * them. The basic statements set columns, tables, order and base table; the narrower ones add a
 * condition, either to a basic statement or to a shorter column list. Searched texts and numbers
 * travel in the condition's values, one for each `?` and in the same order.
 */
#include "query.h"

#include "dialect.h"

namespace store {

Query::Where Query::Where::andAlso(const QString &extra) const
{
    if (extra.isEmpty())
        return *this;
    if (isEmpty())
        return {extra, values};
    // The parentheses keep an OR in this condition together: `a OR b` with extra `c` gives `(a OR
    // b) AND c`. `extra` goes in bare, so one with an OR at its top level must bring its own.
    return {u'(' + condition + QLatin1String(") AND ") + extra, values};
}

QString Query::text() const
{
    QStringList parts{select.toSql(), from.toSql()};
    // SQL wants WHERE before ORDER BY; an empty part is dropped so that the join leaves no doubled
    // space.
    for (const QString &part : {where.toSql(), orderBy.toSql()}) {
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(u' ');
}

namespace statements {

Query students()
{
    // The braces fill Query's members in their declared order; the empty pair is the condition.
    return {{"student_data.*"}, {"student_data"}, {}, {"student_data", "student_no"}, "student_data"};
}

Query courses()
{
    return {{"course.*"}, {"course"}, {}, {"course", "sub_no"}, "course"};
}

Query registrationHeaders()
{
    // The inner join leaves out a header whose student_no matches no student.
    return {{"select_father.*,student_data.cname,student_data.class"},
            {"select_father INNER JOIN student_data ON select_father.student_no=student_data.student_no"},
            {},
            {"select_father", "register_no"},
            "select_father"};
}

Query allSelections()
{
    return {{"select_son.*, course.sub_name, course.credit"},
            {"(select_son INNER JOIN select_father ON select_son.register_no = select_father.register_no)"
             " INNER JOIN course ON course.sub_no = select_son.sub_no"},
            {},
            {"select_son", "sub_no"},
            "select_son"};
}

Query selectionsOf(const QString &registerNo)
{
    // allSelections() has no condition of its own, so assigning one here loses nothing.
    Query q = allSelections();
    q.where = {"select_son.register_no = ?", {registerNo}};
    return q;
}

Query coursesNumbered(const QStringList &subNos)
{
    Query q = courses();
    // An empty list would give `IN ()`, which PostgreSQL rejects; `0 = 1` is valid and finds no
    // rows. Three numbers give `IN (?,?,?)`.
    q.where.condition = subNos.isEmpty()
        ? QStringLiteral("0 = 1")
        : QStringLiteral("course.sub_no IN (%1)").arg(QStringList(subNos.size(), QStringLiteral("?")).join(u','));
    for (const QString &subNo : subNos)
        q.where.values << subNo;
    return q;
}

namespace {
// LIKE patterns escape with a character that needs no escaping in any engine's
// string literals.
constexpr QChar kLikeEscape = u'!';

// A LIKE pattern matching text that contains `text`, its wildcards made plain.
QString containing(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += u'%';
    for (const QChar c : text) {
        // The escape character is escaped too: `5%!` becomes `%5!%!!%`. An empty text becomes
        // `%%`, which matches whatever is not null.
        if (c == u'%' || c == u'_' || c == kLikeEscape)
            pattern += kLikeEscape;
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

// `column` matched against a bound LIKE pattern, Latin letters in either case and
// every other character as it is, which is what a search typed by a clerk wants.
QString likeIgnoringCase(const QString &column, const Dialect &dialect)
{
    return column + u' ' + dialect.likeIgnoringCase + QStringLiteral(" ? ESCAPE '") + kLikeEscape + u'\'';
}
} // namespace

Query studentsMatching(const QString &text, const Dialect &dialect)
{
    const QString pattern = containing(text);
    // The pattern is listed twice because each of the two columns has its own `?`; a row matching
    // in either is found.
    return {{"student_data.student_no, student_data.cname, student_data.class"},
            {"student_data"},
            {"(" + likeIgnoringCase("student_data.student_no", dialect) + " OR "
                 + likeIgnoringCase("student_data.cname", dialect) + ")",
             {pattern, pattern}},
            {"student_data", "student_no"},
            "student_data"};
}

Query coursesMatching(const QString &text, const Dialect &dialect)
{
    const QString pattern = containing(text);
    return {{"course.sub_no, course.sub_name, course.credit"},
            {"course"},
            {"(" + likeIgnoringCase("course.sub_no", dialect) + " OR " + likeIgnoringCase("course.sub_name", dialect)
                 + ")",
             {pattern, pattern}},
            {"course", "sub_no"},
            "course"};
}

} // namespace statements

} // namespace store
