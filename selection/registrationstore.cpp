/*
 * Runs the SQL behind registrations along two paths. Lookups and writes that go by a number use
 * finds() and write(), which share the statements cached by prepared(). Changes to a row the
 * caller has read go through store::updateAsRead and store::deleteAsRead with its RowStamp, which
 * is how a conflict is noticed. No transaction is begun here, so several calls stand or fall
 * together only if the caller has opened one.
 */
#include "registrationstore.h"

#include "database.h"
#include "query.h"
#include "recordset.h"
#include "schema.h"
#include "statement.h"

namespace selection {

namespace {

const QString kHeaders = QStringLiteral("select_father");
const QString kSelections = QStringLiteral("select_son");

// A text value as the store binds it: an empty course number is stored as NULL.
QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

} // namespace

RegistrationStore::RegistrationStore(store::Database &db) : m_db(db)
{
}

// Defined here because destroying the map needs the full store::Statement, which the header only
// declares.
RegistrationStore::~RegistrationStore() = default;

store::Statement &RegistrationStore::prepared(const QString &statement)
{
    // The SQL text is the key, so values must be bound and never built into it, or each value
    // would add a statement. Adding to a std::map leaves its other elements in place, so
    // references returned earlier stay valid.
    auto found = m_statements.find(statement);
    if (found == m_statements.end())
        found = m_statements.emplace(statement, m_db.Prepare(statement)).first;
    return found->second;
}

bool RegistrationStore::finds(const QString &statement, QByteArrayView key)
{
    store::Statement &lookUp = prepared(statement);
    lookUp.bindText(0, key);
    const bool found = lookUp.next();
    // The same statement serves the next lookup with another key, so it is reset once the answer
    // is taken.
    lookUp.reset();
    return found;
}

void RegistrationStore::write(const QString &statement, std::initializer_list<QByteArrayView> values)
{
    store::Statement &writer = prepared(statement);
    int index = 0;
    for (const QByteArrayView value : values) {
        // A null view becomes NULL, while an empty view that is not null is bound as empty text.
        // Positions start at 0 and follow the order of the list, which must match the question
        // marks.
        if (value.isNull())
            writer.bindNull(index++);
        else
            writer.bindText(index++, value);
    }
    writer.execute();
}

bool RegistrationStore::hasStudent(QByteArrayView studentNo)
{
    return finds(QStringLiteral("SELECT 1 FROM student_data WHERE student_no = ?"), studentNo);
}

bool RegistrationStore::hasCourse(QByteArrayView subNo)
{
    return finds(QStringLiteral("SELECT 1 FROM course WHERE sub_no = ?"), subNo);
}

bool RegistrationStore::hasRegistration(QByteArrayView registerNo)
{
    return finds(QStringLiteral("SELECT 1 FROM select_father WHERE register_no = ?"), registerNo);
}

std::optional<QString> RegistrationStore::studentNumber(const QString &typed)
{
    // The typed form wins: "s12" is looked up first and "S12" only if that is not stored. The form
    // that matched is returned.
    for (const QString &number : {typed, typed.toUpper()})
        if (hasStudent(number.toUtf8()))
            return number;
    return std::nullopt;
}

QSet<QString> RegistrationStore::storedCourses(const QStringList &subNos)
{
    QSet<QString> stored;
    if (subNos.isEmpty())
        return stored;
    const auto courses = m_db.OpenRecordset(store::statements::coursesNumbered(subNos));
    // The set holds the numbers as the catalogue returns them, and one asked for twice appears
    // once.
    for (; !courses->EOF_(); courses->MoveNext())
        stored.insert(courses->Fields(QStringLiteral("sub_no")).toString());
    return stored;
}

void RegistrationStore::addHeader(QByteArrayView registerNo, QByteArrayView studentNo, QByteArrayView date)
{
    write(QStringLiteral("INSERT INTO select_father (register_no, student_no, register_date) VALUES (?, ?, ?)"),
          {registerNo, studentNo, date});
}

void RegistrationStore::replaceHeader(QByteArrayView registerNo, QByteArrayView studentNo, QByteArrayView date)
{
    // An editor that read the header before must see it changed.
    const QString version = m_db.hasRowVersions()
                                ? QStringLiteral(", %1 = %1 + 1").arg(store::rowVersionColumn())
                                : QString();
    // The register number is bound last because its question mark stands in the WHERE clause. The
    // version clause is the same throughout one database, so the cached statement is found again
    // for every row.
    write(QStringLiteral("UPDATE select_father SET student_no = ?, register_date = ?%1 WHERE register_no = ?")
              .arg(version),
          {studentNo, date, registerNo});
}

void RegistrationStore::updateHeader(const store::RowStamp &row, const QStringList &columns,
                                     const QStringList &values)
{
    QStringList sets;
    QVariantList bound;
    // Columns and values pair up by position, so there must be a value for each column. Column
    // names become part of the SQL; the values are bound.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        sets << columns.at(i) + QStringLiteral(" = ?");
        bound << values.at(i);
    }
    store::updateAsRead(m_db, kHeaders, sets, bound, row);
}

void RegistrationStore::removeHeader(const store::RowStamp &row)
{
    store::deleteAsRead(m_db, kHeaders, row);
}

void RegistrationStore::addCourse(QByteArrayView registerNo, QByteArrayView subNo)
{
    // Unlike updateCourse, this does not turn an empty number into NULL; the caller passes a null
    // view for that.
    write(QStringLiteral("INSERT INTO select_son (register_no, sub_no) VALUES (?, ?)"), {registerNo, subNo});
}

void RegistrationStore::updateCourse(const store::RowStamp &row, const QString &subNo)
{
    store::updateAsRead(m_db, kSelections, {QStringLiteral("sub_no = ?")}, {nullWhenEmpty(subNo)}, row);
}

void RegistrationStore::removeCourse(const store::RowStamp &row)
{
    store::deleteAsRead(m_db, kSelections, row);
}

void RegistrationStore::removeCourses(QByteArrayView registerNo)
{
    // Goes by the number alone, without a stamp, so rows changed since they were read are deleted
    // too.
    write(QStringLiteral("DELETE FROM select_son WHERE register_no = ?"), {registerNo});
}

} // namespace selection
