/*
 * Checks ui::GridEditing, which joins a FlexGrid to an edit box and keeps, beside the grid, a
 * value for each cell, a changed mark for each row and the range of rows dragged over. Each test
 * builds a new GridWindow and connects its grid and box through the design below. The edit mode is
 * shared by the whole class and outlives each test, so the test that changes it sets it back to
 * Browsing. Rows are numbered as in the grid, with the headings at 0, so a view index is one less.
 */
#include "editmode.h"
#include "gridediting.h"
#include "gridwindow.h"
#include "uitests.h"
#include "units.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

namespace {

// A null of type QString is a valid QVariant, unlike a default one, and the tests rely on this to
// tell a null value from a cell never set.
const QVariant kNull{QMetaType::fromType<QString>()};
// The first three lists run in step: column 1 is 5150 twips wide, is headed SUBJECT_NAME and
// belongs to the field sub_name.
const ui::GridDesign kDesign{{1600, 5150, 2100},
                             {"  SUBJECT_NO  ", "                   SUBJECT_NAME ", "          CREDIT"},
                             {"sub_no", "sub_name", "credit"},
                             "course",
                             {}};

class GridEditingTest : public QObject {
    Q_OBJECT
    ui::EditMode mode;

private slots:
    void dataRowsKeepMinimumAndABlankRow_data()
    {
        QTest::addColumn<int>("dataRows");
        QTest::addColumn<int>("rows");
        // The grid never has fewer than 150 rows. Larger data needs two rows more than it holds,
        // for the headings and the blank row: 149 + 2 = 151 and 200 + 2 = 202.
        QTest::newRow("none") << 0 << 150;
        QTest::newRow("149, the old cap") << 149 << 151;
        QTest::newRow("200") << 200 << 202;
    }
    void dataRowsKeepMinimumAndABlankRow()
    {
        QFETCH(int, dataRows);
        QFETCH(int, rows);
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        editing.setDataRows(dataRows);

        QCOMPARE(w.grid->Rows(), rows);
        QCOMPARE(editing.lastRow(), rows - 1);
        QVERIFY(editing.lastRow() > dataRows);   // a blank row for Add follows the data
        // The last grid row, rows - 1, is row rows - 2 in the view. Rows added by growing must be
        // as high as the others.
        QCOMPARE(w.grid->verticalHeader()->sectionSize(rows - 2), gui::px(350));
        // The mirror follows the grid, to its last row and no further.
        editing.setCellData(editing.lastRow(), 2, "x");
        editing.setRowChanged(editing.lastRow(), 1);
        QCOMPARE(editing.CellData(editing.lastRow(), 2), QVariant("x"));
        QCOMPARE(editing.RowChanged(editing.lastRow()), 1);
        // Rows run from 0 to rows - 1, so this is the first one outside, and reading and writing
        // must both refuse it.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, editing.CellData(rows, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, editing.setCellData(rows, 0, "y"));
    }

    void shrinkingDropsTheRowsRemoved()
    {
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        editing.setDataRows(200);
        // Row 201 is the last of 202 and disappears when the grid goes back to 150 rows. After
        // growing again it must be a new row, without the old value or mark.
        editing.setCellData(201, 0, "old");
        editing.setRowChanged(201, 1);
        editing.setDataRows(0);
        editing.setDataRows(200);
        QVERIFY(!editing.CellData(201, 0).isValid());
        QCOMPARE(editing.RowChanged(201), 0);
    }

