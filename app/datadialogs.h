#pragma once

#include "replaceable.h"

#include <QString>
#include <memory>

class QProgressDialog;

namespace app {

class ImportPreview;
class QtDataDialogs;

// What Export… is to write: a target (a table's name, "registrations",
// "classlist" or "all") and the file; CSV or XLSX by the file's suffix.
struct ExportChoice {
    QString target;
    QString path;   // empty: cancelled
};

// The Data menu's dialogs (files, the import preview, progress) behind one
// service, so tests can script them as they script ui::Dialogs.
class DataDialogs : public store::Replaceable<DataDialogs, QtDataDialogs> {
public:
    virtual ~DataDialogs() = default;
    // A CSV file to import, starting in `folder`; empty when cancelled.
    virtual QString importFileName(const QString &title, const QString &folder) = 0;
    // Shows the preview while it checks the file; true when the user chose Import.
    virtual bool reviewImport(ImportPreview &preview) = 0;
    // What to export and where; an empty path when cancelled.
    virtual ExportChoice chooseExport(const QString &folder) = 0;
    // A CSV file to write the history's changes into, starting in `folder`; empty when
    // cancelled. A service that asks for no file cancels.
    virtual QString historyFileName(const QString &folder)
    {
        Q_UNUSED(folder);
        return QString();
    }
    // Long work tells its progress; false when the user cancelled it.
    virtual bool progress(const QString &label, qint64 done, qint64 total) = 0;
    // The work ended: its progress goes away.
    virtual void endProgress() = 0;
};

class QtDataDialogs : public DataDialogs {
public:
    QtDataDialogs();
    ~QtDataDialogs() override;
    QString importFileName(const QString &title, const QString &folder) override;
    bool reviewImport(ImportPreview &preview) override;
    ExportChoice chooseExport(const QString &folder) override;
    QString historyFileName(const QString &folder) override;
    bool progress(const QString &label, qint64 done, qint64 total) override;
    void endProgress() override;

private:
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace app
