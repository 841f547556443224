#include "shelldialogs.h"

#include "databaselocation.h"
#include "location.h"
#include "serverdialog.h"

#include <QApplication>
#include <QFileDialog>

namespace app {

namespace {

const char kFilter[] = QT_TRANSLATE_NOOP("app", "School databases (*.MDB *.mdb);;All files (*)");

// Runs a file dialog and gives back the chosen file, or empty.
QString chosenFile(QFileDialog &dialog)
{
    dialog.setNameFilter(QCoreApplication::translate("app", kFilter));
    dialog.setDefaultSuffix(QStringLiteral("MDB"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

QString QtShellDialogs::chooseStart(const QString &text, const QList<StartOption> &options)
{
    StartDialog dialog(text, options, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

QString QtShellDialogs::openFileName(const QString &folder)
{
    QFileDialog dialog(QApplication::activeWindow(), QCoreApplication::translate("app", "Open Database"), folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return chosenFile(dialog);
}

QString QtShellDialogs::newFileName(const QString &folder)
{
    QFileDialog dialog(QApplication::activeWindow(), QCoreApplication::translate("app", "New Database"), folder);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An existing file is refused with a message of its own rather than replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return chosenFile(dialog);
}

QString QtShellDialogs::serverLocation()
{
    // The server opened last is the likeliest one to connect to again.
    QString preset;
    for (const QString &recent : recentDatabases::list()) {
        if (store::Location::of(recent).isServer()) {
            preset = recent;
            break;
        }
    }
    ServerDialog dialog(preset, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.uri() : QString();
}

} // namespace app