    void cellDataTellsNullUnsetAndText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("null");
        QTest::addColumn<bool>("courseText");
        // Two flags separate the first three cases: unset is invalid and null, null is valid and
        // null, and empty text is valid but not null.
        QTest::newRow("unset") << QVariant() << false << true << false;
        QTest::newRow("null") << kNull << true << true << false;
        QTest::newRow("empty text") << QVariant(QString("")) << true << false << false;
        QTest::newRow("text") << QVariant("C101") << true << false << true;
    }
    void cellDataTellsNullUnsetAndText()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QFETCH(bool, null);
        QFETCH(bool, courseText);
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        // The unset case writes nothing, so the read below shows a cell's initial state.
        if (value.isValid())
            editing.setCellData(3, 0, value);
        const QVariant read = editing.CellData(3, 0);
        QCOMPARE(read.isValid(), valid);
        QCOMPARE(read.isNull(), null);
        QCOMPARE(read.toString(), value.toString());
        QCOMPARE(editing.hasCourseText(3), courseText);
    }

    void clearCellDataEmptiesDataRowsOnly()
    {
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        // 170 data rows make 172 rows, so 171 is the last one and lies beyond the minimum of 150.
        editing.setDataRows(170);
        editing.setCellData(0, 0, "heading");
        editing.setCellData(5, 1, kNull);
        editing.setCellData(171, 2, "last");
        editing.setRowChanged(5, 1);
        editing.clearCellData();

        QCOMPARE(editing.CellData(0, 0), QVariant("heading"));
        // Cleared cells hold empty text and are neither unset nor null. This goes for row 1, which
        // was never written, as well as for the null put in row 5.
        for (int row : {1, 5, 171}) {
            for (int col = 0; col <= 2; ++col) {
                const QVariant value = editing.CellData(row, col);
                QVERIFY(value.isValid() && !value.isNull());
                QCOMPARE(value.toString(), QString());
            }
        }
        // Clearing the values leaves the changed marks alone; they need their own call.
        QCOMPARE(editing.RowChanged(5), 1);
        editing.clearRowChanged(1, editing.lastRow());
        QCOMPARE(editing.RowChanged(5), 0);
    }

    void wrapGoesToABlankRowNotTyped_data()
    {
        // Filled rows get text in the grid, while typed rows are only marked and stay empty. The
        // last two columns are the row expected from the search and the size of the grid after it.
        QTest::addColumn<QList<int>>("filled");
        QTest::addColumn<QList<int>>("typed");
        QTest::addColumn<bool>("newEdit");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        QTest::newRow("first blank row") << QList<int>{1, 2} << QList<int>{} << false << 1 << 3 << 150;
        QTest::newRow("a typed row is passed over") << QList<int>{} << QList<int>{3} << false << 3 << 4 << 150;
        QTest::newRow("a row typed empty is passed over") << QList<int>{} << QList<int>{1, 2} << false << 1 << 3 << 150;
        // Rows 147 to 149 are all typed, so the search runs off the end. The grid grows from 150
        // rows to 151, and the new row 150 is the answer.
        QTest::newRow("none left: the grid grows") << QList<int>{} << QList<int>{147, 148, 149} << false << 147 << 150
                                                  << 151;
        // This differs from the second case only in the new edit: row 3 is free again, so the
        // answer is 3 and not 4.
        QTest::newRow("a new edit forgets the typed rows") << QList<int>{} << QList<int>{3} << true << 3 << 3 << 150;
    }
    void wrapGoesToABlankRowNotTyped()
    {
        QFETCH(QList<int>, filled);
        QFETCH(QList<int>, typed);
        QFETCH(bool, newEdit);
        QFETCH(int, from);
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        // The mode is set before any row is marked, because starting an edit forgets the marks.
        mode.set(ui::Mode::Adding);
        for (int row : filled) {
            w.grid->setRow(row);
            w.grid->setCol(1);
            w.grid->setText("course");
        }
        for (int row : typed)
            editing.markTyped(row);
        if (newEdit) {
            mode.set(ui::Mode::Browsing);
            mode.set(ui::Mode::Adding);
        }
        // The search comes before the count, as it may add a row itself.
        QTEST(editing.untypedBlankRow(from), "row");
        QTEST(w.grid->Rows(), "rows");
        mode.set(ui::Mode::Browsing);
    }

    void nextPositionCoversTheCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("topRow");
        QTest::newRow("first cell") << 1 << 0 << 1;
        QTest::newRow("middle column") << 7 << 1 << 1;
        QTest::newRow("scrolled grid") << 60 << 2 << 55;
        // Row 120 is out of view while row 1 is on top, so NextPosition has to scroll before it
        // can place the box.
        QTest::newRow("row below the view") << 120 << 0 << 1;
    }
    void nextPositionCoversTheCell()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, topRow);
        GridWindow w;
        QVERIFY(w.showActive());
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        w.grid->setTopRow(topRow);
        w.grid->setRow(row);
        w.grid->setCol(col);
        w.grid->setText("cell text");

        editing.NextPosition(row, col);

        // The cell is measured after the call, since the call may have scrolled the grid. It is
        // then mapped to the window, whose coordinates the box uses.
        const QRect cell = w.grid->visualRect(w.grid->model()->index(row - 1, col));
        const QRect shown(w.grid->viewport()->mapTo(&w.window, cell.topLeft()), cell.size());
        QCOMPARE(w.box->geometry(), shown);
        QVERIFY(w.grid->viewport()->rect().contains(cell));
        // The documented recipe gives the same place.
        QCOMPARE(w.box->x(), gui::px(w.grid->Left() + w.grid->ColPos(col)));
        QCOMPARE(w.box->y(), gui::px(w.grid->Top() + w.grid->RowPos(row)));
        QCOMPARE(w.box->width(), gui::px(w.grid->CellWidth()));
        QCOMPARE(w.box->height(), gui::px(w.grid->CellHeight()));
        QCOMPARE(w.box->text(), QString("cell text"));
        QVERIFY(w.box->isVisible());
        QVERIFY(!w.box->hasFocus());   // the focus moves after the caller's handler
        QTRY_VERIFY(w.box->hasFocus());
    }

    void boxChangesOnlyWhenTheTextDiffers()
    {
        GridWindow w;
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        QSignalSpy changes(w.box, &QLineEdit::textChanged);
        w.grid->setRow(2);
        w.grid->setCol(0);
        w.grid->setText("C7");
        editing.NextPosition(2, 0);
        editing.NextPosition(2, 0);
        // The first call puts C7 in the box. The second finds the same text there, so two calls
        // give one signal.
        QCOMPARE(changes.count(), 1);
        w.grid->setCol(1);   // an empty cell
        editing.NextPosition(2, 1);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(w.box->text(), QString());
    }

    void mouseSetsTheDragRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("drag down") << 3 << 5 << true << 3 << 5;
        QTest::newRow("drag up") << 5 << 3 << true << 5 << 3;
        // A press without a move sets the range to 0 and 0, not to 4 and 4.
        QTest::newRow("press and release") << 4 << 4 << false << 0 << 0;
    }
    void mouseSetsTheDragRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, move);
        QFETCH(int, start);
        QFETCH(int, end);
        GridWindow w;
        QVERIFY(w.showActive());
        ui::GridEditing editing(w.grid, w.box, kDesign, mode);
        // These stand for a range left from an earlier drag, so finding 0 afterwards proves that
        // the mouse reset it.
        editing.SelStartRow = 9;
        editing.SelEndRow = 9;
        QWidget *area = w.grid->viewport();

        QTest::mousePress(area, Qt::LeftButton, {}, w.cellCentre(from, 0));
        if (move)
            QTest::mouseMove(area, w.cellCentre(to, 0));
        QTest::mouseRelease(area, Qt::LeftButton, {}, w.cellCentre(to, 0));

        QCOMPARE(editing.MouseMoved, move);
        QCOMPARE(editing.SelStartRow, start);
        QCOMPARE(editing.SelEndRow, end);
        // Until here the range keeps the direction of the drag, so an upward one reads 5 to 3.
        // Ordering turns it into 3 to 5 and leaves 0 and 0 as they are.
        editing.orderSelection();
        QCOMPARE(editing.SelStartRow, std::min(start, end));
        QCOMPARE(editing.SelEndRow, std::max(start, end));
    }
};

} // namespace

std::unique_ptr<QObject> makeGridEditingTest()
{
    return std::make_unique<GridEditingTest>();
}

#include "tst_gridediting.moc"
