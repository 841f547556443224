/*
 * Joins a course's number, name and credit into one pick-list line and cuts such a line back into
 * its parts. Cutting by position comes first, and searching for the separators is the fallback.
 */
#include "courseline.h"

namespace selection {

namespace {

// Eight characters are the least: four of number, two of separator, an empty name, the quote and
// one of credit.
bool fitsPositions(const QString &line)
{
    return line.size() >= 8 && line.mid(4, 2) == QLatin1String(", ")
           && line.at(line.size() - 2) == QLatin1Char('\'');
}

} // namespace

QString courseLine(const QVariant &subNo, const QVariant &subName, const QVariant &credit)
{
    return subNo.toString() + QLatin1String(", ") + subName.toString() + QLatin1Char('\'')
           + credit.toString();
}

CourseParts splitCourseLine(const QString &line)
{
    // "M101, Algebra'3" has 15 characters, so the name is the 15 - 8 = 7 from position 6.
    if (fitsPositions(line))
        return {line.left(4), line.mid(6, line.size() - 8), line.right(1)};

    // "M1, Bach's'10" gives "M1", "Bach's" and "10": the last quote is the separator, so a name
    // may hold one.
    const qsizetype comma = line.indexOf(QLatin1String(", "));
    const QString number = comma < 0 ? QString() : line.left(comma);
    const QString rest = comma < 0 ? line : line.mid(comma + 2);
    const qsizetype quote = rest.lastIndexOf(QLatin1Char('\''));
    const QString before = quote < 0 ? rest : rest.left(quote);
    const QString credit = quote < 0 ? QString() : rest.mid(quote + 1);
    // Without ", " the text before the credit is the number.
    if (comma < 0)
        return {before, QString(), credit};
    return {number, before, credit};
}

} // namespace selection
