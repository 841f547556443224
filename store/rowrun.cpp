/*
 * Keeps a run of consecutive windows over an ordered set and moves through it row by row. Moves
 * step inside the held windows and call the seeker only at an edge, from the edge row's key and
 * identity; a short answer marks that end of the set as reached. Window numbers may go below zero,
 * and positions survive growth at either end until the run is started afresh. Rows deleted through
 * the set stay in their windows and are stepped over. Moving drops nothing: the caller trims.
 */
#include "rowrun.h"

#include "seeker.h"

#include <algorithm>

namespace store {

namespace {

// A read after opening, a find or a jump to either end is small, so the row asked
// for shows at once; reads that carry on one way double up to the largest.
constexpr int kFirstWindow = 32;
constexpr int kLargestWindow = 1024;
// Windows held at most: the one in use and those next to it.
constexpr size_t kMaxWindows = 4;

} // namespace

RowRun::RowRun(Seeker &seeker) : m_seeker(seeker) {}

// Replaces the whole run and numbers it from 0 again, so positions taken earlier no longer apply.
// An empty window is not kept, which lets the other methods take a row from any held window.
void RowRun::start(Window window, bool atStart, bool atEnd)
{
    m_windows.clear();
    m_first = 0;
    m_atStart = atStart;
    m_atEnd = atEnd;
    m_firstPlace.reset();
    if (atStart)
        m_firstPlace = 0;
    m_nextWindow = kFirstWindow;
    if (window.rows() > 0)
        m_windows.push_back(std::move(window));
}

void RowRun::readFirst()
{
    Window first = m_seeker.readForward(std::nullopt, kFirstWindow);
    // Exactly 32 rows leave the end open: only the next read, coming back short, settles it.
    const bool all = first.rows() < kFirstWindow;
    start(std::move(first), true, all);
}

void RowRun::readLast()
{
    Window last = m_seeker.readBackward(std::nullopt, kFirstWindow);
    const bool all = last.rows() < kFirstWindow;
    start(std::move(last), all, true);
}

void RowRun::hold(Window found)
{
    start(std::move(found), false, false);
}

Anchor RowRun::anchor(Pos p)
{
    return {window(p).key(p.row), window(p).id(p.row)};
}

std::optional<RowRun::Pos> RowRun::first()
{
    if (isEmpty())
        return std::nullopt;
    Pos p{m_first, 0};
    if (inSet(p) || forward(p))
        return p;
    return std::nullopt;
}

std::optional<RowRun::Pos> RowRun::last()
{
    if (isEmpty())
        return std::nullopt;
    Pos p{lastWindow(), m_windows.back().rows() - 1};
    if (inSet(p) || backward(p))
        return p;
    return std::nullopt;
}

int RowRun::grow()
{
    // Doubled before use and shared by both directions: after the first 32 rows the reads ask for
    // 64, 128, 256, 512, then 1024 each time.
    m_nextWindow = std::min(m_nextWindow * 2, kLargestWindow);
    return m_nextWindow;
}

bool RowRun::readOn()
{
    if (m_atEnd || isEmpty())
        return false;
    const int limit = grow();
    Window next = m_seeker.readForward(anchor({lastWindow(), m_windows.back().rows() - 1}), limit);
    m_atEnd = next.rows() < limit;
    if (next.rows() == 0)
        return false;
    m_windows.push_back(std::move(next));
    // A pass under way reads on: the next window is asked for while this one is used.
    if (!m_atEnd && limit == kLargestWindow)
        m_seeker.readForwardAhead(anchor({lastWindow(), m_windows.back().rows() - 1}), kLargestWindow);
    return true;
}

bool RowRun::readBack()
{
    if (m_atStart || isEmpty())
        return false;
    const int limit = grow();
    Window previous = m_seeker.readBackward(anchor({m_first, 0}), limit);
    m_atStart = previous.rows() < limit;
    if (m_atStart)
        m_firstPlace = 0;
    else if (m_firstPlace)
        m_firstPlace = std::max<qint64>(0, *m_firstPlace - previous.rows());
    if (previous.rows() == 0)
        return false;
    m_windows.push_front(std::move(previous));
    --m_first;
    return true;
}

bool RowRun::forward(Pos &p)
{
    // Works on a copy, so `p` keeps its row when no further one is found.
    Pos q = p;
    for (;;) {
        if (q.row + 1 < window(q).rows()) {
            ++q.row;
        } else if (q.window < lastWindow() || readOn()) {
            ++q.window;
            q.row = 0;
        } else {
            return false;
        }
        if (inSet(q)) {
            p = q;
            return true;
        }
    }
}

bool RowRun::backward(Pos &p)
{
    Pos q = p;
    for (;;) {
        if (q.row > 0) {
            --q.row;
        } else if (q.window > m_first || readBack()) {
            // A read back has lowered the front number by now, so the window before exists, be it
            // number -1.
            --q.window;
            q.row = window(q).rows() - 1;
        } else {
            return false;
        }
        if (inSet(q)) {
            p = q;
            return true;
        }
    }
}

namespace {

std::optional<RowRun::Pos> find(const std::deque<Window> &windows, qint64 first, qint64 id, bool deletedToo)
{
    for (size_t w = 0; w < windows.size(); ++w) {
        const Window &rows = windows[w];
        for (int r = 0; r < rows.rows(); ++r)
            if (rows.id(r) == id && (deletedToo || rows.state(r) != Window::RowState::Deleted))
                return RowRun::Pos{first + qint64(w), r};
    }
    return std::nullopt;
}

} // namespace

std::optional<RowRun::Pos> RowRun::locate(qint64 id) const
{
    return find(m_windows, m_first, id, false);
}

std::optional<RowRun::Pos> RowRun::locateAny(qint64 id) const
{
    return find(m_windows, m_first, id, true);
}

qint64 RowRun::rowsInSet() const
{
    qint64 rows = 0;
    for (const Window &w : m_windows)
        rows += w.rowsInSet();
    return rows;
}

qint64 RowRun::place(Pos p)
{
    if (!m_firstPlace)
        m_firstPlace = m_seeker.countBefore(anchor({m_first, 0}));
    qint64 place = *m_firstPlace;
    // With the run's first row at place 100 and 62 of the front window's 64 rows still in the set,
    // row 5 of the next window is at 167 if none before it there is deleted.
    for (qint64 w = m_first; w < p.window; ++w)
        place += window({w, 0}).rowsInSet();
    return place + window(p).rowsInSetBefore(p.row);
}

void RowRun::trim(qint64 keep)
{
    while (m_windows.size() > kMaxWindows) {
        // With windows 3 to 7 held and 6 kept, the front is 3 away and the back 1, so 3 goes; a
        // tie drops the back.
        if (keep - m_first > lastWindow() - keep) {
            // Must come before the pop, while the front's rows can still be counted.
            if (m_firstPlace)
                *m_firstPlace += m_windows.front().rowsInSet();
            m_windows.pop_front();
            ++m_first;
            m_atStart = false;
        } else {
            m_windows.pop_back();
            m_atEnd = false;
        }
    }
}

} // namespace store
