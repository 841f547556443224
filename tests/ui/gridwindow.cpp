/*
 * Builds the window that grid tests work in, sized in twips through the units helpers, shows it on
 * request and turns a data row and column into a point to click.
 */
#include "gridwindow.h"

#include "units.h"

#include <QTest>

GridWindow::GridWindow()
{
    window.resize(gui::px(9504), gui::px(6864));
    grid = new ui::FlexGrid(&window);
    grid->setObjectName("MSFlexGrid1");
    grid->setGeometry(gui::twipsRect(156, 120, 9192, 6072));
    box = new QLineEdit(&window);
    box->setObjectName("Text1");
    box->hide();

    grid->setScrollBars(2);
    grid->setFixedCols(0);
    grid->setRows(150);
    grid->setCols(3);
    for (int row = 0; row < 150; ++row)
        grid->setRowHeight(row, 350);
    grid->setColWidth(0, 1600);
    grid->setColWidth(1, 5150);
    grid->setColWidth(2, 2100);
}

GridWindow::~GridWindow()
{
    window.close();
}

bool GridWindow::showActive()
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QPoint GridWindow::cellCentre(int row, int col) const
{
    // Data rows count from 1 and model rows from 0, so data row 1 is model row 0.
    return grid->visualRect(grid->model()->index(row - 1, col)).center();
}
