/*
 * Tells a job's progress on standard error, dropping calls that are too small, off the tenth or
 * the same as the last one told.
 */
#include "progressline.h"

#include "terminaltext.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

namespace schooldb {

ProgressLine::ProgressLine(ProgressStyle style) : m_style(std::move(style)), m_terminal(isatty(fileno(stderr))) {}

ProgressLine::~ProgressLine()
{
    if (m_open)
        std::fputc('\n', stderr);
}

void ProgressLine::operator()(const QString &what, qint64 done, qint64 total)
{
    if (total < m_style.quietBelow || (!m_terminal && m_style.terminalOnly))
        return;
    const int percent = total > 0 ? int(done * 100 / total) : -1;
    // An unknown total has percent -1, and -1 % 10 is -1, so a bare count never gets past this
    // line without a terminal.
    if (!m_terminal && percent % 10 != 0)
        return;
    const qint64 shown = total > 0 ? percent : done;
    if (what == m_what && shown == m_shown)
        return;
    m_what = what;
    m_shown = shown;
    // On a terminal the line stays open for rewriting until done reaches a known total; m_open
    // leaves the line break to the destructor if that never happens.
    const bool ended = !m_terminal || (total > 0 && done == total);
    std::fputs(qPrintable((m_terminal ? "\r" : "") + line(what, done, total, percent) + (ended ? "\n" : "")), stderr);
    std::fflush(stderr);
    m_open = !ended;
}

QString ProgressLine::line(const QString &what, qint64 done, qint64 total, int percent) const
{
    const QString text =
        total > 0 ? QCoreApplication::translate("schooldb", "school-db: %1 %2% (%3 of %4 %5)")
                        .arg(what, QString::number(percent), QString::number(done), QString::number(total), m_style.unit)
                  : QCoreApplication::translate("schooldb", "school-db: %1 %2 %3").arg(what, QString::number(done), m_style.unit);
    return terminalSafe(text);
}

} // namespace schooldb
