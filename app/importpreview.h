#pragma once

#include "importer.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace store {
class Session;
}

namespace app {

// The window between choosing a file and importing it: the file's first rows in
// a table, each with what import would do to it (refused rows marked with their
// reason, and every refused row further down as well), the counts, the encoding
// and update choices, and Import / Cancel. The check is a dry run over the whole
// file; its first rows show while it goes on. Import is offered only when no row
// is refused. A heading's click sorts the rows shown; a line under them counts them. The dry run reads the session's open database.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    // Rows shown from the top of the file; refused rows below them are added up to kMaxRefused.
    static constexpr int kFirstRows = 200;
    static constexpr int kMaxRefused = 1000;

    ImportPreview(exchange::ImportKind kind, QString path, store::Session &session, QWidget *parent = nullptr);
    ~ImportPreview() override;

    // Checks the whole file (again) with the current choices; runs the event loop
    // between batches so the window paints and Cancel works.
    void check();

    exchange::ImportOptions options() const;
    bool checked() const { return m_done; }
    const exchange::ImportSummary &summary() const { return m_summary; }
    QTableView *view() const { return m_view; }
    // The rows in the file's order, however the view sorts them.
    QStandardItemModel *model() const { return m_model; }
    QString countsText() const;
    QPushButton *importButton() const { return m_import; }

private:
    class Listener;
    void reject() override;
    void recheck();
    void showFailure(const QString &text);

    exchange::ImportKind m_kind;
    QString m_path;
    store::Session &m_session;
    QLabel *m_file;
    QTableView *m_view;
    QStandardItemModel *m_model;
    QLabel *m_counts;
    QProgressBar *m_progress;
    QComboBox *m_encoding;
    QCheckBox *m_update;
    QPushButton *m_import;
    exchange::ImportSummary m_summary;
    bool m_done = false;
    bool m_checking = false;
    bool m_cancelled = false;
};

} // namespace app
