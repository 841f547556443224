#pragma once

#include "previewsource.h"
#include "reportoutput.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QProgressDialog;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report {

// The report's preview window: one page at a time, drawn when it is shown, with
// page navigation, zoom, Print and Export PDF; Esc or Ctrl+W closes it. The pages are read on a thread of
// their own (see PreviewSource), so the window answers at once however large the
// report: the first page shows as soon as its rows are read, and the number of
// pages once every course is counted ("of 12+" until then). Printing and export
// read their rows on a worker thread too (see PageFeed) and keep handling events
// meanwhile.
class DataReport1 : public QWidget {
    Q_OBJECT
public:
    explicit DataReport1(const ReportDocument &document, QWidget *parent = nullptr);
    // The same with the pages from another source, which the window takes over.
    DataReport1(const ReportDocument &document, PageSource *source, QWidget *parent = nullptr);
    ~DataReport1() override;

    bool isReady() const { return m_page >= 0; }
    // The pages laid out so far, and whether that is all of them.
    int pageCount() const { return m_source->knownPages(); }
    bool isPageCountFinal() const { return m_source->isComplete(); }
    int currentPage() const { return m_page; }
    // Zoom as a factor of 96 dpi; 0 fits the page's width to the window.
    double zoom() const;

    // Asks for a page; it shows once read (pageShown).
    void showPage(int index);
    // Shows the last page; while the pages are still being counted, a progress
    // dialog that can cancel stands over the window until it shows.
    void showLastPage();
    // Writes the whole report to a PDF file, page by page under a progress dialog
    // that can cancel; the window goes on handling events until it returns. False
    // when cancelled or failed (the failure is shown over the window).
    bool exportToPdf(const QString &fileName);

signals:
    // The first page is shown.
    void ready();
    // A page is shown.
    void pageShown(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void pagesLaidOut(double counted);
    void pageRead(int index, const QList<PrintedBand> &bands);
    void readFailed(const QString &description);
    void updateControls();
    void redraw();
    // The page shown, as an image at a zoom factor (1.0 = 96 dpi).
    QImage renderPage(double zoomFactor) const;
    void exportPdf();
    void printReport();
    bool stream(const QString &label, const std::function<bool(const Progress &)> &work);

    ReportDocument m_document;
    PageSource *m_source;
    QList<PrintedBand> m_bands; // of the page shown
    int m_page = -1;
    int m_wanted = 0;           // the page asked for; -1: the last
    QPointer<QProgressDialog> m_counting; // while the last page waits for the count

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
    QLabel *m_note = nullptr;   // below the page: where the last export wrote its file
};

// The main menu's report command: checks that the report's data can be read from
// the database file and shows the preview window, without disabling the main
// window. When it cannot, the engine's description is shown and no window opens.
void showDataReport1(const QString &databasePath, QWidget *parent);

} // namespace report
