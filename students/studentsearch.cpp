/*
 * Finds students by part of their number or name and lets the user choose among them.
 * searchStudents runs the matching query, lists a limited number of rows beside the full count,
 * and hands both to the chooser.
 */
#include "studentsearch.h"

#include "database.h"
#include "dialogs.h"
#include "recordset.h"
#include "session.h"

#include <QCoreApplication>
#include <QLocale>

namespace students {

using ui::SearchResult;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("students", text);
}

QString note(const QString &text, int listed, int matched)
{
    const QLocale locale;
    const QString sought = tr("Students whose number or Chinese name contains \u201C%1\u201D: %2.")
                               .arg(text, locale.toString(matched));
    // With 12 matches only the count is given; with 350 matches and 200 listed, the second
    // sentence tells the user to narrow the search.
    if (listed == matched)
        return sought;
    return sought + QLatin1Char(' ')
           + tr("The first %1 are listed; type more of the number or name to find the others.")
                 .arg(locale.toString(listed));
}

} // namespace

SearchResult searchStudents(store::Database &db, const QString &text)
{
    const auto rs = db.OpenRecordset(store::statements::studentsMatching(text, db.dialect()));
    const ui::ListedMatches listed = ui::listMatches(*rs, kListedStudents, 3);
    return ui::offerMatches({tr("Choose a student"), note(text, int(listed.rows.size()), listed.matched), tr("Matching students"),
                             {tr("Student number"), tr("Chinese name"), tr("Class")}, listed.rows});
}

ui::Search studentSearch(store::Session &session)
{
    // The session is held by reference and must outlive the returned search; its database is asked
    // for at each call.
    return [&session](const QString &text) { return searchStudents(session.database(), text); };
}

} // namespace students
