#pragma once

#include "window.h"

#include <deque>
#include <optional>

namespace store {

class Seeker;
struct Anchor;

// The rows a record set holds: windows in the set's order around the current row,
// read on at either end as the moves reach it and dropped far from it, so memory
// stays flat however large the set. Internal to the store.
class RowRun {
public:
    // A row of the run. Windows are numbered, so a place stays true when the run
    // grows or shrinks at either end.
    struct Pos {
        qint64 window = 0;
        int row = 0;
    };

    explicit RowRun(Seeker &seeker);

    void readFirst();          // the set's first rows
    void readLast();           // the set's last rows
    void hold(Window found);   // a row found elsewhere in the set, alone

    bool atStart() const { return m_atStart; }   // the run begins with the set's first row
    bool atEnd() const { return m_atEnd; }       // ...and ends with its last
    bool isEmpty() const { return m_windows.empty(); }
    Window &window(Pos p) { return m_windows[size_t(p.window - m_first)]; }
    Anchor anchor(Pos p);

    // The first and last rows of the set the run reaches; none when it has none.
    std::optional<Pos> first();
    std::optional<Pos> last();
    // The row of the set after (before) `p`, reading on at the run's end; false past the last (first).
    bool forward(Pos &p);
    bool backward(Pos &p);
    std::optional<Pos> locate(qint64 id) const;
    // The same, also among the rows deleted through the set.
    std::optional<Pos> locateAny(qint64 id) const;

    // Rows of the set the run holds: all but those deleted through it.
    qint64 rowsInSet() const;
    // The row's place in the set, from 0; the rows before the run are counted by
    // the engine the first time they are needed.
    qint64 place(Pos p);
    // Drops the windows farthest from window `keep` beyond the most held.
    void trim(qint64 keep);
    qint64 firstWindow() const { return m_first; }
    qint64 lastWindow() const { return m_first + qint64(m_windows.size()) - 1; }

private:
    void start(Window window, bool atStart, bool atEnd);
    bool readOn();
    bool readBack();
    bool inSet(Pos p) { return window(p).state(p.row) != Window::RowState::Deleted; }
    int grow();

    Seeker &m_seeker;
    std::deque<Window> m_windows;   // none is empty
    qint64 m_first = 0;             // the number of the front window
    bool m_atStart = false;
    bool m_atEnd = false;
    std::optional<qint64> m_firstPlace;   // the set's place of the run's first row
    int m_nextWindow = 0;
};

} // namespace store
