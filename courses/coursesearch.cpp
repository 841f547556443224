/*
 * Turns typed text into a course search: it runs the matching statement in the database's own
 * dialect, keeps up to kListedCourses rows, and offers them with a note that gives the full match
 * count.
 */
#include "coursesearch.h"

#include "database.h"
#include "recordset.h"
#include "session.h"

#include <QCoreApplication>
#include <QLocale>

namespace courses {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("courses", text);
}

QString note(const QString &text, int listed, int matched)
{
    const QLocale locale;
    const QString sought =
        tr("Courses whose number or name contains \u201C%1\u201D: %2.").arg(text, locale.toString(matched));
    // With 250 matches and 200 listed, the note says 250 and adds a second sentence about the
    // first 200.
    if (listed == matched)
        return sought;
    return sought + QLatin1Char(' ')
           + tr("The first %1 are listed; type more of the number or name to find the others.")
                 .arg(locale.toString(listed));
}

} // namespace

ui::SearchResult searchCourses(store::Database &db, const QString &text)
{
    const auto rs = db.OpenRecordset(store::statements::coursesMatching(text, db.dialect()));
    const ui::ListedMatches listed = ui::listMatches(*rs, kListedCourses, 3);
    return ui::offerMatches({tr("Choose a course"), note(text, int(listed.rows.size()), listed.matched), tr("Matching courses"),
                             {tr("Course number"), tr("Course name"), tr("Credit")}, listed.rows});
}

ui::Search courseSearch(store::Session &session)
{
    // The session is captured by reference and must outlive the search; its database is looked up
    // at each call.
    return [&session](const QString &text) { return searchCourses(session.database(), text); };
}

} // namespace courses
