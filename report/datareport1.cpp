/*
 * Shows a paged report in a window, with navigation, zoom, printing and PDF export. The
 * constructor builds the controls and starts the outline read on a worker thread; when that ends,
 * outlineRead() creates m_document, and only then can showPage() draw. Page changes go through
 * showPage(), which sets m_page, redraws from the document and then brings the controls into line.
 * Printing and export work on a copy of the document inside stream(), which supplies the progress
 * dialog, the cancel check and the error trap.
 */
#include "datareport1.h"

#include "dialogs.h"
#include "errortrap.h"
#include "storeerror.h"
#include "units.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace report {

namespace {

constexpr int kDesignWidth = 9504;
constexpr int kDesignHeight = 6864;
// Stored as the data of a zoom entry and compared with ==, which is exact because the same
// constant is stored and read back. The real factors run from 0.5 to 2.0, so 0 cannot clash with
// one.
constexpr double kFitWidth = 0.0;

// Runs on a worker thread: its own connection, so the window's stays in its thread.
OutlineResult readOutline(const QString &databasePath)
{
    OutlineResult result;
    // The connection is local to this block, so it is opened and closed on the worker thread. A
    // StoreError travels back as text, and outlineRead() tests that text to tell failure from
    // success.
    try {
        DataEnvironment1 data(databasePath);
        result.outline = data.readOutline();
    } catch (const store::StoreError &error) {
        result.error = error.description();
    }
    return result;
}

// The tip doubles as the accessible name, because a text such as "|<" tells a screen reader
// nothing.
QToolButton *toolButton(const QString &name, const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

DataReport1::DataReport1(const QString &databasePath, std::shared_ptr<DataEnvironment1> data,
                         QWidget *parent)
    : QWidget(parent, Qt::Window), m_data(std::move(data))
{
    setObjectName(QStringLiteral("DataReport1"));
    setWindowTitle(QStringLiteral("DataReport1"));
    // The window deletes itself when closed, so it must be created with new, and a pointer to it
    // is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A hidden widget gets its resize event only when it is about to be shown, so resizeEvent()
    // does not run before buildControls() has set m_zoom.
    resize(ui::px(kDesignWidth), ui::px(kDesignHeight));
    buildControls();
    updateControls();

    // Connected before setFuture(), so that a read that ends at once is not missed.
    connect(&m_outlineWatcher, &QFutureWatcherBase::finished, this, &DataReport1::outlineRead);
    m_outlineWatcher.setFuture(QtConcurrent::run(readOutline, databasePath));
}

// Does not wait for a running read: readOutline() has its own copy of the path and touches no
// member, so it may outlive the window.
DataReport1::~DataReport1() = default;

void DataReport1::buildControls()
{
    m_first = toolButton(QStringLiteral("firstPage"), QStringLiteral("|<"), tr("First page"), this);
    m_previous = toolButton(QStringLiteral("previousPage"), QStringLiteral("<"), tr("Previous page"), this);
    m_next = toolButton(QStringLiteral("nextPage"), QStringLiteral(">"), tr("Next page"), this);
    m_last = toolButton(QStringLiteral("lastPage"), QStringLiteral(">|"), tr("Last page"), this);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setAccessibleName(tr("Page"));
    // The value changes only when typing is done. With tracking on, typing 125 would draw pages 1
    // and 12 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    // Room for six-digit page numbers, so the bar does not shift as counts grow.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("000000"));
    m_pageBox->setMinimumWidth(digits + 2 * m_pageBox->sizeHint().width() / 3);
    m_pageCount->setMinimumWidth(fontMetrics().horizontalAdvance(tr("of %1").arg(999999)));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setAccessibleName(tr("Zoom"));
    // The first entry added becomes the current one, so the window opens fitted to the page's
    // width.
    m_zoom->addItem(tr("Page width"), kFitWidth);
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_print = toolButton(QStringLiteral("print"), tr("Print..."), tr("Print"), this);
    m_export = toolButton(QStringLiteral("exportPdf"), tr("Export PDF..."), tr("Export PDF"), this);

    auto *bar = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{m_first, m_previous, m_pageBox, m_pageCount,
                                                             m_next, m_last, m_zoom})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(m_print);
    bar->addWidget(m_export);

    // Created without a parent; setWidget() below gives it to the scroll area.
    m_view = new QLabel(tr("Reading the report..."));
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setWidget(m_view);
    // The label keeps its own size, so adjustSize() must follow each change of its text or
    // picture.
    m_area->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(m_print, &QToolButton::clicked, this, &DataReport1::printReport);
    connect(m_export, &QToolButton::clicked, this, &DataReport1::exportPdf);
    // The shortcuts click the buttons instead of calling the slots, so a disabled button also
    // disables its key.
    connect(new QShortcut(QKeySequence::MoveToNextPage, this), &QShortcut::activated, m_next, &QToolButton::click);
    connect(new QShortcut(QKeySequence::MoveToPreviousPage, this), &QShortcut::activated, m_previous,
            &QToolButton::click);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, m_print, &QToolButton::click);
}

// Runs in the window's thread once the worker is done. On failure m_document stays empty, so
// isReady() stays false and the controls stay disabled.
void DataReport1::outlineRead()
{
    const OutlineResult result = m_outlineWatcher.result();
    if (!result.error.isEmpty()) {
        m_view->setText(result.error);
        m_view->adjustSize();
        ui::Dialogs::instance().message(result.error);
        return;
    }
    m_document.emplace(m_data, std::make_shared<const ReportOutline>(result.outline), shortDateToday());
    // m_page starts at 0, and showPage() ignores the page already current; -1 makes it draw page
    // 0.
    m_page = -1;
    showPage(0);
    emit ready();
}

