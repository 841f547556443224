#pragma once

#include "findprompt.h"

namespace store {
class Database;
class Session;
}

namespace courses {

// The most courses a search lists; the chooser says when more matched.
constexpr int kListedCourses = 200;

// Finding a course by part of its number or name, for a number no course has exactly:
// one match is taken at once, several are offered in a chooser (number, name, credit)
// listing the first kListedCourses in number order, none is NoneMatched.
ui::SearchResult searchCourses(store::Database &db, const QString &text);

// searchCourses on the session's open database, for the course editor's Find.
ui::Search courseSearch(store::Session &session);

} // namespace courses
