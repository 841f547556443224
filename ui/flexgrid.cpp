#include "flexgrid.h"

#include "units.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace ui {

// Row 0, the headings, is the horizontal header, so it stays fixed while the rows
// scroll; data row r is the table's row r - 1.
FlexGrid::FlexGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Moving the current cell from code must not scroll (filling the grid keeps
    // TopRow), nor may a click scroll the clicked row away from under the mouse
    // later; the editors bring their box's cell into view themselves, and the
    // keyboard scrolls in keyPressEvent.
    setAutoScroll(false);
    setTabKeyNavigation(false);   // Tab leaves the grid for the next control
    setMouseTracking(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setScrollBars(3);

    QHeaderView *headings = horizontalHeader();
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings->setSectionResizeMode(QHeaderView::Fixed);
    headings->setMinimumSectionSize(1);
    headings->setStretchLastSection(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    setRows(2);
    setCols(2);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (m_syncing || m_dragging || row < 0)
            return;
        m_row = row + 1;
        m_col = col;
        m_rowSel = m_row;
    });
    connect(this, &QAbstractItemView::clicked, this, [this] { m_clicked = true; });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::Scroll);
}

int FlexGrid::Rows() const
{
    return rowCount() + 1;
}

void FlexGrid::setRows(int rows)
{
    if (rows < 1)
        throw std::out_of_range("Invalid Rows value");
    setRowCount(rows - 1);
    if (m_row >= rows)
        m_row = rows - 1;
    if (m_rowSel >= rows)
        m_rowSel = m_row;
}

int FlexGrid::Cols() const
{
    return columnCount();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 1)
        throw std::out_of_range("Invalid Cols value");
    setColumnCount(cols);
    for (int col = 0; col < cols; ++col)
        headingItem(col);   // an empty heading rather than the column's number
    if (m_col >= cols)
        m_col = cols - 1;
}

void FlexGrid::setFixedCols(int fixedCols)
{
    // Fixed columns are not offered: every column scrolls with its rows.
    if (fixedCols != 0)
        throw std::out_of_range("Invalid FixedCols value");
}

void FlexGrid::setScrollBars(int scrollBars)
{
    const bool horizontal = scrollBars == 1 || scrollBars == 3;
    const bool vertical = scrollBars == 2 || scrollBars == 3;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkCell(row, 0);
    if (row == 0)
        horizontalHeader()->setFixedHeight(gui::px(twips));
    else
        verticalHeader()->resizeSection(row - 1, gui::px(twips));
}

void FlexGrid::setRowHeights(int twips)
{
    horizontalHeader()->setFixedHeight(gui::px(twips));
    verticalHeader()->setDefaultSectionSize(gui::px(twips));
    for (int row = 0; row < rowCount(); ++row)
        if (verticalHeader()->sectionSize(row) != gui::px(twips))
            verticalHeader()->resizeSection(row, gui::px(twips));
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCell(0, col);
    setColumnWidth(col, gui::px(twips));
    fitHeading(col);
}

int FlexGrid::Row() const
{
    return m_row;
}

void FlexGrid::setRow(int row)
{
    checkCell(row, 0);
    m_row = row;
    m_rowSel = row;
    showCurrent();
}

int FlexGrid::Col() const
{
    return m_col;
}

void FlexGrid::setCol(int col)
{
    checkCell(0, col);
    m_col = col;
    showCurrent();
}

QString FlexGrid::Text() const
{
    return TextMatrix(m_row, m_col);
}

