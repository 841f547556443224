#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <string>
#include <vector>

namespace store {

class Columns;
namespace engine {
class Statement;
}

// Rows of a record set read by one run of a statement, in the set's order. Every
// value stays the engine's UTF-8, copied once into one buffer, until it is shown.
// Each row keeps its identity and its order key as read, so the set can seek on
// from it even after the row was changed or deleted. Internal to the store.
class Window {
public:
    enum class RowState : unsigned char {
        Live,
        Deleted,   // deleted through the record set: passed over by the moves
        Gone,      // read again and no longer found in the set
    };

    explicit Window(int fields);

    // Where a row statement puts what follows the columns: the identity, the order
    // key in the column after it, and the row version (none: -1, the version is 0).
    struct Tail {
        int idColumn = 0;
        int versionColumn = -1;
    };

    // Appends the statement's current row: the columns' values, the identity, the
    // order key and the version.
    void append(engine::Statement &statement, const Columns &columns, Tail tail);
    // The row's values and version read again from the statement's current row (its
    // key stays as read).
    void replaceValues(int row, engine::Statement &statement, const Columns &columns, Tail tail);
    // A row's values, version and state, kept to be put back where the write that
    // changed them is rolled back.
    struct Saved {
        std::vector<std::optional<QByteArray>> values;
        qint64 version = 0;
        RowState state = RowState::Live;
    };
    Saved save(int row) const;
    void restore(int row, const Saved &saved);

    // Rows read in descending order are put in the set's order.
    void reverse();
    void reserve(int rows, qsizetype bytes);

    int rows() const { return int(m_ids.size()); }
    qsizetype bytes() const { return qsizetype(m_text.size()); }
    qint64 id(int row) const { return m_ids[size_t(row)]; }
    qint64 version(int row) const { return m_versions[size_t(row)]; }
    QByteArrayView key(int row) const { return cell(row, m_fields); }
    QByteArrayView value(int row, int field) const { return cell(row, field); }
    RowState state(int row) const { return m_states[size_t(row)]; }
    void setState(int row, RowState state) { m_states[size_t(row)] = state; }
    // Rows the moves stop at: all but those deleted through the set.
    int rowsInSet() const;
    int rowsInSetBefore(int row) const;

private:
    // A value's place in the buffer; a negative size is a null.
    struct Cell {
        qint32 offset;
        qint32 size;
    };

    QByteArrayView cell(int row, int field) const;
    Cell copy(QByteArrayView value);

    int m_fields;   // values per row; the order key follows them
    std::string m_text;
    std::vector<Cell> m_cells;   // rows() * (m_fields + 1)
    std::vector<qint64> m_ids;
    std::vector<qint64> m_versions;
    std::vector<RowState> m_states;
};

} // namespace store
