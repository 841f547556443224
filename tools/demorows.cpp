/*
 * Makes the values of the demo rows from one seeded random generator and the word lists. Student
 * and course rows get their keys from the index alone, while the other fields are drawn.
 * Registrations also keep a running day and sequence between calls, so their content depends on
 * how many were made before. Adding, dropping or moving a draw changes the values that follow it.
 */
#include "demorows.h"

#include "demowords.h"

#include <algorithm>

namespace tools {

namespace {

// Pads with zeros but never cuts: digits(7, 4) gives "0007", and a value wider than the width
// keeps its full length.
QString digits(int value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

const QStringList &levelSuffixes(bool english)
{
    static const QStringList chinese = {"", "(一)", "(二)", "(三)", "(四)"};
    static const QStringList roman = {"", " I", " II", " III", " IV"};
    return english ? roman : chinese;
}

} // namespace

DemoRows::DemoRows(std::uint32_t seed)
    : m_random(seed)
{
}

// Index 0 gives "A0800001"; the last allowed index, maxStudents - 1, wraps to "A0800000", so a
// full set still has distinct numbers.
QString DemoRows::studentNo(int index)
{
    return "A08" + digits((index + 1) % maxStudents, 5);
}

QString DemoRows::subNo(int index)
{
    return digits((index + 1) % maxCourses, 4);
}

// The list must not be empty, as there would be no index to return.
QString DemoRows::pick(const QStringList &words)
{
    return words.at(static_cast<int>(m_random.below(static_cast<std::uint32_t>(words.size()))));
}

QString DemoRows::givenName()
{
    QString name = pick(words::givenNameCharacters());
    if (m_random.chance(80))
        name += pick(words::givenNameCharacters());
    return name;
}

QString DemoRows::address()
{
    QString text = pick(words::districts()) + pick(words::roads());
    if (m_random.chance(40))
        text += pick(words::roadSections());
    if (m_random.chance(30))
        text += QString::number(m_random.between(1, 300)) + "巷";
    text += QString::number(m_random.between(1, 399)) + "號";
    if (m_random.chance(50))
        text += QString::number(m_random.between(2, 15)) + "樓";
    return text;
}

QString DemoRows::telephone()
{
    return "0" + QString::number(m_random.between(2, 8)) + "-" + digits(m_random.between(20000000, 99999999), 8);
}

// The values must stay in the column order of the INSERT in fillStudents. Related fields agree:
// sex "1" goes with "1" after the ID letter and "0" with "2", and the guardian shares the surname.
// Born in 1984 gives year "88" and graduation "1999/06". Days stop at 28 so that the date exists
// in every month.
QVariantList DemoRows::student(int index)
{
    const QString surname = pick(words::surnames());
    const bool male = m_random.chance(50);
    const int born = m_random.between(1980, 1986);
    const QString home = address();
    const QString idLetter = QString(QChar(u'A' + m_random.between(0, 25)));
    return {
        studentNo(index),
        surname + givenName(),
        pick(words::birthplaces()),
        digits(born, 4) + digits(m_random.between(1, 12), 2) + digits(m_random.between(1, 28), 2),
        male ? "1" : "0",
        idLetter + (male ? "1" : "2") + digits(m_random.between(0, 99999999), 8),
        pick(words::subjects()),
        QString::number(born - 1911 + 15),
        QString::number(m_random.between(1, 2)),
        QString::number(m_random.between(1, 3)) + digits(m_random.between(1, 12), 2),
        home,
        m_random.chance(70) ? home : address(),
        telephone(),
        "09" + digits(m_random.between(0, 99999999), 8),
        digits(born + 15, 4) + "/06",
        pick(words::schools()),
        m_random.chance(30) ? "1" : "0",
        surname + givenName(),
        pick(words::occupations()),
        pick(words::relations()),
        m_random.chance(85) ? home : address(),
        telephone(),
    };
}

QVariantList DemoRows::course(int index)
{
    const bool english = m_random.chance(25);
    const QString name = pick(english ? words::englishCourses() : words::chineseCourses())
        + pick(levelSuffixes(english));
    return {subNo(index), name, QString::number(m_random.between(1, 4))};
}

QList<int> DemoRows::distinctCourses(int courses)
{
    // 2 to 10 courses, 6 on average; a small catalogue caps the count.
    const int count = std::min(m_random.between(2, 10), courses);
    // Repeats are drawn again, which ends only because count never exceeds courses; with 3
    // courses, at most 3 are picked.
    QList<int> picked;
    while (picked.size() < count) {
        const int course = static_cast<int>(m_random.below(static_cast<std::uint32_t>(courses)));
        if (!picked.contains(course))
            picked.append(course);
    }
    return picked;
}

// Registrations come in day batches: when m_dayLeft reaches 0, the day advances, the sequence
// restarts and a new batch size is drawn. The fifth one on 2 March 2001 would be "200103020005";
// batches of at most 180 fit the four digits.
DemoRows::Registration DemoRows::nextRegistration(int students, int courses)
{
    if (m_dayLeft == 0) {
        if (!m_first)
            m_day = m_day.addDays(1);
        m_sequence = 0;
        m_dayLeft = m_random.between(20, 180);
    }
    --m_dayLeft;
    ++m_sequence;
    Registration registration;
    registration.registerNo = m_day.toString("yyyyMMdd") + digits(m_sequence, 4);
    registration.registerDate = m_day.toString("yyyy/MM/dd");
    registration.student = m_first ? 0 : static_cast<int>(m_random.below(static_cast<std::uint32_t>(students)));
    registration.courses = distinctCourses(courses);
    // Cleared last, because both the day step and the choice of student 0 for the first
    // registration read it.
    m_first = false;
    return registration;
}

} // namespace tools
