#include "shelldialogs.h"

#include "databaselocation.h"
#include "location.h"
#include "serverdialog.h"

#include <QApplication>

namespace app {

QString QtShellDialogs::chooseStart(const QString &text, const QList<StartOption> &options)
{
    StartDialog dialog(text, options, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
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
