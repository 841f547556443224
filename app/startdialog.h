#pragma once

#include <QDialog>
#include <QList>
#include <QString>

namespace app {

// One way to go on when no database could be opened at start.
struct StartOption {
    QString id;           // the answer for this choice; also its button's object name
    QString caption;      // with its access key
    QString description;  // one line under the caption
};

// The start dialog: what went wrong, then one large button per choice. accept()s
// with the choice's id in chosen(); closing it chooses nothing.
class StartDialog : public QDialog {
    Q_OBJECT
public:
    StartDialog(const QString &text, const QList<StartOption> &options, QWidget *parent = nullptr);
    const QString &chosen() const { return m_chosen; }

private:
    QString m_chosen;
};

} // namespace app
