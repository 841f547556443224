/*
 * Turns a typed text into one registration by settling on a student first and then on one of that
 * student's registrations. searchRegistrations takes the text as a whole student number if it can
 * and otherwise hands it to the student search; both ways end in chooseRegistration. That reads
 * the rows with their credit totals, words the note above the list and leaves the choice to
 * ui::offerMatches. Nothing is kept between searches.
 */
#include "registrationsearch.h"

#include "credittotal.h"
#include "database.h"
#include "session.h"
#include "statement.h"
#include "studentsearch.h"

#include <QCoreApplication>
#include <QLocale>

namespace selection {

using ui::SearchResult;

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("selection", text);
}

// The student's first registrations past the list's length by one, each with the
// credits of its courses (a course no longer in the catalogue counts none).
QList<QStringList> registrationsOf(store::Database &db, const QString &studentNo)
{
    // The LIMIT sits in the inner select, so it counts registrations and not the course rows
    // joined to them. The left joins keep a registration without courses. The outer ORDER BY puts
    // the rows of one registration next to each other, which the loop below relies on.
    store::Statement rows = db.Read(
        QStringLiteral("SELECT f.register_no, f.register_date, course.credit FROM"
                       " (SELECT register_no, register_date FROM select_father WHERE student_no = ?"
                       " ORDER BY register_no LIMIT ?) f"
                       " LEFT JOIN select_son ON select_son.register_no = f.register_no"
                       " LEFT JOIN course ON course.sub_no = select_son.sub_no"
                       " ORDER BY f.register_no"),
        {studentNo, kListedRegistrations + 1});
    QList<QStringList> registrations;
    QList<int> credits;
    while (rows.next()) {
        // A new number starts a new entry. Rows A, A, B with credits 3, 2 and 4 give A a total of
        // 5 and B a total of 4.
        if (registrations.isEmpty() || registrations.last().first() != rows.text(0)) {
            registrations << QStringList{rows.text(0), rows.text(1)};
            credits << 0;
        }
        credits.last() += creditValue(rows.text(2));
    }
    for (int i = 0; i < registrations.size(); ++i)
        registrations[i] << QLocale().toString(credits.at(i));
    return registrations;
}

int registrationCount(store::Database &db, const QString &studentNo)
{
    store::Statement count =
        db.Read(QStringLiteral("SELECT count(*) FROM select_father WHERE student_no = ?"), {studentNo});
    return count.next() ? int(count.integer(0)) : 0;
}

bool isStudent(store::Database &db, const QString &text)
{
    return db.Read(QStringLiteral("SELECT 1 FROM student_data WHERE student_no = ?"), {text}).next();
}

QString note(const QString &studentNo, int listed, int matched)
{
    const QLocale locale;
    // Both values go into one arg() call, so a percent sign and digit within the student number
    // are not taken for a placeholder.
    const QString sought =
        tr("Registrations of the student %1: %2.").arg(studentNo, locale.toString(matched));
    if (listed == matched)
        return sought;
    return sought + QLatin1Char(' ') + tr("The first %1 are listed.").arg(locale.toString(listed));
}

SearchResult chooseRegistration(store::Database &db, const QString &studentNo)
{
    QList<QStringList> rows = registrationsOf(db, studentNo);
    // Taken before the extra row is dropped. With 350 stored, 201 rows are read, the count gives
    // 350 and 200 are listed; with 200 or fewer, the rows read are the total and no count is
    // needed.
    const int matched = rows.size() > kListedRegistrations ? registrationCount(db, studentNo) : int(rows.size());
    if (rows.size() > kListedRegistrations)
        rows.removeLast();
    return ui::offerMatches({tr("Choose a registration"), note(studentNo, int(rows.size()), matched),
                             tr("Registrations of the student"),
                             {tr("Register number"), tr("Register date"), tr("Credits")}, rows});
}

} // namespace

SearchResult searchRegistrations(store::Database &db, const QString &text)
{
    if (isStudent(db, text))
        return chooseRegistration(db, text);
    const SearchResult student = students::searchStudents(db, text);
    // Without a student found there is nothing to list, so the student search's own outcome is
    // passed on.
    if (student.kind != SearchResult::Kind::Found)
        return student;
    return chooseRegistration(db, student.value);
}

ui::Search registrationSearch(store::Session &session)
{
    // The session is held by reference and must outlive the returned search; its database is asked
    // for anew at each call.
    return [&session](const QString &text) { return searchRegistrations(session.database(), text); };
}

} // namespace selection