void FlexGrid::setText(const QString &text)
{
    checkCell(m_row, m_col);
    if (m_row == 0) {
        headingItem(m_col)->setText(text);
        fitHeading(m_col);
        return;
    }
    if (QTableWidgetItem *cell = item(m_row - 1, m_col))
        cell->setText(text);
    else
        setItem(m_row - 1, m_col, new QTableWidgetItem(text));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem *cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

int FlexGrid::TopRow() const
{
    return verticalScrollBar()->value() + 1;
}

void FlexGrid::setTopRow(int row)
{
    checkCell(row, 0);
    updateGeometries();   // the scroll range must reflect the current rows and size
    verticalScrollBar()->setValue(row - 1);
}

int FlexGrid::RowSel() const
{
    return m_rowSel;
}

int FlexGrid::CellWidth() const
{
    return gui::twips(cellRect(m_row, m_col).width());
}

int FlexGrid::CellHeight() const
{
    return gui::twips(cellRect(m_row, m_col).height());
}

int FlexGrid::RowPos(int row) const
{
    checkCell(row, 0);
    if (row == 0)
        return gui::twips(horizontalHeader()->geometry().top());
    return gui::twips(viewport()->geometry().top() + rowViewportPosition(row - 1));
}

int FlexGrid::ColPos(int col) const
{
    checkCell(0, col);
    return gui::twips(viewport()->geometry().left() + columnViewportPosition(col));
}

int FlexGrid::Left() const
{
    return gui::twips(x());
}

int FlexGrid::Top() const
{
    return gui::twips(y());
}

void FlexGrid::Clear()
{
    clearContents();
    for (int col = 0; col < columnCount(); ++col)
        if (QTableWidgetItem *heading = horizontalHeaderItem(col))
            heading->setText(QString());
}

QRect FlexGrid::cellRect(int row, int col) const
{
    checkCell(row, col);
    const QRect area = viewport()->geometry();
    if (row == 0) {
        const QRect headings = horizontalHeader()->geometry();
        return QRect(area.left() + columnViewportPosition(col), headings.top(), columnWidth(col), headings.height());
    }
    return visualRect(model()->index(row - 1, col)).translated(area.topLeft());
}

void FlexGrid::ensureRowVisible(int row)
{
    checkCell(row, 0);
    if (row > 0)
        scrollTo(model()->index(row - 1, m_col), QAbstractItemView::EnsureVisible);
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    // Enter and Space act on the current cell as a click would, so the keyboard alone
    // can open an editor's box on the cell the arrow keys reached. The headings are
    // no cell to click.
    if (isClickKey(event)) {
        event->accept();
        if (m_row > 0)
            emit Click();
        return;
    }
    QTableWidget::keyPressEvent(event);
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    m_clicked = false;
    QTableWidget::mousePressEvent(event);
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid()) {
        m_row = pressed.row() + 1;
        m_col = pressed.column();
        m_rowSel = m_row;
    }
    m_dragging = event->button() == Qt::LeftButton && pressed.isValid();
    emit MouseDown();
}

void FlexGrid::mouseMoveEvent(QMouseEvent *event)
{
    QTableWidget::mouseMoveEvent(event);
    if (m_dragging)
        m_rowSel = dataRowAt(event->position().toPoint().y());
    emit MouseMove();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    if (m_dragging) {
        m_dragging = false;
        // A drag may have moved the view's current cell; the grid's stays where it began.
        m_syncing = true;
        selectionModel()->setCurrentIndex(model()->index(m_row - 1, m_col), QItemSelectionModel::NoUpdate);
        m_syncing = false;
    }
    emit MouseUp();
    if (m_clicked) {
        m_clicked = false;
        emit Click();
    }
}

bool FlexGrid::isClickKey(const QKeyEvent *event)
{
    const int key = event->key();
    const bool clickKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    return clickKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("Subscript out of range");
}

void FlexGrid::showCurrent()
{
    // Filling the grid moves the current cell once per cell: the view follows once,
    // after the running handler.
    if (m_showPending)
        return;
    m_showPending = true;
    QMetaObject::invokeMethod(this, &FlexGrid::markCurrent, Qt::QueuedConnection);
}

void FlexGrid::markCurrent()
{
    m_showPending = false;
    m_syncing = true;
    if (m_row == 0) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
    } else {
        selectionModel()->setCurrentIndex(model()->index(m_row - 1, m_col),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_syncing = false;
}

int FlexGrid::dataRowAt(int y) const
{
    // Beyond the edges of the view the drag ends on the row shown at that edge.
    if (y < 0)
        return TopRow();
    const int row = rowAt(std::min(y, viewport()->height() - 1));
    return row >= 0 ? row + 1 : Rows() - 1;
}

// A heading wider than its column (the substitute face sets Latin text wider than
// the face it stands in for) is shrunk until it shows whole; its trailing blanks
// only centre it, so they need no room.
void FlexGrid::fitHeading(int col)
{
    QTableWidgetItem *heading = horizontalHeaderItem(col);
    if (!heading)
        return;
    constexpr int kSectionMargin = 8;
    QString shown = heading->text();
    while (shown.endsWith(QLatin1Char(' ')))
        shown.chop(1);
    heading->setFont(gui::fittedFont(horizontalHeader()->font(), shown, columnWidth(col) - kSectionMargin));
}

QTableWidgetItem *FlexGrid::headingItem(int col)
{
    if (!horizontalHeaderItem(col))
        setHorizontalHeaderItem(col, new QTableWidgetItem());
    return horizontalHeaderItem(col);
}

} // namespace ui
