/*
 * Keeps a three-column grid, the editing box over it and several per-row arrays in step, and
 * carries rows between them and a record set. fill() loads the values and a stamp for each row,
 * the change and typed marks record what happens to rows afterwards, and the write methods send
 * rows back through writing(), so that a refusal names its record. The arrays are indexed by grid
 * row, with row 0 for the headings, and ensureCapacity() fits them to the grid's row count. fill()
 * has to run before changed rows are written or dragged rows deleted, since both rely on its
 * stamps.
 */
#include "gridediting.h"

#include "database.h"
#include "editmode.h"
#include "flexgrid.h"
#include "focus.h"
#include "recordset.h"
#include "refusals.h"

#include <QLineEdit>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {
constexpr int kCellDataCols = 4;   // columns 0 .. 3; the editors use 0 .. 2
constexpr int kColumns = 3;
constexpr int kMinRows = 150;      // the designed rows 0 .. 149
constexpr int kRowHeight = 350;    // twips, every row

// Column 3 passes although the grid shows only 0 to 2; -1 and 4 throw.
void checkColumn(int col)
{
    if (col < 0 || col >= kCellDataCols)
        throw std::out_of_range("Subscript out of range");
}
} // namespace

GridEditing::GridEditing(FlexGrid *grid, QLineEdit *box, GridDesign design, const EditMode &mode, QObject *parent)
    : QObject(parent), m_grid(grid), m_box(box), m_design(std::move(design))
{
    connect(&mode, &EditMode::changed, this, [this] { m_typed.fill(false); });
    // textEdited fires for the user's edits but not for setText(), so NextPosition can load a cell
    // into the box without marking its row as typed.
    connect(box, &QLineEdit::textEdited, this, [this] { markTyped(m_grid->Row()); });
    connect(grid, &FlexGrid::MouseDown, this, [this] { MouseMoved = false; });
    connect(grid, &FlexGrid::MouseMove, this, [this] { MouseMoved = true; });
    // A click without a move sets the range to 0 .. 0, the heading row. A drag may run upwards,
    // say 7 to 3, and stays in that order until orderSelection() swaps it.
    connect(grid, &FlexGrid::MouseUp, this, [this] {
        SelStartRow = MouseMoved ? m_grid->Row() : 0;
        SelEndRow = MouseMoved ? m_grid->RowSel() : 0;
    });
    ensureCapacity();
}

void GridEditing::Setgrid()
{
    m_grid->setScrollBars(2);
    m_grid->setFixedCols(0);
    m_grid->setCols(kColumns);
    setDataRows(0);
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColWidth(c, m_design.widths[c]);
}

void GridEditing::Setgrid_Head()
{
    m_grid->setRow(0);
    for (int c = 0; c < kColumns; ++c) {
        m_grid->setCol(c);
        m_grid->setText(m_design.headings[c]);
    }
}

void GridEditing::clearGrid()
{
    m_grid->Clear();
    Setgrid_Head();
}

int GridEditing::fill(store::Recordset &rs)
{
    // Every row gets its grid row, with blank rows after the last.
    setDataRows(rs.RecordCount());
    // Both clears come after the resize, so they also reach rows the grid has just gained.
    clearCellData();
    clearGrid();
    // One blank stamp stands for the heading row, so the stamp appended for the first record lands
    // at index 1, its grid row.
    m_stamps.fill({}, 1);
    int row = 0;
    while (!rs.EOF_()) {
        ++row;
        m_stamps << rs.Stamp();
        m_grid->setRow(row);
        for (int c = 0; c < kColumns; ++c) {
            const QVariant value = rs.Fields(m_design.fields[c]);
            m_grid->setCol(c);
            m_grid->setText(value.isNull() ? QString() : value.toString());
            setCellData(row, c, value);
        }
        rs.MoveNext();
    }
    return row;
}

void GridEditing::setDataRows(int dataRows)
{
    // The two extra rows are the headings and one blank row: 148 records fit in 150 rows, 149 need
    // 151.
    m_grid->setRows(std::max(kMinRows, dataRows + 2));
    m_grid->setRowHeights(kRowHeight);
    ensureCapacity();
}

int GridEditing::lastRow() const
{
    return m_grid->Rows() - 1;
}

QVariant GridEditing::CellData(int row, int col) const
{
    checkColumn(col);
    if (row < 0 || row > lastRow())
        throw std::out_of_range("Subscript out of range");
    // The mirror may be shorter than the grid until the next ensureCapacity(); a row it lacks
    // reads as unset.
    return row < m_cellData.size() ? m_cellData[row][col] : QVariant();
}

void GridEditing::setCellData(int row, int col, const QVariant &value)
{
    checkColumn(col);
    if (row < 0 || row > lastRow())
        throw std::out_of_range("Subscript out of range");
    ensureCapacity();
    m_cellData[row][col] = value;
}

