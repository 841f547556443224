/*
 * Puts the Data menu's dialogs on screen with Qt widgets, behind the DataDialogs service.
 * Cancelling comes back to the caller as an empty name or path, or as false. The file choosers
 * keep nothing between calls, while progress and endProgress share one dialog that lives from the
 * first progress call until endProgress.
 */
#include "datadialogs.h"

#include "exportdialog.h"
#include "filedialogs.h"
#include "importpreview.h"

#include <QApplication>
#include <QProgressDialog>

namespace app {

QtDataDialogs::QtDataDialogs() = default;
QtDataDialogs::~QtDataDialogs() = default;

QString QtDataDialogs::importFileName(const QString &title, const QString &folder)
{
    ui::FileRequest request = ui::fileRequest(ui::FileKind::Import, folder);
    request.title = title;
    return ui::chooseFile(request);
}

bool QtDataDialogs::reviewImport(ImportPreview &preview)
{
    // Modality takes effect when a window is shown, so it is set before show.
    preview.setWindowModality(Qt::ApplicationModal);
    preview.show();
    preview.check();
    // exec would show a closed window again, so a preview closed during the check counts as
    // refused.
    return preview.isVisible() && preview.exec() == QDialog::Accepted;
}

ExportChoice QtDataDialogs::chooseExport(const QString &folder)
{
    ExportDialog dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QString suffix = dialog.xlsx() ? QStringLiteral("xlsx") : QStringLiteral("csv");
    ui::FileRequest request = ui::fileRequest(ui::FileKind::Export, folder, dialog.target() + u'.' + suffix);
    // Only the format chosen is offered.
    request.filter = request.filter.split(QStringLiteral(";;")).filter(QStringLiteral("*.") + suffix).join(QString());
    // exportData picks the format by the path's ending, so a name typed without one needs this
    // suffix.
    request.defaultSuffix = suffix;
    const QString path = ui::chooseFile(request);
    if (path.isEmpty())
        return {};
    return {dialog.target(), path};
}

QString QtDataDialogs::historyFileName(const QString &folder)
{
    ui::FileRequest request = ui::fileRequest(ui::FileKind::Export, folder, QStringLiteral("history.csv"));
    request.title = QCoreApplication::translate("app", "Export changes to");
    request.filter = QCoreApplication::translate("app", "CSV files (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    return ui::chooseFile(request);
}

bool QtDataDialogs::progress(const QString &label, qint64 done, qint64 total)
{
    if (!m_progress) {
        m_progress = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        m_progress->setObjectName(QStringLiteral("dataProgress"));
        m_progress->setWindowTitle(QCoreApplication::translate("app", "Data"));
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(500);
        // At 1000 of 1000 the dialog would otherwise reset and hide itself; it stays until
        // endProgress.
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setRange(0, 1000);
    }
    m_progress->setLabelText(label);
    // Scales qint64 counts to the bar's int range: 250 of 2000 gives 125. A total of 0 leaves the
    // bar as it was and avoids dividing by zero.
    if (total > 0)
        m_progress->setValue(int(1000 * done / total));
    // Delivers a waiting click on Cancel before the next line asks for it.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

void QtDataDialogs::endProgress()
{
    m_progress.reset();
}

} // namespace app
