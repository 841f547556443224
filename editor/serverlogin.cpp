#include "serverlogin.h"

#include "database.h"
#include "dialogs.h"
#include "location.h"
#include "session.h"

#include <QApplication>
#include <QScopeGuard>

namespace ui {

bool withPassword(const QString &shownLocation, const std::function<void(const QString &password)> &attempt)
{
    QString password;
    for (;;) {
        try {
            attempt(password);
            return true;
        } catch (const store::StoreError &error) {
            if (error.kind() != store::StoreError::Kind::PasswordNeeded)
                throw;
            // The server's own words first: why it refused (no password came, or a wrong one).
            const std::optional<QString> answer = Dialogs::instance().password(
                error.description() + QCoreApplication::translate("ui", "\n\nPassword for %1:").arg(shownLocation),
                QCoreApplication::translate("ui", "Password"));
            if (!answer)
                return false;
            password = *answer;
        }
    }
}

bool openAskingPassword(store::Session &session, const QString &location)
{
    const QString shown = store::Location::parse(location).displayName();
    return withPassword(shown, [&](const QString &password) {
        store::Database::OpenOptions options;
        options.password = password;
        // The wait cursor while connecting only, not over the password prompt.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        try {
            session.open(location, options);
        } catch (const store::StoreError &error) {
            // A server never reached was not lost: no window has rows of it to read again.
            if (error.kind() != store::StoreError::Kind::ConnectionLost)
                throw;
            throw store::StoreError(QCoreApplication::translate("ui", "Cannot connect to %1.\n%2").arg(shown, error.description()),
                                    error.nativeCode());
        }
    });
}

} // namespace ui
