#include "statusline.h"

#include "form2.h"

#include <QLabel>
#include <QStatusBar>

namespace app::statusLine {

namespace {

void fitVisibility(QStatusBar *line)
{
    bool speaking = !line->currentMessage().isEmpty();
    for (const QLabel *notice : line->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        speaking = speaking || (!notice->isHidden() && !notice->text().isEmpty());
    line->setVisible(speaking);
}

QStatusBar *line(Form2 &form)
{
    if (auto *existing = form.findChild<QStatusBar *>())
        return existing;
    QStatusBar *made = form.statusBar();
    made->hide();
    QObject::connect(made, &QStatusBar::messageChanged, made, [made] { fitVisibility(made); });
    return made;
}

} // namespace

QLabel *notice(Form2 &form, const QString &name, int stretch)
{
    QStatusBar *bar = line(form);
    if (auto *existing = bar->findChild<QLabel *>(name, Qt::FindDirectChildrenOnly))
        return existing;
    auto *label = new QLabel(bar);
    label->setObjectName(name);
    bar->addPermanentWidget(label, stretch);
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

void showMessage(Form2 &form, const QString &text, int timeoutMs)
{
    line(form)->showMessage(text, timeoutMs);
}

} // namespace app::statusLine
