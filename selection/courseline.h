#pragma once

#include <QString>
#include <QVariant>

namespace selection {

// A pick-list line: the course number, ", ", the name, "'", the credit; a null
// field contributes nothing ("M101, Algebra'3").
QString courseLine(const QVariant &subNo, const QVariant &subName, const QVariant &credit);

// The three parts of a picked line as the grid row shows them.
struct CourseParts {
    QString subNo;
    QString subName;
    QString credit;
};

// Lines of the usual shape (a four-character number and a one-character credit)
// are cut by position; any other line is cut at the first ", " and the last "'",
// so a short or odd line still gives a sensible row instead of stopping the editor.
CourseParts splitCourseLine(const QString &line);

} // namespace selection
