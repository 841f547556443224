#pragma once

#include "reportoutput.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {

// What the background read of the courses and their counts gives back.
struct OutlineResult {
    ReportOutline outline;
    QString error; // the engine's description when the read failed
};

// The report's preview window: one page at a time, drawn when it is shown, with
// page navigation, zoom, Print and Export PDF. The courses and counts are read on
// a worker thread with its own connection, so the window answers at once; each
// page's rows are read when the page is drawn. Printing and export read their
// rows on a worker thread too (see PageFeed) and keep handling events meanwhile.
class DataReport1 : public QWidget {
    Q_OBJECT
public:
    // data: the data source already opened on databasePath (page rows come from it).
    DataReport1(const QString &databasePath, std::shared_ptr<DataEnvironment1> data,
                QWidget *parent = nullptr);
    ~DataReport1() override;

    bool isReady() const { return m_document.has_value(); }
    int pageCount() const { return m_document ? m_document->pageCount() : 0; }
    int currentPage() const { return m_page; }
    // Zoom as a factor of 96 dpi; 0 fits the page's width to the window.
    double zoom() const;

    void showPage(int index);
    // Writes the whole report to a PDF file, page by page under a progress dialog
    // that can cancel; the window goes on handling events until it returns. False
    // when cancelled or failed (the failure is shown).
    bool exportToPdf(const QString &fileName);
    // The page as an image at a zoom factor (1.0 = 96 dpi).
    QImage renderPage(int index, double zoomFactor) const;

signals:
    // The courses and counts are read and the first page is shown.
    void ready();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void outlineRead();
    void updateControls();
    void redraw();
    void exportPdf();
    void printReport();
    bool stream(const QString &label, const std::function<bool(const Progress &)> &work);

    std::shared_ptr<DataEnvironment1> m_data;
    std::optional<ReportDocument> m_document;
    QFutureWatcher<OutlineResult> m_outlineWatcher;
    int m_page = 0;

    QToolButton *m_first = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_last = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoom = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_export = nullptr;
    QScrollArea *m_area = nullptr;
    QLabel *m_view = nullptr;
};

// The main menu's report command: opens the report's data on the database file and
// shows the preview window, without disabling the main window. When the data
// cannot be opened, the engine's description is shown and no window opens.
void showDataReport1(const QString &databasePath, QWidget *parent);

} // namespace report
