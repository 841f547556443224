/*
 * Finds or makes the window's status bar and the named labels on it. Whether the bar shows is
 * worked out afresh from its message and its labels after each setNotice() and each
 * messageChanged, so no separate flag has to be kept in step.
 */
#include "statusline.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace app::statusLine {

namespace {

void fitVisibility(QStatusBar *line)
{
    bool speaking = !line->currentMessage().isEmpty();
    // isHidden() asks about the label itself. isVisible() is false for every label while the bar
    // is hidden, so the bar could not come back.
    for (const QLabel *notice : line->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        speaking = speaking || (!notice->isHidden() && !notice->text().isEmpty());
    line->setVisible(speaking);
}

QStatusBar *line(QMainWindow &window)
{
    if (auto *existing = window.findChild<QStatusBar *>())
        return existing;
    QStatusBar *made = window.statusBar();
    made->hide();
    // Also emitted with an empty text when a timed message runs out, which lets the bar disappear
    // again.
    QObject::connect(made, &QStatusBar::messageChanged, made, [made] { fitVisibility(made); });
    return made;
}

} // namespace

QLabel *notice(QMainWindow &window, const QString &name, int stretch)
{
    QStatusBar *bar = line(window);
    if (auto *existing = bar->findChild<QLabel *>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto *label = new QLabel(bar);
    label->setObjectName(name);
    bar->addPermanentWidget(label, stretch);
    // Comes after the adding, because a status bar shows a new label that was not explicitly
    // hidden.
    label->hide();
    return label;
}

void setNotice(QLabel *notice, const QString &text)
{
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
    if (auto *bar = qobject_cast<QStatusBar *>(notice->parentWidget()))
        fitVisibility(bar);
}

void showMessage(QMainWindow &window, const QString &text, int timeoutMs)
{
    line(window)->showMessage(text, timeoutMs);
}

} // namespace app::statusLine
