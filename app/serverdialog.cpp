#include "serverdialog.h"

#include "location.h"
#include "storeerror.h"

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
    QString problem;
    if (!store::Location::of(uri()).isServer()) {
        problem = tr("A connection URI starts with postgresql:// or postgres://.");
    } else {
        try {
            store::Location::parse(uri());
        } catch (const store::StoreError &error) {
            problem = error.description();
        }
    }
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    m_problem->setText(problem);
    m_problem->show();
    adjustSize();
    m_uri->setFocus();
}

} // namespace app
