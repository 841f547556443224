#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace schooldb {

// What a progress line counts, below how many items it says nothing, and whether
// it speaks only to a terminal.
struct ProgressStyle {
    QString unit = QCoreApplication::translate("schooldb", "rows");
    qint64 quietBelow = 10000;
    bool terminalOnly = false;
};

// Tells on standard error how far a long job has come: on a terminal one line kept
// up to date, elsewhere a line at every tenth, or nothing for a job whose output
// must stay as it was. Jobs of fewer items than the quiet limit are not told; with
// no limit, a job whose total is not known yet is told on a terminal.
class ProgressLine {
public:
    explicit ProgressLine(ProgressStyle style = {});
    // Ends a line left open on the terminal.
    ~ProgressLine();
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // `total` 0: not known yet, the items done are told without a share.
    void operator()(const QString &what, qint64 done, qint64 total);

private:
    QString line(const QString &what, qint64 done, qint64 total, int percent) const;

    ProgressStyle m_style;
    bool m_terminal;
    bool m_open = false;
    QString m_what;
    qint64 m_shown = -1;  // the percent told, or the items done while the total is not known
};

} // namespace schooldb
