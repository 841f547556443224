#pragma once

#include "pcg32.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

namespace tools {

// Makes the demo rows one at a time from one generator, so a seed fixes them all.
class DemoRows {
public:
    // Numbers are "A08" + five digits and four digits: these are the most rows
    // that keep them unique.
    static constexpr int maxStudents = 100000;
    static constexpr int maxCourses = 10000;

    explicit DemoRows(std::uint32_t seed);

    // index counts from 0; index 0 is "A0800001" and course "0001".
    static QString studentNo(int index);
    static QString subNo(int index);

    // The 22 columns of student_data in their order.
    QVariantList student(int index);
    // sub_no, sub_name, credit.
    QVariantList course(int index);

    struct Registration {
        QString registerNo;    // yyyymmdd + a four-digit sequence of the day
        QString registerDate;  // the same day as text
        int student = 0;       // index of the registering student
        QList<int> courses;    // distinct course indexes
    };
    // The next registration; the first is "200103010001" of the first student.
    Registration nextRegistration(int students, int courses);

private:
    QString pick(const QStringList &words);
    QString givenName();
    QString address();
    QString telephone();
    QList<int> distinctCourses(int courses);

    Pcg32 m_random;
    QDate m_day{2001, 3, 1};
    int m_sequence = 0;      // sequence number of the day's last registration
    int m_dayLeft = 0;       // registrations still to come on m_day
    bool m_first = true;
};

} // namespace tools
