/*
 * Makes student, course and registration rows from one seeded random source. Student and course
 * numbers come from the row's index, most other values from draws, so a seed gives the same rows
 * only for the same calls in the same order; a draw added, dropped or moved shifts those after it.
 * nextRegistration also carries the day and its running number from call to call, so registrations
 * come out in date order.
 */
#include "demorows.h"

#include "demowords.h"

#include <algorithm>

namespace demo {

namespace {

// digits(7, 4) gives 0007. A number longer than the width is not cut: digits(12345, 4) gives
// 12345.
QByteArray digits(int value, int width)
{
    return QByteArray::number(value).rightJustified(width, '0');
}

const QList<QByteArray> &levelSuffixes(bool english)
{
    // The empty first entry leaves some courses without a level. Both lists have five entries, so
    // the choice of language does not change the range of the draw.
    static const QList<QByteArray> chinese = {"", "(一)", "(二)", "(三)", "(四)"};
    static const QList<QByteArray> roman = {"", " I", " II", " III", " IV"};
    return english ? roman : chinese;
}

constexpr int kStudentsPerYear = 100000;

} // namespace

DemoRows::DemoRows(std::uint32_t seed)
    : m_random(seed)
{
}

// A0800001 ... A0899999, A0800000, then A0900001 on: a year's five digits each.
QByteArray DemoRows::studentNo(int index)
{
    // Dividing index but taking the remainder of index + 1 puts 00000 at the end of a year: index
    // 99999 still falls under 08, and 100000 opens 09 with 00001.
    return 'A' + digits(8 + index / kStudentsPerYear, 2) + digits((index + 1) % kStudentsPerYear, 5);
}

QByteArray DemoRows::subNo(int index)
{
    // Index 0 gives 0001, and the last index, maxCourses - 1, wraps to 0000, so a full catalogue
    // has no number twice.
    return digits((index + 1) % maxCourses, 4);
}

const QByteArray &DemoRows::pick(const QList<QByteArray> &words)
{
    return words.at(static_cast<int>(m_random.below(static_cast<std::uint32_t>(words.size()))));
}

QByteArray DemoRows::givenName()
{
    QByteArray name = pick(words::givenNameCharacters());
    if (m_random.chance(80))
        name += pick(words::givenNameCharacters());
    return name;
}

QByteArray DemoRows::address()
{
    // Drawn in a statement of its own because C++ does not fix the order in which the operands of
    // + are evaluated, and the order of draws decides the rows. The same holds for the other
    // values held in a local first.
    const QByteArray &road = pick(words::roads());
    QByteArray text = pick(words::districts()) + road;
    if (m_random.chance(40))
        text += pick(words::roadSections());
    if (m_random.chance(30))
        text += QByteArray::number(m_random.between(1, 300)) + "巷";
    text += QByteArray::number(m_random.between(1, 399)) + "號";
    if (m_random.chance(50))
        text += QByteArray::number(m_random.between(2, 15)) + "樓";
    return text;
}

QByteArray DemoRows::telephone()
{
    const QByteArray number = digits(m_random.between(20000000, 99999999), 8);
    return '0' + QByteArray::number(m_random.between(2, 8)) + '-' + number;
}

// The draws follow the columns' order, and within a value go from its end to its
// start, as they always have: a seed keeps its rows. A new column goes last.
void DemoRows::student(int index, Student &row)
{
    const QByteArray surname = pick(words::surnames());
    const bool male = m_random.chance(50);
    const int born = m_random.between(1980, 1986);
    const QByteArray home = address();
    const char idLetter = char('A' + m_random.between(0, 25));
    row[0] = studentNo(index);
    row[1] = surname + givenName();
    row[2] = pick(words::birthplaces());
    // Stopping at 28 makes the day valid in every month.
    const QByteArray day = digits(m_random.between(1, 28), 2);
    row[3] = digits(born, 4) + digits(m_random.between(1, 12), 2) + day;
    row[4] = male ? "1" : "0";
    row[5] = idLetter + QByteArray(male ? "1" : "2") + digits(m_random.between(0, 99999999), 8);
    // The digit after the letter follows the sex in row[4], but as 1 or 2 instead of 1 or 0.
    row[6] = pick(words::subjects());
    row[7] = QByteArray::number(born - 1911 + 15);
    // Agrees with row[14]: born in 1984 gives 88 here and 1999/06 there, and 1999 - 1911 is 88.
    row[8] = QByteArray::number(m_random.between(1, 2));
    const QByteArray group = digits(m_random.between(1, 12), 2);
    row[9] = QByteArray::number(m_random.between(1, 3)) + group;
    row[10] = home;
    // address() draws only when it is called, so students use up different numbers of draws. The
    // student at index 10 comes out the same only if those before it were made first.
    row[11] = m_random.chance(70) ? home : address();
    row[12] = telephone();
    row[13] = "09" + digits(m_random.between(0, 99999999), 8);
    row[14] = digits(born + 15, 4) + "/06";
    row[15] = pick(words::schools());
    row[16] = m_random.chance(30) ? "1" : "0";
    row[17] = surname + givenName();
    row[18] = pick(words::occupations());
    row[19] = pick(words::relations());
    row[20] = m_random.chance(85) ? home : address();
    row[21] = telephone();
}

void DemoRows::course(int index, Course &row)
{
    // Drawn first, since both the level and the name are picked from the list of that language.
    const bool english = m_random.chance(25);
    row[0] = subNo(index);
    const QByteArray &level = pick(levelSuffixes(english));
    row[1] = pick(english ? words::englishCourses() : words::chineseCourses()) + level;
    row[2] = QByteArray::number(m_random.between(1, 4));
}

void DemoRows::distinctCourses(int courses, QList<int> &picked)
{
    // 2 to 10 courses, 6 on average; a small catalogue caps the count.
    const int count = std::min(m_random.between(2, 10), courses);
    // Repeats are drawn again until count different courses are found. This ends only because
    // count is capped: with 3 courses, a draw of 7 becomes 3.
    picked.clear();
    while (picked.size() < count) {
        const int course = static_cast<int>(m_random.below(static_cast<std::uint32_t>(courses)));
        if (!picked.contains(course))
            picked.append(course);
    }
}

void DemoRows::nextRegistration(int students, int courses, Registration &registration)
{
    if (m_dayLeft == 0) {
        // Keeps the first call on the starting day; each later block moves on by one day.
        if (!m_first)
            m_day = m_day.addDays(1);
        m_dayText = m_day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        m_dateText = m_day.toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
        m_sequence = 0;
        // At most 180 registrations a day, so the running number fits its four digits. The third
        // one on 2000/01/02 would be 200001020003.
        m_dayLeft = m_random.between(20, 180);
    }
    --m_dayLeft;
    ++m_sequence;
    registration.registerNo = m_dayText + digits(m_sequence, 4);
    registration.registerDate = m_dateText;
    // The first registration goes to student 0 without a draw. m_first is read here and in the day
    // change above, so it is cleared only at the end.
    registration.student = m_first ? 0 : static_cast<int>(m_random.below(static_cast<std::uint32_t>(students)));
    distinctCourses(courses, registration.courses);
    m_first = false;
}

} // namespace demo
