#include "datadialogs.h"

#include "exportdialog.h"
#include "importpreview.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

namespace app {

QtDataDialogs::QtDataDialogs() = default;
QtDataDialogs::~QtDataDialogs() = default;

QString QtDataDialogs::importFileName(const QString &title, const QString &folder)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder,
                                        QCoreApplication::translate("app", "CSV files (*.csv *.CSV *.txt);;All files (*)"));
}

bool QtDataDialogs::reviewImport(ImportPreview &preview)
{
    preview.setWindowModality(Qt::ApplicationModal);
    preview.show();
    preview.check();
    return preview.isVisible() && preview.exec() == QDialog::Accepted;
}

ExportChoice QtDataDialogs::chooseExport(const QString &folder)
{
    ExportDialog dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const bool xlsx = dialog.xlsx();
    QFileDialog files(QApplication::activeWindow(), QCoreApplication::translate("app", "Export to"), folder);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setNameFilter(xlsx ? QCoreApplication::translate("app", "Excel workbooks (*.xlsx)") : QCoreApplication::translate("app", "CSV files (*.csv)"));
    files.setDefaultSuffix(xlsx ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    files.selectFile(dialog.target() + (xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return {};
    return {dialog.target(), files.selectedFiles().first()};
}

bool QtDataDialogs::progress(const QString &label, qint64 done, qint64 total)
{
    if (!m_progress) {
        m_progress = std::make_unique<QProgressDialog>(QApplication::activeWindow());
        m_progress->setObjectName(QStringLiteral("dataProgress"));
        m_progress->setWindowTitle(QCoreApplication::translate("app", "Data"));
        m_progress->setWindowModality(Qt::ApplicationModal);
        m_progress->setMinimumDuration(500);
        m_progress->setAutoClose(false);
        m_progress->setAutoReset(false);
        m_progress->setRange(0, 1000);
    }
    m_progress->setLabelText(label);
    if (total > 0)
        m_progress->setValue(int(1000 * done / total));
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

void QtDataDialogs::endProgress()
{
    m_progress.reset();
}

} // namespace app
