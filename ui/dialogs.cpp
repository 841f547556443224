#include "dialogs.h"

#include "choicedialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace ui {

namespace {
QMessageBox::Icon messageBoxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Exclamation:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Runs the dialog over its owner and hands the owner the activation back: the platform
// may report the closed dialog as active for a while, or leave no window active at
// all, and the focus must return to the widget that had it.
int execOver(QDialog &dialog, QWidget *owner)
{
    QPointer<QWidget> guardedOwner(owner);
    const int result = dialog.exec();
    if (guardedOwner && QApplication::activeWindow() != guardedOwner->window())
        guardedOwner->activateWindow();
    return result;
}

// NoButton leaves the choice of the default to QMessageBox.
bool askWithDefault(const QString &text, const QString &title, QMessageBox::StandardButton defaultButton)
{
    QWidget *owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return execOver(box, owner) == QMessageBox::Yes;
}
} // namespace

void QtDialogs::message(const QString &text, Icon icon, const QString &title)
{
    messageOver(QApplication::activeWindow(), text, icon, title);
}

void QtDialogs::messageOver(QWidget *owner, const QString &text, Icon icon, const QString &title)
{
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(messageBoxIcon(icon), title, text, QMessageBox::Ok, owner);
    execOver(box, owner);
}

bool QtDialogs::askYesNo(const QString &text, const QString &title)
{
    return askWithDefault(text, title, QMessageBox::NoButton);
}

bool QtDialogs::askYesNoDefaultNo(const QString &text, const QString &title)
{
    return askWithDefault(text, title, QMessageBox::No);
}

QString QtDialogs::input(const QString &prompt, const QString &title, const QString &preset)
{
    QWidget *owner = QApplication::activeWindow();
    QInputDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(preset);
    return execOver(dialog, owner) == QDialog::Accepted ? dialog.textValue() : QString();
}

int QtDialogs::choose(const Choice &choice)
{
    QWidget *owner = QApplication::activeWindow();
    ChoiceDialog dialog(choice, owner);
    return execOver(dialog, owner) == QDialog::Accepted ? dialog.chosenRow() : -1;
}

std::optional<QString> QtDialogs::password(const QString &prompt, const QString &title)
{
    QWidget *owner = QApplication::activeWindow();
    QInputDialog dialog(owner);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    // The prompt may carry the server's message: the box is named for what it takes.
    if (auto *box = dialog.findChild<QLineEdit *>())
        box->setAccessibleName(QCoreApplication::translate("ui", "Password"));
    if (execOver(dialog, owner) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

void QtDialogs::beep()
{
    QApplication::beep();
}

} // namespace ui
