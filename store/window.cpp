/*
 * Holds fetched rows in memory. The text of the cells lies in one buffer and a cell is an offset
 * and size into it, m_fields + 1 to a row; ids, versions and states sit in parallel arrays.
 * replaceValues() and restore() put new text at the buffer's end and repoint the cells, leaving
 * the old bytes unused. A view from cell() points into the buffer, so adding text can invalidate
 * it.
 */
#include "window.h"

#include "columns.h"
#include "connection.h"

#include <algorithm>

namespace store {

Window::Window(int fields) : m_fields(fields) {}

void Window::reserve(int rows, qsizetype bytes)
{
    m_text.reserve(size_t(bytes));
    m_cells.reserve(size_t(rows) * size_t(m_fields + 1));
    m_ids.reserve(size_t(rows));
    m_versions.reserve(size_t(rows));
    m_states.reserve(size_t(rows));
}

Window::Cell Window::copy(QByteArrayView value)
{
    // Size -1 marks a null; an empty text has size 0.
    if (value.isNull())
        return {0, -1};
    // The offset has to be read before the append, while the buffer's end is still where this
    // value will start.
    const Cell cell{qint32(m_text.size()), qint32(value.size())};
    m_text.append(value.data(), size_t(value.size()));
    return cell;
}

namespace {

qint64 versionOf(engine::Statement &statement, Window::Tail tail)
{
    return tail.versionColumn < 0 ? 0 : statement.integer(tail.versionColumn);
}

} // namespace

void Window::append(engine::Statement &statement, const Columns &columns, Tail tail)
{
    for (int c = 0; c < m_fields; ++c)
        m_cells.push_back(copy(statement.text(columns.source(c))));
    // The extra cell after the row's fields, which cell(row, m_fields) reads.
    m_cells.push_back(copy(statement.text(tail.idColumn + 1)));
    m_ids.push_back(statement.integer(tail.idColumn));
    m_versions.push_back(versionOf(statement, tail));
    m_states.push_back(RowState::Live);
}

void Window::replaceValues(int row, engine::Statement &statement, const Columns &columns, Tail tail)
{
    // With 3 fields a row takes 4 cells, so row 2 starts at cell 8. The loop leaves the fourth
    // cell alone, and the id and state stay too.
    const size_t first = size_t(row) * size_t(m_fields + 1);
    for (int c = 0; c < m_fields; ++c)
        m_cells[first + size_t(c)] = copy(statement.text(columns.source(c)));
    m_versions[size_t(row)] = versionOf(statement, tail);
}

Window::Saved Window::save(int row) const
{
    Saved saved;
    for (int c = 0; c < m_fields; ++c) {
        const QByteArrayView value = cell(row, c);
        // Copied out, so the saved row does not depend on a buffer that may move.
        saved.values.push_back(value.isNull() ? std::nullopt : std::optional<QByteArray>(value.toByteArray()));
    }
    saved.version = version(row);
    saved.state = state(row);
    return saved;
}

void Window::restore(int row, const Saved &saved)
{
    const size_t first = size_t(row) * size_t(m_fields + 1);
    for (int c = 0; c < m_fields; ++c) {
        const std::optional<QByteArray> &value = saved.values[size_t(c)];
        // constData() is never null, so an empty text stays apart from a null.
        m_cells[first + size_t(c)] = copy(value ? QByteArrayView(value->constData(), value->size()) : QByteArrayView());
    }
    m_versions[size_t(row)] = saved.version;
    m_states[size_t(row)] = saved.state;
}

void Window::reverse()
{
    const size_t width = size_t(m_fields + 1);
    const size_t count = m_ids.size();
    // With no rows, count - 1 wraps round, and the count > 1 test keeps the loop from running.
    // Cells carry their offsets, so the text itself stays put.
    for (size_t low = 0, high = count - 1; count > 1 && low < high; ++low, --high)
        std::swap_ranges(m_cells.begin() + ptrdiff_t(low * width), m_cells.begin() + ptrdiff_t((low + 1) * width),
                         m_cells.begin() + ptrdiff_t(high * width));
    std::reverse(m_ids.begin(), m_ids.end());
    std::reverse(m_versions.begin(), m_versions.end());
    std::reverse(m_states.begin(), m_states.end());
}

QByteArrayView Window::cell(int row, int field) const
{
    const Cell &cell = m_cells[size_t(row) * size_t(m_fields + 1) + size_t(field)];
    if (cell.size < 0)
        return {};
    // An empty text still has an address, so it is told apart from a null.
    return QByteArrayView(m_text.data() + cell.offset, cell.size);
}

namespace {

bool inSet(Window::RowState state)
{
    return state != Window::RowState::Deleted;
}

} // namespace

int Window::rowsInSet() const
{
    return int(std::count_if(m_states.begin(), m_states.end(), inSet));
}

int Window::rowsInSetBefore(int row) const
{
    // The row itself is not counted: with Live, Deleted, Live, row 2 gives 1.
    return int(std::count_if(m_states.begin(), m_states.begin() + row, inSet));
}

} // namespace store
