#pragma once

#include "rowstamp.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>

class QLineEdit;

namespace store {
class Database;
class Recordset;
} // namespace store

namespace ui {

struct RecordName;
class EditMode;
class FlexGrid;

// A grid editor's three columns: their widths in twips, their headings (blanks
// included) and the fields of the record set that fill them; and how a refusal names
// a row: its kind, named by its course number, and the sentence (%1 the number) when
// that number is already used.
struct GridDesign {
    std::array<int, 3> widths;
    std::array<QString, 3> headings;
    std::array<QString, 3> fields;
    QString rowKind;
    QString duplicate;
};

// What both grid editors share of their grid: its set-up and headings (Setgrid,
// Setgrid_Head), its filling from a record set, the mirror of the cell values
// (CellData), the per-row change marks (RowChanged), the rows of the last mouse drag
// (SelStartRow, SelEndRow, MouseMoved), the placing of the editing box over a cell
// (NextPosition), and the writing of its rows: new rows, changed rows in step with the
// record set, and the delete of the dragged rows. Each editor owns one, over its own
// grid and box.
//
// The grid is not capped: setDataRows() keeps at least the designed 150 rows and
// always at least one blank row after the last data row, and CellData/RowChanged follow the
// grid's row count, so every loop over "the grid's rows" runs to lastRow().
class GridEditing : public QObject {
    Q_OBJECT
public:
    GridEditing(FlexGrid *grid, QLineEdit *box, GridDesign design, const EditMode &mode, QObject *parent = nullptr);

    // A vertical scroll bar only, no fixed column, the rows for no data, three columns
    // of the design's widths, every row 350 twips high.
    void Setgrid();
    // The headings into row 0; the current cell is left at row 0, column 2.
    void Setgrid_Head();
    // Empties every cell and writes the headings again.
    void clearGrid();
    // From the record set's current row to its end, one grid row each from row 1, its
    // cells the design's fields (a null shows empty and stays null in CellData); every
    // other cell and CellData row emptied. Each row's stamp (identity and version) is
    // kept, so its writes act on that row only while it is still as shown. Leaves the
    // set at EOF_ and returns the rows filled.
    int fill(store::Recordset &rs);

    // Grid rows for `dataRows` rows of data: max(150, dataRows + 2).
    void setDataRows(int dataRows);
    int lastRow() const;              // the grid's last row (Rows() - 1)

    // CellData(r, c): a text, a null (QVariant of a null value) or unset (invalid QVariant).
    QVariant CellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant &value);
    bool hasCourseText(int row) const;   // CellData(row, 0) is a non-empty text
    void clearCellData();                // rows 1 .. lastRow(), columns 0 .. 2 to ""

    int RowChanged(int row) const;
    void setRowChanged(int row, int mark);
    void clearRowChanged(int fromRow, int toRow);

    // The rows typed in during the running edit: typing or pasting into the box marks its
    // row, as does a course placed by the editor; a new edit starts with none marked.
    void markTyped(int row);
    bool wasTyped(int row) const;
    // Where a wrap of the box goes: the first row from `from` on that is blank (every cell
    // empty) and not typed in during this edit. When there is none the grid grows a
    // blank row at its end, and that is the row: a wrap never lands on typed text.
    int untypedBlankRow(int from);

    // The drag range, kept up to date from the grid's MouseDown/MouseMove/MouseUp.
    int SelStartRow = 0;
    int SelEndRow = 0;
    bool MouseMoved = false;
    void orderSelection();               // swaps SelStartRow/SelEndRow when start > end

    // The writes of a Save, inside the caller's transaction; a refusal names the row.
    // `writeRow(r)` copies grid row r into the set's pending row. New rows: every row
    // from `fromRow` to the last that holds a course number, each added. Changed rows:
    // grid row r (1 .. rows) pairs with the r-th row of the set, as the grid was
    // filled; a row marked changed that holds a course number is rewritten, and the
    // set moves on with every row. A set row that is not the row shown there, or no
    // longer as shown, refuses the write with StoreError Kind::Conflict.
    void addRows(store::Recordset &rs, int fromRow, const std::function<void(int row)> &writeRow);
    void writeChangedRows(store::Recordset &rs, int rows, const std::function<void(int row)> &writeRow);
    // Delete of the rows of the last drag, in one transaction: `deleteRow` runs for the
    // stamp of each row in the range that holds a course number; a refusal names them.
    // When one of them was changed or deleted by someone else since it was shown,
    // `showStored` runs after the rollback.
    void deleteDraggedRows(store::Database &db, const std::function<void(const store::RowStamp &row)> &deleteRow,
                           const std::function<void()> &showStored);
    // The course numbers of the rows that delete would take, in grid order.
    QStringList draggedNumbers();

    // The stored row that fill() showed in grid row `row`, as it was read.
    store::RowStamp shownRow(int row) const { return m_stamps.value(row); }
    // How a refusal of the write of grid row `row` names it.
    RecordName rowName(int row) const;

    // Lays the box over cell (row, col), which the caller has made current: the
    // cell's size and place, the cell's text into the box (its textChanged fires when
    // the text differs), then shows the box and gives it the focus (queued).
    void NextPosition(int row, int col);

    FlexGrid *grid() const { return m_grid; }
    QLineEdit *box() const { return m_box; }

private:
    // The rows of the last drag that hold a course number.
    QVector<int> draggedRows();
    void ensureCapacity();
    bool isBlank(int row) const;

    FlexGrid *m_grid;
    QLineEdit *m_box;
    GridDesign m_design;
    QVector<QVector<QVariant>> m_cellData;
    QVector<int> m_rowChanged;
    QVector<bool> m_typed;
    QVector<store::RowStamp> m_stamps;   // of the rows fill() showed, by grid row
};

} // namespace ui
