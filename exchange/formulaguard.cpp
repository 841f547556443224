/*
 * Decides when a CSV cell is given a leading apostrophe and when one is taken off, both through
 * startsFormula(), so a character added there changes writing and reading together.
 */
#include "formulaguard.h"

namespace exchange {

namespace {

constexpr char kGuard = '\'';

bool startsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A sign, digits, and optionally a point and more digits: what a spreadsheet reads
// as a number and nothing else.
bool isPlainNumber(QByteArrayView cell)
{
    // "-3" and "+1.5" pass; "-", "3." and "-.5" fail, as each part needs a digit.
    qsizetype i = cell.startsWith('-') || cell.startsWith('+') ? 1 : 0;
    const qsizetype digits = i;
    while (i < cell.size() && isDigit(cell.at(i)))
        ++i;
    if (i == digits)
        return false;
    if (i < cell.size() && cell.at(i) == '.') {
        const qsizetype fraction = ++i;
        while (i < cell.size() && isDigit(cell.at(i)))
            ++i;
        if (i == fraction)
            return false;
    }
    return i == cell.size();
}

} // namespace

bool needsGuard(QByteArrayView cell)
{
    if (cell.isEmpty())
        return false;
    const char first = cell.front();
    return first == kGuard || (startsFormula(first) && !isPlainNumber(cell));
}

QByteArrayView unguarded(QByteArrayView cell)
{
    // "'=1" gives "=1" and "''a" gives "'a", but "'a" stays whole: needsGuard() would have doubled
    // its apostrophe.
    if (cell.size() >= 2 && cell.front() == kGuard && (cell.at(1) == kGuard || startsFormula(cell.at(1))))
        return cell.sliced(1);
    return cell;
}

} // namespace exchange
