#include "registration.h"

#include "database.h"
#include "registrationstore.h"

#include <QSet>

namespace selection {

namespace {

Refusal refusal(Refusal::Rule rule, int course = -1, const QString &subNo = QString(), int credits = 0,
                int limit = 0)
{
    return {rule, course, subNo, credits, limit};
}

} // namespace

Registration::Registration(store::Database &db, RegistrationHeader header) : m_db(db), m_header(std::move(header))
{
}

void Registration::modifies(const store::RowStamp &stored, const HeaderChanges &changes)
{
    m_stored = stored;
    m_changes = changes;
}

std::optional<Refusal> Registration::checkHeader()
{
    if (m_header.registerNo.isEmpty())
        return refusal(Refusal::Rule::RegisterNoMissing);
    if (m_header.studentNo.isEmpty())
        return refusal(Refusal::Rule::StudentNoMissing);
    const std::optional<QString> stored = RegistrationStore(m_db).studentNumber(m_header.studentNo);
    if (!stored)
        return refusal(Refusal::Rule::NoSuchStudent);
    m_header.studentNo = *stored;
    return std::nullopt;
}

std::optional<Refusal> Registration::checkCourses() const
{
    QStringList written;
    for (const SelectedCourse &course : m_courses)
        if (!course.subNo.isEmpty() && course.written())
            written << course.subNo;
    const QSet<QString> inCatalogue = RegistrationStore(m_db).storedCourses(written);
    QSet<QString> seen;
    for (int i = 0; i < m_courses.size(); ++i) {
        const SelectedCourse &course = m_courses.at(i);
        if (course.subNo.isEmpty())
            continue;
        if (seen.contains(course.subNo))
            return refusal(Refusal::Rule::CourseTwice, i, course.subNo);
        seen.insert(course.subNo);
        if (written.contains(course.subNo) && !inCatalogue.contains(course.subNo))
            return refusal(Refusal::Rule::CourseNotInCatalogue, i, course.subNo);
        // A course's seat limit goes here, once courses have one: a course written
        // only, after the catalogue has it, and told from the top like the rest.
    }
    return std::nullopt;
}

std::optional<Refusal> Registration::checkCredits(const CreditLimits &limits, int credits) const
{
    if (limits.minimum && credits < *limits.minimum)
        return refusal(Refusal::Rule::TooFewCredits, -1, QString(), credits, *limits.minimum);
    if (limits.maximum && credits > *limits.maximum)
        return refusal(Refusal::Rule::TooManyCredits, -1, QString(), credits, *limits.maximum);
    return std::nullopt;
}

void Registration::save()
{
    store::Transaction transaction(m_db);
    RegistrationStore rows(m_db);
    // A renumbering carries the stored courses to the new number, which moves their
    // versions as any change does: the changed ones are written as read before it.
    if (m_changes.registerNo) {
        writeCourses(rows, Courses::Stored);
        writeHeader(rows);
    } else {
        writeHeader(rows);
        writeCourses(rows, Courses::Stored);
    }
    writeCourses(rows, Courses::Added);
    transaction.commit();
}

void Registration::writeHeader(RegistrationStore &rows)
{
    if (adding()) {
        rows.addHeader(m_header.registerNo.toUtf8(), m_header.studentNo.toUtf8(), m_header.date.toUtf8());
        return;
    }
    QStringList columns;
    QStringList values;
    const auto change = [&](bool changed, const char *column, const QString &value) {
        if (changed) {
            columns << QString::fromLatin1(column);
            values << value;
        }
    };
    change(m_changes.registerNo, "register_no", m_header.registerNo);
    change(m_changes.studentNo, "student_no", m_header.studentNo);
    change(m_changes.date, "register_date", m_header.date);
    // Nothing changed: the header is not written, as it was not read for writing.
    if (!columns.isEmpty())
        rows.updateHeader(*m_stored, columns, values);
}

// A stored course keeps the number of its registration, which a renumbering carries;
// an added one names the header's.
void Registration::writeCourses(RegistrationStore &rows, Courses which)
{
    const QByteArray registerNo = m_header.registerNo.toUtf8();
    for (int i = 0; i < m_courses.size(); ++i) {
        const SelectedCourse &course = m_courses.at(i);
        if (!course.written() || course.stored.has_value() != (which == Courses::Stored))
            continue;
        try {
            if (course.stored) {
                rows.updateCourse(*course.stored, course.subNo);
            } else {
                const QByteArray subNo = course.subNo.toUtf8();
                rows.addCourse(registerNo, subNo.isEmpty() ? QByteArrayView() : QByteArrayView(subNo));
            }
        } catch (const store::StoreError &error) {
            throw CourseRefused(error, i, course.subNo);
        }
    }
}

void removeRegistration(store::Database &db, const store::RowStamp &header)
{
    store::Transaction transaction(db);
    RegistrationStore(db).removeHeader(header);
    transaction.commit();
}

} // namespace selection
