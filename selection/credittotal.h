#pragma once

#include "creditlimits.h"

#include <QLabel>
#include <QString>

namespace ui {
class FlexGrid;
}

namespace selection {

struct Refusal;

// A course's credit as a number. Credits that are not digits (blank, a letter, a value
// written by another program) count as 0: the total is a guide for the clerk, and an
// odd credit must neither stop it nor the save it warns about.
int creditValue(const QString &credit);

// The credits of the courses a registration grid shows: column 2 of each row whose
// column 0 holds a course number.
int creditTotal(const ui::FlexGrid &grid);

// The question Save asks of a credit total outside the limits.
QString creditQuestion(const Refusal &refusal);

// Beside the grid: the registration's credit total, and the limits when there are any.
// It follows the grid's cells as they change (a pick, a reload, a cleared grid), once
// per pass of the event loop, and turns bold and red outside the limits; its accessible name
// is the text it shows. It is as wide as its text, up to its maximum width.
class CreditTotalLabel : public QLabel {
    Q_OBJECT
public:
    CreditTotalLabel(const ui::FlexGrid *grid, const CreditLimits &limits, QWidget *parent);

    const CreditLimits &limits() const { return m_limits; }
    void setLimits(const CreditLimits &limits);
    // Shows the grid's total now.
    void refresh();

private:
    void refreshLater();

    const ui::FlexGrid *m_grid;
    CreditLimits m_limits;
    QColor m_normal;
    bool m_pending = false;
};

} // namespace selection
