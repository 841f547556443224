#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QRadioButton;

namespace app {

// Export…: what to export (each table, the registrations as the import reads
// them, the class lists, or every table in one workbook) and as CSV or XLSX.
class ExportDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExportDialog(QWidget *parent = nullptr);
    // "student_data", ..., "registrations", "classlist" or "all".
    QString target() const;
    bool xlsx() const;

private:
    void followTarget();
    QButtonGroup *m_targets;
    QRadioButton *m_csv;
    QRadioButton *m_xlsx;
};

} // namespace app
