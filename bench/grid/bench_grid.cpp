// The grid as the grid editors fill it: every row's three cells set through the
// current cell, the mirror kept alongside; and the box laid over a cell.
#include "editmode.h"
#include "flexgrid.h"
#include "gridediting.h"
#include "guibench.h"
#include "units.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

const ui::GridDesign kDesign{{1600, 5150, 2100},
                             {"  SUBJECT_NO  ", "                   SUBJECT_NAME ", "          CREDIT"},
                             {"sub_no", "sub_name", "credit"},
                             "course",
                             {}};

// The course editor's window: the grid and its box.
struct GridWindow {
    GridWindow()
    {
        window.resize(gui::px(9504), gui::px(6864));
        grid = new ui::FlexGrid(&window);
        grid->setGeometry(gui::twipsRect(156, 120, 9192, 6072));
        grid->setScrollBars(2);
        grid->setCols(3);
        box = new QLineEdit(&window);
        editing = new ui::GridEditing(grid, box, kDesign, mode, &window);
        window.show();
    }
    ui::EditMode mode;
    QWidget window;
    ui::FlexGrid *grid;
    QLineEdit *box;
    ui::GridEditing *editing;
};

void FillGrid(benchmark::State &state)
{
    const int rows = int(state.range(0));
    GridWindow w;
    for (auto _ : state) {
        w.editing->setDataRows(rows);
        w.editing->clearCellData();
        w.grid->Clear();
        for (int row = 1; row <= rows; ++row) {
            w.grid->setRow(row);
            for (int col = 0; col < 3; ++col) {
                w.grid->setCol(col);
                const QString text = QString::number(row * 3 + col);
                w.grid->setText(text);
                w.editing->setCellData(row, col, text);
            }
        }
        QApplication::processEvents();   // the view marks the current cell and paints
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void NextPosition(benchmark::State &state)
{
    GridWindow w;
    w.editing->setDataRows(2000);
    int row = 1;
    for (auto _ : state) {
        row = row % 2000 + 1;
        w.grid->setRow(row);
        w.grid->setCol(1);
        w.editing->NextPosition(row, 1);
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(FillGrid)->Arg(2000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(NextPosition)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    return bench::runGuiBenchmarks(argc, argv);
}
