#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// Tells the windows that a handler met a lost connection to the database. The store
// connects again at the next command; what a window shows was read before, so it
// reads it again then.
class ConnectionLoss : public QObject {
    Q_OBJECT
public:
    static ConnectionLoss &instance();

signals:
    void happened();
};

// The error trap every event handler runs under: any failure (a StoreError, any
// std::exception, anything else) is caught and its description shown in a message
// box with only an OK button and an empty title (over `owner` when given, else the
// active window); the handler ends there and what it did before stays. Returns
// false when the handler failed. A lost connection is led by a plain sentence and
// told to ConnectionLoss.
// Transactions roll back through their RAII guard (store::Transaction) before the
// message is shown, so a failure inside a write never leaves one open.
bool trap(const std::function<void()> &handler, QWidget *owner = nullptr);

// A slot that runs `handler`, with the signal's arguments, under the trap: the entry
// point of an event handler.
template <typename Handler> auto trapped(Handler handler)
{
    // Callable with exactly the arguments the handler takes, so a signal may pass more.
    return [handler](const auto &...args) -> decltype(handler(args...), void()) {
        trap([&] { handler(args...); });
    };
}

} // namespace ui
