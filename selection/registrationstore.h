#pragma once

#include "rowstamp.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace store {
class Database;
class Statement;
} // namespace store

namespace selection {

// Every read and write of registrations: whether a student, a course or a
// registration is stored, and the writes of headers (select_father) and their
// selected courses (select_son). Values are UTF-8 (a null view for NULL), so an
// import binds what it read without converting it; each statement is prepared once
// and run again for every row. Writes belong inside the caller's transaction.
// Throws store::StoreError with the engine's description.
class RegistrationStore {
public:
    explicit RegistrationStore(store::Database &db);
    ~RegistrationStore();
    RegistrationStore(const RegistrationStore &) = delete;
    RegistrationStore &operator=(const RegistrationStore &) = delete;

    bool hasStudent(QByteArrayView studentNo);
    bool hasCourse(QByteArrayView subNo);
    bool hasRegistration(QByteArrayView registerNo);
    // The stored number of the student a typed number stands for: the one with that
    // number as typed, else the one with it in upper case.
    std::optional<QString> studentNumber(const QString &typed);
    // Those of these course numbers that are in the catalogue, asked in one request.
    QSet<QString> storedCourses(const QStringList &subNos);

    void addHeader(QByteArrayView registerNo, QByteArrayView studentNo, QByteArrayView date);
    // The header with this number gets the student and date, whatever it held.
    void replaceHeader(QByteArrayView registerNo, QByteArrayView studentNo, QByteArrayView date);
    // The header as read gets the values of `columns`; a conflict when it is no longer as read.
    void updateHeader(const store::RowStamp &row, const QStringList &columns, const QStringList &values);
    // The header as read, and its courses with it; a conflict when it is no longer as read.
    void removeHeader(const store::RowStamp &row);

    void addCourse(QByteArrayView registerNo, QByteArrayView subNo);
    // The course as read gets another course number; a conflict when it is no longer as read.
    void updateCourse(const store::RowStamp &row, const QString &subNo);
    void removeCourse(const store::RowStamp &row);
    // Every course selected under the registration with this number.
    void removeCourses(QByteArrayView registerNo);

private:
    store::Statement &prepared(const QString &statement);
    bool finds(const QString &statement, QByteArrayView key);
    void write(const QString &statement, std::initializer_list<QByteArrayView> values);

    store::Database &m_db;
    std::map<QString, store::Statement> m_statements;
};

} // namespace selection
