#pragma once

#include "flexgrid.h"

#include <QLineEdit>
#include <QWidget>

// A window laid out like the course editor: the grid and, beside it in the same
// window, the hidden in-cell box; the grid set up with 150 rows of 350 twips and
// three columns.
struct GridWindow {
    GridWindow();
    ~GridWindow();
    // Shows the window and waits until it is active (focus can be relied on).
    bool showActive();
    // The centre of data row `row`, column `col` in the viewport's coordinates.
    QPoint cellCentre(int row, int col) const;

    QWidget window;
    ui::FlexGrid *grid;
    QLineEdit *box;
};
