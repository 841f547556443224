#include "errortrap.h"

#include "dialogs.h"
#include "refusals.h"
#include "storeerror.h"

#include <QCoreApplication>

#include <exception>
#include <optional>

namespace ui {

namespace {
// Runs the handler and returns the description of its failure, if any.
// The handler's stack, and with it any open store::Transaction, has unwound
// before the caller shows the message.
std::optional<QString> failureOf(const std::function<void()> &handler)
{
    try {
        handler();
        return std::nullopt;
    } catch (const store::StoreError &error) {
        if (error.kind() == store::StoreError::Kind::ConnectionLost)
            emit ConnectionLoss::instance().happened();
        return failureMessage(error);
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QCoreApplication::translate("ui", "Unknown error");
    }
}
} // namespace

ConnectionLoss &ConnectionLoss::instance()
{
    static ConnectionLoss loss;
    return loss;
}

bool trap(const std::function<void()> &handler, QWidget *owner)
{
    const std::optional<QString> failure = failureOf(handler);
    if (!failure)
        return true;
    try {
        if (owner)
            Dialogs::instance().messageOver(owner, *failure, Dialogs::Icon::None, QString());
        else
            Dialogs::instance().message(*failure, Dialogs::Icon::None, QString());
    } catch (...) {
        // Showing the message is the last resort: nothing may leave a handler.
    }
    return false;
}

} // namespace ui
