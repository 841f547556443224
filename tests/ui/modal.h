#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

// Runs `act` once on the next modal dialog shown (the caller then blocks in exec()).
void whenModalShows(const std::function<void(QWidget *)> &act);

// While alive, closes every real message box shown with its OK (or No) button
// and keeps their texts, so a test can run code that shows them without hanging.
class ModalCloser : public QObject {
public:
    ModalCloser();
    QStringList texts;

private:
    QTimer m_timer;
};
