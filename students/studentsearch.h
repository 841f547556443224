#pragma once

#include "findprompt.h"

#include <QString>

namespace store {
class Database;
class Session;
}

namespace students {

// The most students a search lists; the chooser says when more matched.
constexpr int kListedStudents = 200;

// Finding a student by part of the number or of the Chinese name, for a number no
// student has exactly: the students whose number or name contains `text` (Latin
// letters in either case, every other character as typed). One is taken at once;
// several are offered in a chooser (number, name, class) listing the first
// kListedStudents in number order and saying how many matched; none is NoneMatched.
ui::SearchResult searchStudents(store::Database &db, const QString &text);

// searchStudents on the session's open database, for the look-ups of the editors.
ui::Search studentSearch(store::Session &session);

} // namespace students
