#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace app {

// Asks for a database server's connection URI: one box, what a URI looks like, and
// what is wrong with the one typed, shown under it while the dialog stays open. The
// password is left out of it: the server asks for it when it wants one.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerDialog(const QString &preset, QWidget *parent = nullptr);
    // The URI accepted, without blanks around it.
    QString uri() const;

    void accept() override;

private:
    QLineEdit *m_uri;
    QLabel *m_problem;
};

} // namespace app
