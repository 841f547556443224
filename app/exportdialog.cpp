/*
 * Asks what to export and in which format. The constructor makes one radio button for each row of
 * kTargets, and target() goes back from the checked button to that row's id. followTarget keeps
 * the format in step with the target on each click. The caller reads target() and xlsx() once the
 * dialog is accepted.
 */
#include "exportdialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

namespace {

struct Target {
    const char *id;
    const char *caption;
};

// A row's index is also its button's id, so the order here is the order on screen. The ids are
// handed on to exportSources and must be ones it knows. The captions are marked with the context
// that tr looks up in this class.
const Target kTargets[] = {
    {"student_data", QT_TRANSLATE_NOOP("app::ExportDialog", "&Students (student_data)")},
    {"course", QT_TRANSLATE_NOOP("app::ExportDialog", "&Courses (course)")},
    {"select_father", QT_TRANSLATE_NOOP("app::ExportDialog", "Re&gistrations (select_father)")},
    {"select_son", QT_TRANSLATE_NOOP("app::ExportDialog", "Selected c&ourses (select_son)")},
    {"registrations", QT_TRANSLATE_NOOP("app::ExportDialog", "Registrations &with their courses, as import reads them")},
    {"classlist", QT_TRANSLATE_NOOP("app::ExportDialog", "C&lass lists, in the report's order")},
    {"all", QT_TRANSLATE_NOOP("app::ExportDialog", "Every &table, one sheet each (XLSX)")},
};

} // namespace

ExportDialog::ExportDialog(QWidget *parent) : QDialog(parent), m_targets(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(tr("Export"));
    auto *layout = new QVBoxLayout(this);

    auto *what = new QGroupBox(tr("What"), this);
    auto *whatLayout = new QVBoxLayout(what);
    for (int i = 0; i < int(std::size(kTargets)); ++i) {
        auto *button = new QRadioButton(tr(kTargets[i].caption), what);
        button->setObjectName(QString::fromLatin1(kTargets[i].id));
        m_targets->addButton(button, i);
        whatLayout->addWidget(button);
    }
    // An exclusive group keeps one button checked from here on, so checkedId does not return -1
    // and target() can use it as an index unchecked.
    m_targets->button(0)->setChecked(true);
    layout->addWidget(what);

    auto *format = new QGroupBox(tr("Format"), this);
    auto *formatLayout = new QVBoxLayout(format);
    // The two format buttons share a parent, so checking one unchecks the other without a button
    // group.
    m_csv = new QRadioButton(tr("CS&V, UTF-8 with BOM"), format);
    m_csv->setObjectName(QStringLiteral("csv"));
    m_xlsx = new QRadioButton(tr("&XLSX workbook, values kept as text"), format);
    m_xlsx->setObjectName(QStringLiteral("xlsx"));
    m_xlsx->setChecked(true);
    formatLayout->addWidget(m_csv);
    formatLayout->addWidget(m_xlsx);
    layout->addWidget(format);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Export…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // idClicked comes from clicks, not from setChecked. The first target allows both formats, so
    // nothing has to be adjusted at the start.
    connect(m_targets, &QButtonGroup::idClicked, this, &ExportDialog::followTarget);
}

// Every table goes only into a workbook.
void ExportDialog::followTarget()
{
    const bool all = target() == QLatin1String("all");
    // XLSX is checked before CSV is disabled, so a disabled button is not left as the choice.
    // Going back to a single table enables CSV again but leaves XLSX checked.
    if (all)
        m_xlsx->setChecked(true);
    m_csv->setEnabled(!all);
}

QString ExportDialog::target() const
{
    return QString::fromLatin1(kTargets[m_targets->checkedId()].id);
}

bool ExportDialog::xlsx() const
{
    return m_xlsx->isChecked();
}

} // namespace app
