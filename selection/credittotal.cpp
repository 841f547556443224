/*
 * Adds up the credits shown in a registration grid and keeps a label in step with the sum. Changes
 * in the grid's model reach refreshLater, which queues a single refresh; refresh counts the grid
 * again and sets text, colour and weight from the limits. The label holds only a pointer to the
 * grid, so the grid must outlive its last refresh.
 */
#include "credittotal.h"

#include "flexgrid.h"
#include "registration.h"
#include "units.h"

#include <QCoreApplication>

namespace selection {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("selection", text);
}

const QColor kOutside{192, 0, 0};

} // namespace

int creditValue(const QString &credit)
{
    if (credit.isEmpty())
        return 0;
    // toInt alone would also take signs and surrounding spaces; here "-3" and " 3" count as 0, so
    // no credit lowers the total.
    for (const QChar c : credit)
        if (c < u'0' || c > u'9')
            return 0;
    // Digits alone can still be too many for an int: "99999999999" counts as 0.
    bool fits = false;
    const int value = credit.toInt(&fits);
    return fits ? value : 0;
}

int creditTotal(const ui::FlexGrid &grid)
{
    int total = 0;
    // Row 0 is not counted, and a row without a course number adds nothing even if its credit cell
    // is filled.
    for (int row = 1; row < grid.Rows(); ++row)
        if (!grid.TextMatrix(row, 0).isEmpty())
            total += creditValue(grid.TextMatrix(row, 2));
    return total;
}

QString creditQuestion(const Refusal &refusal)
{
    if (refusal.rule == Refusal::Rule::TooFewCredits)
        return tr("This registration has %1 credits, fewer than the %2 a registration should have at least.\n"
                  "Save it anyway?")
            .arg(refusal.credits)
            .arg(refusal.limit);
    return tr("This registration has %1 credits, more than the %2 a registration should have at most.\n"
              "Save it anyway?")
        .arg(refusal.credits)
        .arg(refusal.limit);
}

// The normal colour is taken from the palette before the first refresh, which may already turn the
// text red.
CreditTotalLabel::CreditTotalLabel(const ui::FlexGrid *grid, const CreditLimits &limits, QWidget *parent)
    : QLabel(parent), m_grid(grid), m_limits(limits), m_normal(palette().color(QPalette::WindowText))
{
    setObjectName(QStringLiteral("creditTotal"));
    const QAbstractItemModel *cells = grid->model();
    connect(cells, &QAbstractItemModel::dataChanged, this, &CreditTotalLabel::refreshLater);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, &CreditTotalLabel::refreshLater);
    connect(cells, &QAbstractItemModel::modelReset, this, &CreditTotalLabel::refreshLater);
    refresh();
}

void CreditTotalLabel::setLimits(const CreditLimits &limits)
{
    m_limits = limits;
    refresh();
}

void CreditTotalLabel::refresh()
{
    // Cleared before counting, so that a later change can queue a refresh again.
    m_pending = false;
    const int total = creditTotal(*m_grid);
    QString text = tr("Total credits: %1").arg(total);
    if (m_limits.minimum && m_limits.maximum)
        text += QLatin1Char(' ') + tr("(limits %1 to %2)").arg(*m_limits.minimum).arg(*m_limits.maximum);
    else if (m_limits.minimum)
        text += QLatin1Char(' ') + tr("(at least %1)").arg(*m_limits.minimum);
    else if (m_limits.maximum)
        text += QLatin1Char(' ') + tr("(at most %1)").arg(*m_limits.maximum);
    // With limits 12 to 20, a total of 22 shows "Total credits: 22 (limits 12 to 20)" in bold red.
    const bool allowed = m_limits.allows(total);
    ui::setForeground(this, allowed ? m_normal : kOutside);
    QFont shown = font();
    shown.setBold(!allowed);
    setFont(shown);
    setText(text);
    setAccessibleName(text);
    // Comes last because both the weight and the text change the width.
    adjustSize();
}

// A reload changes every cell: the total is counted once, after it.
void CreditTotalLabel::refreshLater()
{
    if (m_pending)
        return;
    m_pending = true;
    // The queued call runs once control is back in the event loop, when the grid's cells have
    // settled; it is dropped if the label is destroyed first.
    QMetaObject::invokeMethod(this, &CreditTotalLabel::refresh, Qt::QueuedConnection);
}

} // namespace selection
