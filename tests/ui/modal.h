#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Acts on the modal dialogs shown while it lives, without polling: `act` runs from the
// dialog's own event loop, right after the dialog has shown. With `once` it acts on the
// first dialog only.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> act, bool once = true);
    ~ModalAnswerer() override;
    int answered() const { return m_answered; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QWidget *)> m_act;
    bool m_once;
    int m_answered = 0;
};
