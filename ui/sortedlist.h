#pragma once

#include <QSortFilterProxyModel>

class QAbstractItemModel;
class QLabel;
class QTableView;
class QWidget;

namespace ui {

// Whether cell text `left` comes before `right` when a list is sorted by a header
// click: numbers as numbers ("9" before "10"), dates and times as such, numbers before
// other text, and other text in the user's language's order.
bool sortsBefore(const QString &left, const QString &right);

// A view's rows sorted by sortsBefore on its display texts. It starts in the source's
// order (no column sorted) until a header is clicked.
class SortingProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SortingProxy(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

// Shows `model` in `view` through a SortingProxy owned by the view, sorted when a
// heading is clicked; the view's rows map to the model's through the proxy returned.
SortingProxy *showSorted(QTableView *view, QAbstractItemModel *model);

// A line, kept current, saying how many rows `model` holds ("%n row(s)"), for under
// a list; named for screen readers. Owned by `parent`.
QLabel *rowCountLine(QAbstractItemModel *model, QWidget *parent);

} // namespace ui