void DataReport1::updateControls()
{
    const bool ready = isReady();
    m_first->setEnabled(ready && m_page > 0);
    m_previous->setEnabled(ready && m_page > 0);
    m_next->setEnabled(ready && m_page + 1 < pageCount());
    m_last->setEnabled(ready && m_page + 1 < pageCount());
    m_pageBox->setEnabled(ready);
    m_print->setEnabled(ready);
    m_export->setEnabled(ready);
    // Without the blocker, setRange() and setValue() would emit valueChanged and call showPage()
    // from here.
    const QSignalBlocker blocker(m_pageBox);
    // The range is set before the value, which would otherwise be clamped to the old range. Until
    // the document exists the range is 0 to 0, so the box shows 0.
    m_pageBox->setRange(ready ? 1 : 0, pageCount());
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(tr("of %1").arg(pageCount()));
}

double DataReport1::zoom() const
{
    return m_zoom->currentData().toDouble();
}

// Ignores an index out of range or already shown, so the buttons and the page box can call it
// unchecked. m_page must be set before redraw(), which draws that page.
void DataReport1::showPage(int index)
{
    if (!isReady() || index < 0 || index >= pageCount() || index == m_page)
        return;
    m_page = index;
    redraw();
    m_area->verticalScrollBar()->setValue(0);
    updateControls();
}

void DataReport1::redraw()
{
    if (!isReady())
        return;
    double factor = zoom();
    if (factor == kFitWidth) {
        const double paperPixels = m_document->paperTwips().width() / ui::kTwipsPerPixel;
        const int room = m_area->viewport()->width() - 2 * m_area->frameWidth()
                         - m_area->verticalScrollBar()->sizeHint().width();
        // A paper 800 pixels wide with room for 600 gives 0.75. In a very narrow window the room
        // can be zero or negative, and the floor of 0.1 keeps the picture from vanishing.
        factor = qMax(0.1, room / paperPixels);
    }
    // Drawing reads the page's rows and may throw; the view then keeps the picture it had.
    ui::trap([&] {
        m_view->setPixmap(QPixmap::fromImage(renderPage(m_page, factor)));
        m_view->adjustSize();
    });
}

// Only the fitted zoom depends on the window's size; a fixed zoom leaves the picture alone and
// lets the area scroll.
void DataReport1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (zoom() == kFitWidth)
        redraw();
}

// Needs an existing document and a factor already worked out: kFitWidth itself would give an empty
// image.
QImage DataReport1::renderPage(int index, double zoomFactor) const
{
    const QSizeF paper = m_document->paperTwips() / ui::kTwipsPerPixel * zoomFactor;
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, m_document->page(index), m_document->paperTwips(), QRectF(QPointF(0, 0), paper));
    return image;
}

// Returns what work returns, or false when it throws. Work has to call the progress function
// regularly and stop when that returns false, as this is the only way Cancel reaches it.
bool DataReport1::stream(const QString &label, const std::function<bool(const Progress &)> &work)
{
    // The maximum of 1 only holds until the first report brings the real total.
    QProgressDialog progress(label, tr("Cancel"), 0, 1, this);
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once: on a big school the first page's rows take a moment.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    // Called between pages and while the rows are read on their worker thread:
    // the window goes on answering throughout.
    const Progress report = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // Lets a click on Cancel reach the dialog before wasCanceled() is asked.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    bool finished = false;
    ui::trap([&] { finished = work(report); });
    return finished;
}

bool DataReport1::exportToPdf(const QString &fileName)
{
    if (!isReady())
        return false;
    const ReportDocument document = *m_document;
    // Capturing by reference is fine because stream() runs the work before it returns. The
    // report:: prefix is needed, as the member exportPdf() hides the free function.
    return stream(tr("Exporting %1...").arg(fileName),
                  [&](const Progress &progress) { return report::exportPdf(document, fileName, progress); });
}

void DataReport1::exportPdf()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Export PDF"), QStringLiteral("DataReport1.pdf"),
                                                          tr("PDF files (*.pdf)"));
    // The name is empty when the file dialog was cancelled.
    if (!fileName.isEmpty())
        exportToPdf(fileName);
}

void DataReport1::printReport()
{
    if (!isReady())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("DataReport1"));
    printer.setPageSize(m_document->pageSize());
    // Puts the origin at the paper's corner instead of the corner of the printable area.
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer's paper may differ from the preview's: lay the report out again.
    const ReportDocument document = m_document->withPageSize(printer.pageLayout().pageSize());
    // Pages are 0-based and inclusive here but 1-based in the dialog. The new layout may have
    // fewer pages than the dialog offered, hence the bounds: with 10 pages, a range of 3 to 20
    // becomes 2 to 9.
    int first = 0;
    int last = document.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = qBound(0, printer.fromPage() - 1, last);
        last = qBound(first, printer.toPage() - 1, last);
    }
    // Cancelled and failed printing both end here, and the print job is dropped.
    if (!stream(tr("Printing..."),
                [&](const Progress &progress) { return paintPages(document, printer, first, last, progress); }))
        printer.abort();
}

void showDataReport1(const QString &databasePath, QWidget *parent)
{
    ui::trap([&] {
        // Opened before the window is created, so a failure leaves no window behind.
        auto data = std::make_shared<DataEnvironment1>(databasePath);
        auto *window = new DataReport1(databasePath, std::move(data), parent);
        window->show();
    });
}

} // namespace report
