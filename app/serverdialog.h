#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace app {

// Asks for a database server's connection URI: one box, what a URI looks like, and
// what is wrong with the one typed, shown under it while the dialog stays open. The
// password is left out of it: the server asks for it when it wants one. Test, and
// Connect before it closes, try the connection: a server that cannot be reached or
// refuses is said under the box in the engine's words, the address kept as typed.
class ServerDialog : public QDialog {
    Q_OBJECT
public:
    explicit ServerDialog(const QString &preset, QWidget *parent = nullptr);
    // The URI accepted, without blanks around it.
    QString uri() const;

    void accept() override;

private:
    enum class Outcome { Connected, Failed, Cancelled };
    // The URI is well formed, else what is wrong with it is shown.
    bool checkSyntax();
    // Logs in to the server once, asking for its password when it wants one (kept
    // for this run, as opening keeps it); a failure is shown.
    Outcome tryConnection();
    void testConnection();
    void showNote(const QString &text);

    QLineEdit *m_uri;
    QLabel *m_problem;
};

} // namespace app
