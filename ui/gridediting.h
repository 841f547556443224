#pragma once

#include <QObject>
#include <QVariant>
#include <QVector>

class QLineEdit;

namespace ui {

class FlexGrid;

// The in-cell editing state both grid editors share: the mirror of the cell values
// (CellData), the per-row change marks (RowChanged), the rows of the last mouse drag
// (SelStartRow, SelEndRow, MouseMoved) and the placing of the editing box over a
// cell (NextPosition). Each editor owns one, over its own grid and box.
//
// The grid is not capped: setDataRows() keeps at least minRows rows and always at
// least one blank row after the last data row, and CellData/RowChanged follow the
// grid's row count, so every loop over "the grid's rows" runs to lastRow().
class GridEditing : public QObject {
    Q_OBJECT
public:
    GridEditing(FlexGrid *grid, QLineEdit *box, int minRows = 150, QObject *parent = nullptr);

    // Grid rows for `dataRows` rows of data: max(minRows, dataRows + 2), at the row height given.
    void setDataRows(int dataRows, int rowHeightTwips);
    int lastRow() const;              // the grid's last row (Rows() - 1)

    // CellData(r, c): a text, a null (QVariant of a null value) or unset (invalid QVariant).
    QVariant CellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant &value);
    bool hasCourseText(int row) const;   // CellData(row, 0) is a non-empty text
    void clearCellData();                // rows 1 .. lastRow(), columns 0 .. 2 to ""

    int RowChanged(int row) const;
    void setRowChanged(int row, int mark);
    void clearRowChanged(int fromRow, int toRow);

    // The drag range, kept up to date from the grid's MouseDown/MouseMove/MouseUp.
    int SelStartRow = 0;
    int SelEndRow = 0;
    bool MouseMoved = false;
    void orderSelection();               // swaps SelStartRow/SelEndRow when start > end

    // Lays the box over cell (row, col), which the caller has made current: the
    // cell's size and place, the cell's text into the box (its textChanged fires when
    // the text differs), then shows the box and gives it the focus (queued).
    void NextPosition(int row, int col);

    FlexGrid *grid() const { return m_grid; }
    QLineEdit *box() const { return m_box; }

private:
    void ensureCapacity();
    FlexGrid *m_grid;
    QLineEdit *m_box;
    int m_minRows;
    QVector<QVector<QVariant>> m_cellData;
    QVector<int> m_rowChanged;
};

} // namespace ui
