#pragma once

#include <QString>
#include <QTableWidget>

namespace ui {

// The grid control the two grid editors use: a sheet of text cells addressed by
// row and column from 0, row 0 the fixed heading row, one current cell. Sizes and
// positions are in twips, in the coordinates of the window holding the grid.
// The user never types into it; editors lay a box over the current cell.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget *parent = nullptr);

    int Rows() const;
    void setRows(int rows);          // rows 0 .. rows-1, row 0 the headings
    int Cols() const;
    void setCols(int cols);
    void setFixedCols(int fixedCols);    // only 0 is used: column 0 is an ordinary column
    void setScrollBars(int scrollBars);  // 2: a vertical scroll bar only
    void setRowHeight(int row, int twips);
    void setRowHeights(int twips);   // every row, the headings included, and rows added later
    void setColWidth(int col, int twips);

    int Row() const;                 // current cell
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QString Text() const;            // text of the current cell
    void setText(const QString &text);
    QString TextMatrix(int row, int col) const;

    int TopRow() const;              // first row shown below the headings
    void setTopRow(int row);         // scrolls; TopRow() then reads the row actually shown
    int RowSel() const;              // after a drag: the row where it ended

    int CellWidth() const;           // size of the current cell, twips
    int CellHeight() const;
    int RowPos(int row) const;       // offsets of row's top / column's left edge from the
    int ColPos(int col) const;       // grid's own top / left edges, as shown, twips
    int Left() const;                // the grid's position in its window, twips
    int Top() const;

    void Clear();                    // empties every cell, headings included

    // Cell (row, col) as shown, in pixels in the grid's own coordinates: the area a
    // box must cover (grid lines excluded).
    QRect cellRect(int row, int col) const;
    // Scrolls the least needed to show data row `row` whole.
    void ensureRowVisible(int row);

signals:
    void Click();                    // the current cell has already moved to the clicked cell;
                                     // Enter or Space on the focused grid clicks the current cell
    void MouseDown();
    void MouseMove();
    void MouseUp();
    void Scroll();                   // the rows shown moved (the user scrolled, or TopRow was set)

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static bool isClickKey(const QKeyEvent *event);
    void checkCell(int row, int col) const;
    void showCurrent();
    void markCurrent();
    int dataRowAt(int y) const;
    QTableWidgetItem *headingItem(int col);

    int m_row = 0;        // the current cell; row 0 is the heading row
    int m_col = 0;
    int m_rowSel = 0;
    bool m_dragging = false;
    bool m_clicked = false;   // a click completed during the running release
    bool m_syncing = false;   // the view's current cell is being set from m_row/m_col
    bool m_showPending = false;
};

} // namespace ui
