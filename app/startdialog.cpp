/*
 * Shows a text with one large button per option and remembers the id of the one pressed, which
 * also accepts the dialog. Closing it otherwise rejects it and leaves the choice unset.
 */
#include "startdialog.h"

#include <QCommandLinkButton>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

StartDialog::StartDialog(const QString &text, const QList<StartOption> &options, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("startDialog"));
    setWindowTitle(tr("School Office"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("startText"));
    label->setWordWrap(true);
    // The text is read as HTML, so a caller must escape any "&" or "<" in a path it puts there.
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    QWidget *first = nullptr;
    for (const StartOption &option : options) {
        auto *button = new QCommandLinkButton(option.caption, option.description, this);
        button->setObjectName(option.id);
        button->setAccessibleName(QString(option.caption).remove(u'&'));
        button->setAccessibleDescription(option.description);
        // The id is copied into the handler, because the options list need not outlive the
        // constructor.
        connect(button, &QAbstractButton::clicked, this, [this, id = option.id] {
            m_chosen = id;
            accept();
        });
        layout->addWidget(button);
        if (!first)
            first = button;
    }
    // The first option gets the focus, so the caller's order decides it; an empty list leaves no
    // button to focus.
    if (first)
        first->setFocus();
    // Wide enough that a folder path reads on one or two lines.
    setMinimumWidth(560);
}

} // namespace app
