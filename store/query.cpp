#include "query.h"

namespace store::statements {

Query students()
{
    return {"SELECT student_data.*", " FROM student_data", QString(),
            " ORDER BY student_data.student_no", "student_data", {}};
}

Query courses()
{
    return {"SELECT course.*", " FROM course", QString(), " ORDER BY course.sub_no", "course", {}};
}

Query registrationHeaders()
{
    return {"SELECT select_father.*,student_data.cname,student_data.class",
            " FROM select_father INNER JOIN student_data ON select_father.student_no=student_data.student_no",
            QString(), " ORDER BY select_father.register_no", "select_father", {}};
}

Query allSelections()
{
    return {"SELECT select_son.*, course.sub_name, course.credit",
            " FROM (select_son INNER JOIN select_father ON select_son.register_no = "
            "select_father.register_no) INNER JOIN course ON course.sub_no = select_son.sub_no",
            QString(), " ORDER BY select_son.sub_no", "select_son", {}};
}

Query selectionsOf(const QString &registerNo)
{
    Query q = allSelections();
    q.where = " WHERE select_son.register_no = ?";
    q.values = {registerNo};
    return q;
}

QString deleteCourse()
{
    return QStringLiteral("DELETE FROM course WHERE sub_no = ?");
}

QString deleteSelectedCourse()
{
    return QStringLiteral("DELETE FROM select_son WHERE register_no = ? AND sub_no = ?");
}

} // namespace store::statements
