/*
 * Lets the user type a server's URI and closes with it only after a connection has succeeded.
 * Connect and Test take the same path, a syntax check and then one login, and differ only in what
 * follows success: one closes the dialog, the other reports it. Failures and the Test result share
 * one label under the box, so each new note replaces the last. Both steps read the text through
 * uri(), so what was tested is what the caller gets.
 */
#include "serverdialog.h"

#include "database.h"
#include "location.h"
#include "serverlogin.h"
#include "storeerror.h"
#include "waitcursor.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

ServerDialog::ServerDialog(const QString &preset, QWidget *parent)
    : QDialog(parent), m_uri(new QLineEdit(preset, this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("serverDialog"));
    setWindowTitle(tr("Connect to Server"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Connection &URI:"), this);
    label->setBuddy(m_uri);
    m_uri->setObjectName(QStringLiteral("serverUri"));
    m_uri->setAccessibleName(tr("Connection URI"));
    m_uri->setPlaceholderText(QStringLiteral("postgresql://user@host:5432/dbname"));
    auto *hint = new QLabel(tr("For example postgresql://clerk@db.school.lan/school, or\n"
                                           "postgresql:///school?host=/run/postgresql on this computer.\n"
                                           "Leave the password out: it is asked for when the server wants one."),
                            this);
    m_problem->setObjectName(QStringLiteral("serverUriProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("C&onnect"));
    // ActionRole makes the button emit neither accepted nor rejected, so a test leaves the dialog
    // open.
    QPushButton *test = buttons->addButton(tr("&Test"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("testConnection"));
    // Keeps Test from becoming the default button, so Enter in the box means Connect.
    test->setAutoDefault(false);
    connect(test, &QPushButton::clicked, this, &ServerDialog::testConnection);
    connect(buttons, &QDialogButtonBox::accepted, this, &ServerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ServerDialog::reject);
    layout->addWidget(label);
    layout->addWidget(m_uri);
    layout->addWidget(hint);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    m_uri->setFocus();
    setMinimumWidth(520);
    // The dialog grows to show the whole of a wrapped problem.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

QString ServerDialog::uri() const
{
    return m_uri->text().trimmed();
}

void ServerDialog::accept()
{
    // The tests run left to right, so no login is tried with a malformed URI. The base class must
    // be named here, or accept() would call itself.
    if (checkSyntax() && tryConnection() == Outcome::Connected)
        QDialog::accept();
}

void ServerDialog::testConnection()
{
    if (checkSyntax() && tryConnection() == Outcome::Connected)
        showNote(tr("Connected to %1.").arg(store::Location::parse(uri()).displayName()));
}

bool ServerDialog::checkSyntax()
{
    QString problem;
    // A plain file name such as "School.MDB" is stopped here with the hint on prefixes; only text
    // taken for a server goes on to parse().
    if (!store::Location::of(uri()).isServer()) {
        problem = tr("A connection URI starts with postgresql:// or postgres://.");
    } else {
        try {
            // The result is dropped: the call is made for the StoreError it throws on a malformed
            // URI, whose description becomes the note.
            store::Location::parse(uri());
        } catch (const store::StoreError &error) {
            problem = error.description();
        }
    }
    if (!problem.isEmpty())
        showNote(problem);
    return problem.isEmpty();
}

ServerDialog::Outcome ServerDialog::tryConnection()
{
    const QString location = uri();
    try {
        // A false return counts as cancelled and shows no note, unlike a StoreError, which is
        // shown and counts as failed.
        const bool answered = ui::withPassword(store::Location::parse(location).displayName(),
                                               [&location](const QString &password) {
                                                   store::Database::OpenOptions options;
                                                   // Read-only is enough, as the connection is closed
                                                   // at once and serves only to prove the login.
                                                   options.readOnly = true;
                                                   options.password = password;
                                                   // Lives inside the callback, so the wait cursor
                                                   // covers just the attempt to connect.
                                                   WaitCursor wait;
                                                   store::Database::Open(location, options)->Close();
                                               });
        return answered ? Outcome::Connected : Outcome::Cancelled;
    } catch (const store::StoreError &error) {
        showNote(error.description());
        return Outcome::Failed;
    }
}

void ServerDialog::showNote(const QString &text)
{
    m_problem->setText(text);
    m_problem->show();
    // Resized after the text is set and shown, so the new height counts the whole note.
    adjustSize();
    m_uri->setFocus();
}

} // namespace app
