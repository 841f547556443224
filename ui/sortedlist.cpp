/*
 * Orders table rows by what their cell texts mean, and keeps a label showing a model's row count.
 * A header click makes the view sort its proxy, whose lessThan hands both display texts to
 * sortsBefore. That tries numbers, then dates, then collation, parsing afresh at every comparison
 * and keeping nothing between calls but one collator. The count label listens to the model it is
 * given and needs no proxy.
 */
#include "sortedlist.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <optional>

namespace ui {

namespace {

QString tr(const char *text, const char *disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("ui", text, disambiguation, n);
}

std::optional<double> numberIn(const QString &text)
{
    bool ok = false;
    // C notation goes first, so "1.5" reads as 1.5 in every locale; the user's locale then gets
    // texts this rejects, such as "1,234" with a group separator.
    const double number = text.trimmed().toDouble(&ok);
    if (ok)
        return number;
    const double local = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(local) : std::nullopt;
}

// Dates as the history shows them, as ISO text, or in the user's short form (the
// registration editor's).
std::optional<QDateTime> momentIn(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (const QString &form : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime moment = QDateTime::fromString(trimmed, form);
        if (moment.isValid())
            return moment;
    }
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QDate local = QLocale().toDate(trimmed, QLocale::ShortFormat);
    // A null QTime beside a valid date means midnight, so a bare date sorts ahead of later times
    // on that day.
    if (local.isValid())
        return QDateTime(local, QTime());
    return std::nullopt;
}

// 0 when neither is a number, else which comes first.
template <typename T> int orderOf(const std::optional<T> &left, const std::optional<T> &right)
{
    if (left && right)
        return *left < *right ? -1 : (*right < *left ? 1 : 0);
    if (left)
        return -1;
    if (right)
        return 1;
    return 0;
}

} // namespace

bool sortsBefore(const QString &left, const QString &right)
{
    const auto leftNumber = numberIn(left);
    const auto rightNumber = numberIn(right);
    // One parsed side settles it: "9" against "10" compares 9 < 10, while "9" against a date or a
    // word gives -1. Numbers therefore precede dates, and dates precede other text.
    if (leftNumber || rightNumber)
        return orderOf(leftNumber, rightNumber) < 0;
    const auto leftMoment = momentIn(left);
    const auto rightMoment = momentIn(right);
    if (leftMoment || rightMoment)
        return orderOf(leftMoment, rightMoment) < 0;
    static const QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(left, right) < 0;
}

SortingProxy::SortingProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(Qt::DisplayRole);
}

bool SortingProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return sortsBefore(left.data(sortRole()).toString(), right.data(sortRole()).toString());
}

SortingProxy *showSorted(QTableView *view, QAbstractItemModel *model)
{
    auto *proxy = new SortingProxy(view);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    // No column is sorted until a heading is clicked: the rows come in the model's order.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's current indicator, so the indicator has to be
    // cleared to -1 before this call.
    view->setSortingEnabled(true);
    return proxy;
}

QLabel *rowCountLine(QAbstractItemModel *model, QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QStringLiteral("rowCount"));
    line->setAccessibleName(tr("Row count"));
    const auto count = [model, line] { line->setText(tr("%n row(s)", nullptr, int(model->rowCount()))); };
    // With the label as context object, the connections end when it is destroyed, so the lambda
    // cannot write to a deleted label.
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, line, count);
    QObject::connect(model, &QAbstractItemModel::modelReset, line, count);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, line, count);
    count();
    return line;
}

} // namespace ui