// Unset, null and empty all count as no course number; a text of spaces counts as one.
bool GridEditing::hasCourseText(int row) const
{
    const QVariant value = CellData(row, 0);
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

void GridEditing::clearCellData()
{
    ensureCapacity();
    const QVariant empty{QString()};
    // The heading row and column 3 keep their values.
    for (int row = 1; row <= lastRow(); ++row)
        for (int col = 0; col <= 2; ++col)
            m_cellData[row][col] = empty;
}

int GridEditing::RowChanged(int row) const
{
    if (row < 0 || row > lastRow())
        throw std::out_of_range("Subscript out of range");
    return row < m_rowChanged.size() ? m_rowChanged[row] : 0;
}

void GridEditing::setRowChanged(int row, int mark)
{
    if (row < 0 || row > lastRow())
        throw std::out_of_range("Subscript out of range");
    ensureCapacity();
    m_rowChanged[row] = mark;
}

void GridEditing::clearRowChanged(int fromRow, int toRow)
{
    ensureCapacity();
    // The range is clamped to the grid, where setRowChanged would throw for a row outside it.
    for (int row = std::max(0, fromRow); row <= std::min(toRow, lastRow()); ++row)
        m_rowChanged[row] = 0;
}

void GridEditing::markTyped(int row)
{
    if (row < 0 || row > lastRow())
        throw std::out_of_range("Subscript out of range");
    ensureCapacity();
    m_typed[row] = true;
}

bool GridEditing::wasTyped(int row) const
{
    return row >= 0 && row < m_typed.size() && m_typed[row];
}

int GridEditing::untypedBlankRow(int from)
{
    // A row typed in and then emptied is blank but still skipped. Row 0 is left out because it
    // holds the headings.
    for (int row = std::max(1, from); row <= lastRow(); ++row)
        if (!wasTyped(row) && isBlank(row))
            return row;
    // setDataRows adds 2 and lastRow() is the row count less 1, so 150 rows give 149 + 2 = 151,
    // and the new last row is 150.
    setDataRows(lastRow());   // one row more
    return lastRow();
}

// Looks at the text shown in the grid, not at CellData, so a null counts as blank.
bool GridEditing::isBlank(int row) const
{
    for (int col = 0; col < kColumns; ++col)
        if (!m_grid->TextMatrix(row, col).isEmpty())
            return false;
    return true;
}

void GridEditing::orderSelection()
{
    if (SelStartRow > SelEndRow)
        std::swap(SelStartRow, SelEndRow);
}

void GridEditing::addRows(store::Recordset &rs, int fromRow, const std::function<void(int row)> &writeRow)
{
    for (int row = fromRow; row <= lastRow(); ++row) {
        // A gap does not end the loop: with course numbers in rows 4 and 6 only, both are added.
        if (!hasCourseText(row))
            continue;
        writing(rowName(row), Write::Save, [&] {
            rs.AddNew();
            writeRow(row);
            rs.Update();
        });
    }
}

void GridEditing::writeChangedRows(store::Recordset &rs, int rows, const std::function<void(int row)> &writeRow)
{
    // With no rows there is no first record to move to.
    if (rows > 0)
        rs.MoveFirst();
    for (int row = 1; row <= rows; ++row) {
        if (RowChanged(row) == 1 && hasCourseText(row)) {
            writing(rowName(row), Write::Save, [&] {
                // The stamps are compared before Edit(), so a conflict leaves this record
                // untouched, and writing() adds the row's name to it.
                if (rs.Stamp() != m_stamps.value(row))
                    throw store::conflict();
                rs.Edit();
                writeRow(row);
                rs.Update();
            });
        }
        // Unchanged rows move the set on too: when only row 3 is marked, the set must still step
        // past two records to pair with it.
        rs.MoveNext();
    }
}

void GridEditing::deleteDraggedRows(store::Database &db,
                                    const std::function<void(const store::RowStamp &row)> &deleteRow,
                                    const std::function<void()> &showStored)
{
    // The stamps are collected before the first delete, so the loop does not depend on the grid or
    // the drag range while deleteRow runs.
    QVector<store::RowStamp> rows;
    for (const int row : draggedRows())
        rows << m_stamps.value(row);
    writing({m_design.rowKind, draggedNumbers(), QString()}, Write::Delete, [&] {
        // The transaction belongs to the steps, so a throwing deleteRow skips the commit and the
        // transaction is over before showStored runs.
        store::Transaction transaction(db);
        for (const store::RowStamp &row : std::as_const(rows))
            deleteRow(row);
        transaction.commit();
    }, showStored);
}

QStringList GridEditing::draggedNumbers()
{
    QStringList numbers;
    for (const int row : draggedRows())
        numbers << CellData(row, 0).toString();
    return numbers;
}

QVector<int> GridEditing::draggedRows()
{
    orderSelection();
    // The range outlives a redisplay that shrinks the grid: rows past its end hold nothing.
    QVector<int> rows;
    for (int row = SelStartRow; row <= std::min(SelEndRow, lastRow()); ++row)
        if (hasCourseText(row))
            rows << row;
    return rows;
}

RecordName GridEditing::rowName(int row) const
{
    // The number is the grid's text, where draggedNumbers takes it from CellData.
    return {m_design.rowKind, {m_grid->TextMatrix(row, 0)}, m_design.duplicate};
}

void GridEditing::NextPosition(int row, int col)
{
    // The box's cell is scrolled into view first: a box over a row off the view
    // would float below the grid.
    m_grid->ensureRowVisible(row);
    const QRect cell = m_grid->cellRect(row, col);
    // cellRect is in the grid's coordinates but the box is placed in its parent's; mapTo()
    // requires that parent to be an ancestor of the grid.
    const QPoint topLeft = m_grid->mapTo(m_box->parentWidget(), cell.topLeft());
    m_box->setGeometry(QRect(topLeft, cell.size()));
    const QString text = m_grid->Text();
    // Setting an equal text again would still move the cursor and clear the undo history.
    if (m_box->text() != text)
        m_box->setText(text);
    m_box->show();
    m_box->raise();
    queueFocus(m_box);
}

void GridEditing::ensureCapacity()
{
    // Rows that remain keep their entries, rows cut off lose them, and new rows start unset,
    // unmarked and untyped. m_stamps is not resized here: reading it with value() gives a blank
    // stamp past its end.
    const int rows = m_grid->Rows();
    m_cellData.resize(rows, QVector<QVariant>(kCellDataCols));
    m_rowChanged.resize(rows, 0);
    m_typed.resize(rows, false);
}

} // namespace ui
