/*
 * Checks ui::FlexGrid, a grid that measures in twips and counts its headings as row 0, against the
 * Qt table it is built on. The tests move the grid by code, mouse or keyboard, then compare what
 * its own calls and signals report with the view's geometry, items and scroll bars. Grid row n is
 * row n - 1 of the view's model, while columns have the same number in both. Tests that read cell
 * positions or send input call showActive first, since they depend on a window laid out on the
 * screen.
 */
#include "flexgrid.h"
#include "gridwindow.h"
#include "uitests.h"
#include "units.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

using gui::px;
using gui::twips;

namespace {

class FlexGridTest : public QObject {
    Q_OBJECT

private slots:
    void positionsAndSizesInTwips_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("topRow");
        QTest::newRow("heading, first column") << 0 << 0 << 1;
        QTest::newRow("first row, middle column") << 1 << 1 << 1;
        QTest::newRow("lower row, last column") << 12 << 2 << 1;
        // With row 40 on top, row 45 is the sixth row shown. Its position is therefore counted
        // from the scrolled view and not from the first data row.
        QTest::newRow("scrolled") << 45 << 1 << 40;
    }
    void positionsAndSizesInTwips()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, topRow);
        GridWindow w;
        QVERIFY(w.showActive());
        // The view is scrolled first and the current cell set afterwards; moving the current cell
        // by code leaves the scroll position alone.
        w.grid->setTopRow(topRow);
        w.grid->setRow(row);
        w.grid->setCol(col);

        QCOMPARE(w.grid->Left(), twips(px(156)));
        QCOMPARE(w.grid->Top(), twips(px(120)));
        // The cell as drawn, in the grid's coordinates.
        QRect shown;
        if (row == 0) {
            // The headings are a widget of their own, apart from the viewport, so the section is
            // taken from the header and mapped to the grid from there.
            const QHeaderView *headings = w.grid->horizontalHeader();
            shown = QRect(headings->mapTo(w.grid, QPoint(headings->sectionViewportPosition(col), 0)),
                          QSize(headings->sectionSize(col), headings->height()));
        } else {
            // visualRect counts from the viewport's corner, which lies below the headings. The
            // mapping adds that offset, so both branches end in the grid's coordinates.
            const QRect cell = w.grid->visualRect(w.grid->model()->index(row - 1, col));
            shown = QRect(w.grid->viewport()->mapTo(w.grid, cell.topLeft()), cell.size());
        }
        QCOMPARE(w.grid->ColPos(col), twips(shown.left()));
        QCOMPARE(w.grid->RowPos(row), twips(shown.top()));
        // CellWidth and CellHeight take no arguments: they measure the current cell, which is why
        // setRow and setCol had to come before.
        QCOMPARE(w.grid->CellWidth(), twips(shown.width()));
        QCOMPARE(w.grid->CellHeight(), twips(shown.height()));
    }

    // A heading wider than its column is shrunk until it shows whole; one that
    // fits keeps the grid's font.
    void headingsShowWhole_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("wide heading, narrow column") << "  Subject_no  " << 1300 << true;
        QTest::newRow("short heading") << "No" << 1300 << false;
        QTest::newRow("trailing blanks need no room") << "Credit            " << 2100 << false;
    }
    void headingsShowWhole()
    {
        QFETCH(QString, heading);
        QFETCH(int, widthTwips);
        QFETCH(bool, shrunk);
        ui::FlexGrid grid;
        // Both fonts start at 12 points, so a smaller size after setText can only come from the
        // grid's own shrinking.
        grid.setFont(gui::chineseFont(12));
        grid.horizontalHeader()->setFont(gui::chineseFont(12));
        grid.setCols(1);
        // The column gets its width before the heading gets its text, so the text is fitted to
        // this width and not to a default one.
        grid.setColWidth(0, widthTwips);
        grid.setRow(0);
        grid.setCol(0);
        grid.setText(heading);
        const QFont font = grid.horizontalHeaderItem(0)->font();
        // pointSizeF keeps fractions, so a heading reduced only to 11.5 points also counts as
        // shrunk.
        QCOMPARE(font.pointSizeF() < 12, shrunk);
        // Blanks at both ends are left out of the measure: only the visible part of the heading
        // has to fit the column.
        QVERIFY(QFontMetrics(font).horizontalAdvance(heading.trimmed()) <= px(widthTwips));
    }

    void rowsAndColumnsKeepTheirSizes()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        // The heading row is as high as the others and sits directly above row 1.
        QCOMPARE(w.grid->RowPos(1) - w.grid->RowPos(0), twips(px(350)));
        QCOMPARE(w.grid->RowPos(2) - w.grid->RowPos(1), twips(px(350)));
        // Taking the difference of two positions cancels the offset of the grid's edge and leaves
        // the column's width. The expected value goes to pixels and back because a column on the
        // screen is a whole number of pixels wide.
        QCOMPARE(w.grid->ColPos(1) - w.grid->ColPos(0), twips(px(1600)));
        QCOMPARE(w.grid->ColPos(2) - w.grid->ColPos(1), twips(px(5150)));
        QCOMPARE(w.grid->Rows(), 150);
        QCOMPARE(w.grid->Cols(), 3);
        // The three columns fit the grid's width, but 150 rows do not fit its height, so only the
        // vertical bar shows.
        QVERIFY(!w.grid->horizontalScrollBar()->isVisible());
        QVERIFY(w.grid->verticalScrollBar()->isVisible());
    }

    void topRowReadsBackTheRowShown_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("first") << 1 << false;
        QTest::newRow("middle") << 60 << false;
        // The rows end before row 149 could reach the top, so the view stops at its end and TopRow
        // names an earlier row.
        QTest::newRow("last row") << 149 << true;
        // The headings do not scroll and can never be the top row, so asking for 0 must read back
        // as a data row.
        QTest::newRow("heading row") << 0 << true;
    }
    void topRowReadsBackTheRowShown()
    {
        QFETCH(int, set);
        QFETCH(bool, clamped);
        GridWindow w;
        QVERIFY(w.showActive());
        w.grid->setTopRow(set);
        const int top = w.grid->TopRow();
        if (!clamped)
            QCOMPARE(top, set);
        else
            QVERIFY(top != set);
        // TopRow names the first row shown whole below the headings (at the end
        // of the rows the one above it may show in part).
        const int areaTop = w.grid->viewport()->geometry().top();
        QVERIFY(w.grid->RowPos(top) >= twips(areaTop));
        // With row 1 on top there is no data row above it to compare with.
        if (top > 1)
            QVERIFY(w.grid->RowPos(top - 1) < twips(areaTop));
        // Asking for the last row must bring it wholly into view. Its model row is 148, as the
        // headings take number 0.
        if (set == 149) {
            const QRect last = w.grid->visualRect(w.grid->model()->index(148, 0));
            QVERIFY(last.bottom() < w.grid->viewport()->height());
            QVERIFY(top > 100);
        }
    }

    void textOfTheCurrentCellAndTheHeadings()
    {
        GridWindow w;
        w.grid->setRow(0);
        for (int col = 0; col < 3; ++col) {
            w.grid->setCol(col);
            w.grid->setText(QString("  H%1 ").arg(col));
        }
        // Text written to row 0 lands in the header's items, and the blanks around it are kept.
        QCOMPARE(w.grid->horizontalHeaderItem(1)->text(), QString("  H1 "));
        QCOMPARE(w.grid->TextMatrix(0, 2), QString("  H2 "));
        QCOMPARE(w.grid->Row(), 0);
        QCOMPARE(w.grid->Col(), 2);

        w.grid->setRow(7);
        w.grid->setCol(1);
        // A cell that was never written reads as empty text and does not fail.
        QCOMPARE(w.grid->Text(), QString());
        w.grid->setText("Algebra");
        QCOMPARE(w.grid->TextMatrix(7, 1), QString("Algebra"));
        // Row 7 counts the headings, so its item is found in row 6 of the table.
        QCOMPARE(w.grid->item(6, 1)->text(), QString("Algebra"));
        QCOMPARE(w.grid->Text(), QString("Algebra"));
    }

    void cellsOutsideTheGridFail()
    {
        GridWindow w;
        // The 150 rows are numbered 0 to 149 and the 3 columns 0 to 2, so 150 and 3 are the first
        // numbers past the end.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.grid->setRow(150));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.grid->setCol(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, w.grid->TextMatrix(-1, 0));
        // The refused setRow must leave the current row where it was.
        QCOMPARE(w.grid->Row(), 0);
    }

    void clearEmptiesCellsAndHeadingsKeepingSizes()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        w.grid->setRow(0);
        w.grid->setCol(0);
        w.grid->setText("  SUBJECT_NO  ");
        w.grid->setRow(149);
        w.grid->setCol(2);
        w.grid->setText("3");
        // Positions depend on the sizes of the rows and columns before them, so equal values after
        // Clear show that those sizes were kept.
        const int rowPos = w.grid->RowPos(2);
        const int colPos = w.grid->ColPos(2);

        w.grid->Clear();

        QCOMPARE(w.grid->TextMatrix(0, 0), QString());
        QCOMPARE(w.grid->TextMatrix(149, 2), QString());
        QCOMPARE(w.grid->Rows(), 150);
        QCOMPARE(w.grid->Cols(), 3);
        QCOMPARE(w.grid->RowPos(2), rowPos);
        QCOMPARE(w.grid->ColPos(2), colPos);
    }

    void dragGivesRowAndRowSel_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("downwards") << 3 << 5;
        QTest::newRow("upwards") << 5 << 3;
    }
    void dragGivesRowAndRowSel()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        GridWindow w;
        QVERIFY(w.showActive());
        QSignalSpy downs(w.grid, &ui::FlexGrid::MouseDown);
        QSignalSpy moves(w.grid, &ui::FlexGrid::MouseMove);
        QSignalSpy ups(w.grid, &ui::FlexGrid::MouseUp);
        QWidget *area = w.grid->viewport();

        QTest::mousePress(area, Qt::LeftButton, {}, w.cellCentre(from, 1));
        // The halfway row is 4 in both directions: 3 + (5 - 3) / 2 downwards and 5 + (3 - 5) / 2
        // upwards.
        QTest::mouseMove(area, w.cellCentre(from + (to - from) / 2, 1));
        QTest::mouseMove(area, w.cellCentre(to, 1));
        QTest::mouseRelease(area, Qt::LeftButton, {}, w.cellCentre(to, 1));

        // Row stays where the button went down and RowSel follows the pointer, so an upward drag
        // leaves RowSel below Row in number: 3 against 5.
        QCOMPARE(w.grid->Row(), from);
        QCOMPARE(w.grid->RowSel(), to);
        QCOMPARE(downs.count(), 1);
        QVERIFY(moves.count() >= 2);
        QCOMPARE(ups.count(), 1);
    }

    void dragPastTheViewEndsOnTheEdgeRow()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        QWidget *area = w.grid->viewport();
        // rowAt gives a model row, and 1 more makes it a grid row. Asking at the viewport's last
        // pixel finds the lowest row shown, even if only part of it is visible.
        const int lastShown = w.grid->rowAt(area->height() - 1) + 1;

        QTest::mousePress(area, Qt::LeftButton, {}, w.cellCentre(3, 0));
        // No row lies 40 pixels below the viewport, so the drag has to be held to the lowest row
        // shown.
        QTest::mouseMove(area, QPoint(20, area->height() + 40));
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(20, area->height() + 40));

        QCOMPARE(w.grid->Row(), 3);
        QCOMPARE(w.grid->RowSel(), lastShown);
    }

    void clickMovesTheCurrentCellBeforeClick()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        QSignalSpy moves(w.grid, &ui::FlexGrid::MouseMove);
        QSignalSpy ups(w.grid, &ui::FlexGrid::MouseUp);
        int rowAtClick = -1;
        int colAtClick = -1;
        // The cell is copied inside the handler. Reading it after the click could not tell whether
        // it had moved before or after the signal was sent.
        connect(w.grid, &ui::FlexGrid::Click, this, [&] {
            rowAtClick = w.grid->Row();
            colAtClick = w.grid->Col();
        });

        QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, w.cellCentre(4, 2));

        QCOMPARE(rowAtClick, 4);
        QCOMPARE(colAtClick, 2);
        QCOMPARE(w.grid->RowSel(), 4);
        // A press and release on one spot is no drag and must not report a move.
        QCOMPARE(moves.count(), 0);
        QCOMPARE(ups.count(), 1);
    }

    // A keyboard-only user reaches a cell with the arrow keys and clicks it with Enter
    // or Space; the key goes no further than the grid.
    void clickKeysClickTheCurrentCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad's Enter carries a modifier of its own, which must not block the click as Ctrl
        // does for Space.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }
    void clickKeysClickTheCurrentCell()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        GridWindow w;
        QVERIFY(w.showActive());
        w.grid->setRow(2);
        w.grid->setCol(0);
        // The view may take over a cell set by code only once events are processed, and the arrow
        // keys start from the view's cell. From row 2, column 0, Down and Right lead to row 3,
        // column 1.
        QTRY_COMPARE(w.grid->currentRow(), 1);
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Down);
        QTest::keyClick(w.grid, Qt::Key_Right);
        int rowAtClick = -1;
        int colAtClick = -1;
        connect(w.grid, &ui::FlexGrid::Click, this, [&] {
            rowAtClick = w.grid->Row();
            colAtClick = w.grid->Col();
        });
        // The spies start after the arrow keys, so they count only what the tested key causes.
        QSignalSpy clicked(w.grid, &ui::FlexGrid::Click);
        QSignalSpy activated(w.grid, &QAbstractItemView::activated);

        QTest::keyClick(w.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(clicked.count(), clicks);
        if (clicks == 1) {
            QCOMPARE(rowAtClick, 3);
            QCOMPARE(colAtClick, 1);
            // Enter normally makes a Qt item view emit activated. Silence here shows that the grid
            // used up the key itself.
            QCOMPARE(activated.count(), 0);
        }
        // Whether it clicks or not, the tested key must leave the current cell in place.
        QCOMPARE(w.grid->Row(), 3);
        QCOMPARE(w.grid->Col(), 1);
    }

    void clickKeysOnTheHeadingsClickNothing()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        w.grid->setFocus();
        w.grid->setRow(0);
        QSignalSpy clicked(w.grid, &ui::FlexGrid::Click);
        QTest::keyClick(w.grid, Qt::Key_Return);
        QTest::keyClick(w.grid, Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
    }

    void mouseMoveWithoutButton()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        QSignalSpy moves(w.grid, &ui::FlexGrid::MouseMove);
        QTest::mouseMove(w.grid->viewport(), w.cellCentre(2, 0));
        QTest::mouseMove(w.grid->viewport(), w.cellCentre(3, 0));
        // No button is held, yet moves must be reported. One signal is enough for the two moves
        // sent.
        QVERIFY(moves.count() >= 1);
    }

    void userScrollingEmitsScroll()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        QSignalSpy scrolls(w.grid, &ui::FlexGrid::Scroll);
        // triggerAction moves the bar as a user's single step does: one row, from 1 to 2, with one
        // signal.
        w.grid->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(scrolls.count(), 1);
        QCOMPARE(w.grid->TopRow(), 2);
    }

    void codeMovingTheCurrentCellDoesNotScroll()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        QSignalSpy scrolls(w.grid, &ui::FlexGrid::Scroll);
        // Row 140 lies far below the view, so scrolling to the current cell would change TopRow.
        // Neither setting the cell nor writing to it may do so.
        w.grid->setRow(140);
        w.grid->setCol(2);
        w.grid->setText("x");
        QCOMPARE(w.grid->TopRow(), 1);
        QCOMPARE(scrolls.count(), 0);
    }

    void viewFollowsTheCurrentCellBothWays()
    {
        GridWindow w;
        QVERIFY(w.showActive());
        w.grid->setRow(5);
        w.grid->setCol(1);
        QTRY_COMPARE(w.grid->currentRow(), 4);
        QCOMPARE(w.grid->currentColumn(), 1);
        // Only one cell was made current, but the whole row must be marked.
        QVERIFY(w.grid->selectionModel()->isRowSelected(4, {}));

        w.grid->setFocus();
        // In this direction there is no delay: Row, Col and RowSel must be right as soon as the
        // key has been handled.
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->Row(), 6);
        QCOMPARE(w.grid->Col(), 1);
        QCOMPARE(w.grid->RowSel(), 6);

        // Starting from the lowest row shown, two steps down must leave the view, which forces it
        // to scroll.
        const int lastShown = w.grid->rowAt(w.grid->viewport()->height() - 1) + 1;
        w.grid->setRow(lastShown);
        QTRY_COMPARE(w.grid->currentRow(), lastShown - 1);
        QTest::keyClick(w.grid, Qt::Key_Down);
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(w.grid->Row(), lastShown + 2);
        QVERIFY(w.grid->TopRow() > 1);   // the keyboard keeps the current row in view

        w.grid->setRow(0);   // the headings: no data row is marked
        QTRY_VERIFY(!w.grid->selectionModel()->hasSelection());
    }

    void userCannotEditCells()
    {
        GridWindow w;
        // With no edit triggers, neither a key nor a double click opens the view's own cell
        // editor.
        QCOMPARE(w.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
};

} // namespace

std::unique_ptr<QObject> makeFlexGridTest()
{
    return std::make_unique<FlexGridTest>();
}

#include "tst_flexgrid.moc"
