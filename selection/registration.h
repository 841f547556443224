#pragma once

#include "creditlimits.h"
#include "rowstamp.h"
#include "storeerror.h"

#include <QList>
#include <QString>
#include <optional>

namespace store {
class Database;
}

namespace selection {

class RegistrationStore;

// The header of a registration (select_father) as the clerk gives it.
struct RegistrationHeader {
    QString registerNo;
    QString studentNo;
    QString date;
};

// Which header values a Modify writes: those the clerk changed, so a stored value
// left alone stays as stored.
struct HeaderChanges {
    bool registerNo = true;
    bool studentNo = true;
    bool date = true;
};

// One selected course, in the order the clerk sees them. `stored` is the row it was
// read from (none for a course added by this edit); a stored row is rewritten only
// when `changed`.
struct SelectedCourse {
    explicit SelectedCourse(QString number, std::optional<store::RowStamp> row = {}, bool rowChanged = false)
        : subNo(std::move(number)), stored(row), changed(rowChanged)
    {
    }

    QString subNo;
    std::optional<store::RowStamp> stored;
    bool changed = false;

    bool written() const { return !stored || changed; }
};

// Why a registration may not be saved as it stands. Each refusal names what the
// message needs: the course (its index and number), or the credits and the limit.
struct Refusal {
    enum class Rule {
        RegisterNoMissing,
        StudentNoMissing,
        NoSuchStudent,
        CourseTwice,
        CourseNotInCatalogue,
        TooFewCredits,
        TooManyCredits,
    };
    Rule rule;
    int course = -1;
    QString subNo;
    int credits = 0;
    int limit = 0;
};

// A write of one selected course that the store refused: the store's error, and the
// course it was writing. A refusal of the header is a plain store::StoreError.
class CourseRefused : public store::StoreError {
public:
    CourseRefused(const store::StoreError &error, int course, QString subNo)
        : store::StoreError(error), m_course(course), m_subNo(std::move(subNo))
    {
    }
    int course() const { return m_course; }
    const QString &subNo() const { return m_subNo; }

private:
    int m_course;
    QString m_subNo;
};

// One registration being added or modified: its header, its selected courses, the
// rules it must meet and its save. No window: the course selection editor goes through
// it, and the importer, reading registrations a row at a time, through its
// RegistrationStore, so a registration is checked and written one way.
//
// The checks run in this order, and the first refusal is the one told:
// checkHeader (the numbers given, then the student stored), checkCourses (from the
// top, a course picked twice or one written that the catalogue no longer holds),
// then checkCredits, which only warns: the clerk may save anyway.
class Registration {
public:
    // An Add, until modifies() says otherwise.
    Registration(store::Database &db, RegistrationHeader header);

    const RegistrationHeader &header() const { return m_header; }
    // A Modify of the header row as read, writing the changed values only.
    void modifies(const store::RowStamp &stored, const HeaderChanges &changes);
    bool adding() const { return !m_stored; }
    void setCourses(QList<SelectedCourse> courses) { m_courses = std::move(courses); }
    const QList<SelectedCourse> &courses() const { return m_courses; }

    // Both numbers are given and the student is stored. The student number becomes
    // that student's own as stored (typed in lower case, it may be stored in upper),
    // so the registration never names another student or none.
    std::optional<Refusal> checkHeader();
    // Each course is picked once, and every course to be written is in the catalogue,
    // asked once for all of them. A course's seat limit, once courses have one, is
    // checked here too, after the catalogue.
    std::optional<Refusal> checkCourses() const;
    // Outside the limits: a refusal the clerk may overrule.
    std::optional<Refusal> checkCredits(const CreditLimits &limits, int credits) const;

    // Writes the header and the courses to be written in one transaction: everything
    // or, on a refusal, nothing. A row someone else changed or deleted since it was
    // read refuses with StoreError Kind::Conflict; a course's refusal is a CourseRefused.
    void save();

private:
    // The courses of the registration as stored, or those added to it.
    enum class Courses { Stored, Added };
    void writeHeader(RegistrationStore &rows);
    void writeCourses(RegistrationStore &rows, Courses which);

    store::Database &m_db;
    RegistrationHeader m_header;
    std::optional<store::RowStamp> m_stored;
    HeaderChanges m_changes;
    QList<SelectedCourse> m_courses;
};

// Deletes the registration whose header is as read, and its selected courses with it
// (the store cascades), in one transaction; a Conflict when someone else changed or
// deleted it since.
void removeRegistration(store::Database &db, const store::RowStamp &header);

} // namespace selection
