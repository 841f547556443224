/*
 * Shows a report preview whose pages arrive by signal from a PageSource. showPage() and
 * showLastPage() note the wanted page in m_wanted and ask the source; pageRead() later stores the
 * bands, makes that page current and redraws. m_bands keeps the shown page, so zooming and
 * resizing need no new request. The page count may still be growing, so the controls, printing and
 * export all check isPageCountFinal(). Printing and export run from the document inside stream(),
 * not from m_bands.
 */
#include "datareport1.h"

#include "dialogs.h"
#include "errortrap.h"
#include "filedialogs.h"
#include "twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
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
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

namespace report {

namespace {

constexpr int kDesignWidth = 9504;
constexpr int kDesignHeight = 6864;
// Marks the zoom entry that has no factor of its own; redraw() must replace it with a real one
// before drawing.
constexpr double kFitWidth = 0.0;

// The tip is also the accessible name, since the arrow texts mean nothing when read aloud.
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

// The new source has no parent yet; the constructor it is passed to adopts it.
DataReport1::DataReport1(const ReportDocument &document, QWidget *parent)
    : DataReport1(document, new PreviewSource(document), parent)
{
}

// Takes ownership of source, which must not be null and should deliver the pages of the same
// document, as the paper size is taken from document.
DataReport1::DataReport1(const ReportDocument &document, PageSource *source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_document(document), m_source(source)
{
    m_source->setParent(this);
    setObjectName(QStringLiteral("DataReport1"));
    setWindowTitle(QCoreApplication::translate("designed", "DataReport1"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The resize event of a hidden widget waits until it is shown, by which time buildControls()
    // has created the zoom list that resizeEvent() reads.
    resize(gui::px(kDesignWidth), gui::px(kDesignHeight));
    buildControls();
    updateControls();
    connect(m_source, &PageSource::layoutChanged, this,
            [this](int, bool, double counted) { pagesLaidOut(counted); });
    connect(m_source, &PageSource::pageRead, this, &DataReport1::pageRead);
    connect(m_source, &PageSource::failed, this, &DataReport1::readFailed);
}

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
    // Without this, typing 125 would request pages 1, 12 and 125 from the source in turn.
    m_pageBox->setKeyboardTracking(false);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    // Room for six-digit page numbers, so the bar does not shift as counts grow.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("000000"));
    m_pageBox->setMinimumWidth(digits + 2 * m_pageBox->sizeHint().width() / 3);
    // Measured with the plus sign, the longer of the two texts updateControls() sets.
    m_pageCount->setMinimumWidth(fontMetrics().horizontalAdvance(tr("of %1+").arg(999999)));
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setAccessibleName(tr("Zoom"));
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

    // Has no parent until setWidget() below hands it to the scroll area.
    m_view = new QLabel(tr("Reading the report..."));
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setAccessibleName(tr("Report page"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setWidget(m_view);
    // The area does not resize the label, so adjustSize() is called whenever its content changes.
    m_area->setWidgetResizable(false);

    // Stays hidden until an export succeeds; exportPdf() then shows the file's path in it, which
    // can be selected and copied.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("previewNote"));
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_note->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_note);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    // Not simply showPage(pageCount() - 1): while pages are being counted, that would be the last
    // one known so far, not the last of the report.
    connect(m_last, &QToolButton::clicked, this, &DataReport1::showLastPage);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int number) { showPage(number - 1); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(m_print, &QToolButton::clicked, this, &DataReport1::printReport);
    connect(m_export, &QToolButton::clicked, this, &DataReport1::exportPdf);
    // Keys act through the buttons, so they do nothing while the button is disabled.
    connect(new QShortcut(QKeySequence::MoveToNextPage, this), &QShortcut::activated, m_next, &QToolButton::click);
    connect(new QShortcut(QKeySequence::MoveToPreviousPage, this), &QShortcut::activated, m_previous,
            &QToolButton::click);
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, m_print, &QToolButton::click);
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
}

// counted is a fraction of the whole: 0.42 sets the counting dialog to 42. The controls are
// updated on each call, as a newly known page can change the count and the page box's range.
void DataReport1::pagesLaidOut(double counted)
{
    if (m_counting)
        m_counting->setValue(qRound(counted * 100));
    updateControls();
}

void DataReport1::pageRead(int index, const QList<PrintedBand> &bands)
{
    // Drops a page that is no longer wanted: if 5 and then 6 were requested, a late 5 is ignored.
    // A negative m_wanted stands for the last page, whose index is not known when it is requested,
    // so whatever page arrives is taken.
    if (index != m_wanted && m_wanted >= 0)
        return;
    // m_page is negative until a page has been shown, so ready() is emitted once, after the first.
    const bool first = m_page < 0;
    m_page = index;
    // Replaces the -1 of a last-page request with the real index, so later arrivals are checked
    // against it.
    m_wanted = index;
    m_bands = bands;
    // Closing a progress dialog emits canceled(), whose handler copies m_page to m_wanted. m_page
    // must already be the new page by now.
    if (m_counting)
        m_counting->close();
    redraw();
    m_area->verticalScrollBar()->setValue(0);
    updateControls();
    emit pageShown(index);
    if (first)
        emit ready();
}

void DataReport1::readFailed(const QString &description)
{
    // Gives up the failed request: the wanted page is again the one shown, or page 0 when none has
    // been.
    m_wanted = qMax(m_page, 0);
    if (m_counting)
        m_counting->close();
    // The error text takes the page's place only when there is no page to keep.
    if (m_page < 0) {
        m_view->setText(description);
        m_view->adjustSize();
    }
    ui::Dialogs::instance().messageOver(this, description);
}

void DataReport1::updateControls()
{
    const bool ready = isReady();
    const int known = pageCount();
    // While counting goes on there may be a page after the last known one. With 3 pages known and
    // the third shown, Next stays enabled until the count is final at 3.
    const bool more = !isPageCountFinal() || m_page + 1 < known;
    m_first->setEnabled(ready && m_page > 0);
    m_previous->setEnabled(ready && m_page > 0);
    m_next->setEnabled(ready && more);
    m_last->setEnabled(ready && more);
    m_pageBox->setEnabled(ready);
    m_print->setEnabled(ready);
    m_export->setEnabled(ready);
    // Keeps the new range and value from coming back through valueChanged as a page request.
    const QSignalBlocker blocker(m_pageBox);
    // The shown page may lie beyond the known count; the maximum includes it so that setValue() is
    // not clamped.
    m_pageBox->setRange(ready ? 1 : 0, qMax(known, m_page + 1));
    m_pageBox->setValue(m_page + 1);
    m_pageCount->setText(isPageCountFinal() ? tr("of %1").arg(known) : tr("of %1+").arg(known));
    m_pageCount->setToolTip(isPageCountFinal() ? QString() : tr("The pages are still being counted."));
}

double DataReport1::zoom() const
{
    return m_zoom->currentData().toDouble();
}

// Only asks for the page; m_page and the picture change when pageRead() gets it. An index past the
// known pages is let through until the count is final.
void DataReport1::showPage(int index)
{
    if (index < 0 || index == m_page || (isPageCountFinal() && index >= pageCount()))
        return;
    m_wanted = index;
    m_source->requestPage(index);
}

void DataReport1::showLastPage()
{
    if (isPageCountFinal()) {
        showPage(pageCount() - 1);
        return;
    }
    // -1 means the last page, both to the source and in pageRead().
    m_wanted = -1;
    m_source->requestPage(-1);
    m_counting = new QProgressDialog(tr("Counting the report's pages..."), tr("Cancel"), 0, 100, this);
    m_counting->setObjectName(QStringLiteral("countingPages"));
    m_counting->setAttribute(Qt::WA_DeleteOnClose);
    m_counting->setWindowModality(Qt::WindowModal);
    // Otherwise the dialog would close itself on reaching 100, perhaps before the last page has
    // arrived. pageRead() or readFailed() closes it.
    m_counting->setAutoClose(false);
    m_counting->setAutoReset(false);
    // Cancel leaves the window on its page; the count goes on for the total.
    connect(m_counting, &QProgressDialog::canceled, this, [this] {
        m_wanted = m_page;
        m_counting->close();
    });
    m_counting->show();
}

void DataReport1::redraw()
{
    if (!isReady())
        return;
    double factor = zoom();
    if (factor == kFitWidth) {
        // The room beside a vertical scroll bar whether or not one shows, so the
        // zoom does not change as pages come and go.
        const double paperPixels = m_document.paperTwips().width() / gui::kTwipsPerPixel;
        const int room = m_area->width() - 2 * m_area->frameWidth()
                         - m_area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area);
        // A paper 800 pixels wide with room for 1000 gives 1.25. The floor keeps the factor
        // positive when the window is too narrow to leave any room.
        factor = qMax(0.1, room / paperPixels);
    }
    // Draws from m_bands without asking the source, so it is cheap enough to repeat on each
    // resize.
    m_view->setPixmap(QPixmap::fromImage(renderPage(factor)));
    m_view->adjustSize();
    // A picture says nothing to a screen reader: name it by its page.
    m_view->setAccessibleName(tr("Page %1").arg(m_page + 1));
}

void DataReport1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a fixed zoom the picture does not depend on the window's size.
    if (zoom() == kFitWidth)
        redraw();
}

QImage DataReport1::renderPage(double zoomFactor) const
{
    const QSizeF paper = m_document.paperTwips() / gui::kTwipsPerPixel * zoomFactor;
    // The image takes the size rounded to whole pixels, while the page is painted into the exact
    // one: 599.76 wide gives an image of 600.
    QImage image(paper.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, m_bands, m_document.paperTwips(), QRectF(QPointF(0, 0), paper));
    return image;
}

bool DataReport1::stream(const QString &label, const std::function<bool(const Progress &)> &work)
{
    // Declared outside the trap so that it outlives a failure; when work throws, it is still
    // false.
    bool finished = false;
    // The progress dialog lives inside the trapped handler, so a failure closes it
    // before its message shows over the window.
    ui::trap(
        [&] {
            // A range of 0 to 0 shows a busy bar, which suits a total that is not known yet.
            QProgressDialog progress(label, tr("Cancel"), 0, 0, this);
            progress.setWindowModality(Qt::WindowModal);
            // Shown at once: on a big school the first page's rows take a moment.
            progress.setMinimumDuration(0);
            progress.setValue(0);
            // Called between pages and while the rows are read on their worker
            // thread: the window goes on answering throughout.
            const Progress report = [&](int done, int total) {
                progress.setMaximum(total);
                // A total of 0 means the page count is unknown. The bar then stays busy and the
                // label counts instead: done = 4 shows "(page 5)". The text is built from the
                // original label each time, so the suffixes do not pile up.
                progress.setValue(total > 0 ? done : 0);
                if (total == 0)
                    progress.setLabelText(tr("%1 (page %2)").arg(label).arg(done + 1));
                // Gives a click on Cancel the chance to arrive before the next line asks for it.
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            };
            finished = work(report);
        },
        this);
    return finished;
}

bool DataReport1::exportToPdf(const QString &fileName)
{
    if (!isReady())
        return false;
    // A final count goes along with the document. Before that the export starts without one, so it
    // need not wait for the counting to end.
    const ReportDocument document = isPageCountFinal() ? m_document.withPageCount(pageCount()) : m_document;
    return stream(tr("Exporting %1...").arg(fileName),
                  [&](const Progress &progress) { return report::exportPdf(document, fileName, progress); });
}

void DataReport1::exportPdf()
{
    const QString database = m_document.databasePath();
    const QString fileName =
        ui::chooseFile(ui::FileKind::Pdf, ui::besideDatabase(database),
                       ui::datedFileName(database, QStringLiteral("class-lists"), QStringLiteral("pdf")));
    // Cancelling the file dialog and a cancelled or failed export both leave without the note,
    // which therefore speaks only of finished files.
    if (fileName.isEmpty() || !exportToPdf(fileName))
        return;
    m_note->setText(tr("The report was written to %1.").arg(QDir::toNativeSeparators(fileName)));
    m_note->show();
}

void DataReport1::printReport()
{
    if (!isReady())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("DataReport1"));
    printer.setPageSize(m_document.pageSize());
    printer.setFullPage(true);
    QPrintDialog dialog(&printer, this);
    // Until the count is final no upper limit is known, so the dialog accepts any page number.
    dialog.setMinMax(1, isPageCountFinal() ? pageCount() : INT_MAX);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The printer's paper may differ from the preview's: the pages are laid out
    // again as they are printed.
    const ReportDocument document = m_document.withPageSize(printer.pageLayout().pageSize());
    int first = 0;
    // -1 means up to the end, as in PageFeed, because the new layout has not been counted. For a
    // chosen range, 3 to 5 becomes 2 to 4, and last is never below first.
    int last = -1;
    if (printer.printRange() == QPrinter::PageRange) {
        first = qMax(0, printer.fromPage() - 1);
        last = qMax(first, printer.toPage() - 1);
    }
    // A cancelled or failed run is aborted instead of being left to print as if complete.
    if (!stream(tr("Printing..."),
                [&](const Progress &progress) { return paintPages(document, printer, first, last, progress); }))
        printer.abort();
}

void showDataReport1(const QString &databasePath, QWidget *parent)
{
    // If openReport() throws, no window has been constructed. Otherwise the window needs no owner
    // here, as it deletes itself on closing.
    ui::trap([&] { (new DataReport1(openReport(databasePath), parent))->show(); });
}

} // namespace report
