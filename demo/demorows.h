#pragma once

#include "pcg32.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <array>
#include <cstdint>

namespace demo {

// Makes the demo rows one at a time from one generator, so a seed fixes them all,
// whatever the engine they go into. Every value is UTF-8, as it is stored.
class DemoRows {
public:
    // Student numbers are "A" + two digits from 08 on + five digits, course numbers
    // four digits: these are the most rows that keep them unique.
    static constexpr int maxStudents = 1000000;
    static constexpr int maxCourses = 10000;
    static constexpr int studentColumns = 22;

    using Student = std::array<QByteArray, studentColumns>;   // student_data's columns in order
    using Course = std::array<QByteArray, 3>;                 // sub_no, sub_name, credit

    explicit DemoRows(std::uint32_t seed);

    // index counts from 0; index 0 is "A0800001" and course "0001".
    static QByteArray studentNo(int index);
    static QByteArray subNo(int index);

    void student(int index, Student &row);
    void course(int index, Course &row);

    struct Registration {
        QByteArray registerNo;    // yyyymmdd + a four-digit sequence of the day
        QByteArray registerDate;  // the same day as text
        int student = 0;          // index of the registering student
        QList<int> courses;       // distinct course indexes
    };
    // The next registration; the first is "200103010001" of the first student.
    void nextRegistration(int students, int courses, Registration &registration);

private:
    const QByteArray &pick(const QList<QByteArray> &words);
    QByteArray givenName();
    QByteArray address();
    QByteArray telephone();
    void distinctCourses(int courses, QList<int> &picked);

    Pcg32 m_random;
    QDate m_day{2001, 3, 1};
    QByteArray m_dayText;    // m_day as yyyyMMdd
    QByteArray m_dateText;   // m_day as yyyy/MM/dd
    int m_sequence = 0;      // sequence number of the day's last registration
    int m_dayLeft = 0;       // registrations still to come on m_day
    bool m_first = true;
};

} // namespace demo
