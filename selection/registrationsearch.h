#pragma once

#include "findprompt.h"

namespace store {
class Database;
class Session;
}

namespace selection {

// The most registrations of one student the chooser lists; it says when there are more.
constexpr int kListedRegistrations = 200;

// Finding a registration by its student, for a text no registration number is: the
// student whose number it is, or else the one the student search finds by part of
// a number or name (students::searchStudents, with its chooser). That student's one
// registration is taken at once; several are offered in a chooser (number, date,
// credits) in number order; none, or no such student, is NoneMatched.
ui::SearchResult searchRegistrations(store::Database &db, const QString &text);

// searchRegistrations on the session's open database, for the registration editor's Find.
ui::Search registrationSearch(store::Session &session);

} // namespace selection
