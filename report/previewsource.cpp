#include "previewsource.h"

#include "previewpages.h"
#include "storeerror.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace report {

namespace {

// How far past the known pages a page is laid out by reading from the front,
// rather than waiting for the count.
constexpr int kReadAheadPages = 20;

} // namespace

// Lives on the source's thread and owns the pages there, with their connection.
class PreviewWorker : public QObject {
public:
    PreviewWorker(const ReportDocument &document, PreviewSource *source) : m_document(document), m_source(source) {}

    void start()
    {
        if (run([&] {
                m_pages.emplace(m_document);
                m_pages->readThrough(1);
                m_waiting = 0;
                answerWaiting();
            }))
            countLater();
    }

    void requestPage(int index)
    {
        const bool read = run([&] {
            if (index >= m_pages->knownPages() && index < m_pages->knownPages() + kReadAheadPages)
                m_pages->readThrough(index);
            m_waiting = index;
            answerWaiting();
        });
        // A count that a failure stopped starts again when a page waits for it.
        if (read && m_waiting && !m_counting)
            countLater();
    }

    void stop()
    {
        m_stopped = true;
        m_pages.reset();
        thread()->quit();
    }

    std::atomic<bool> m_stopped{false};

private:
    void countLater()
    {
        m_counting = m_pages && !m_stopped && !m_pages->isComplete();
        if (m_counting)
            QMetaObject::invokeMethod(this, [this] { countPart(); }, Qt::QueuedConnection);
    }

    void countPart()
    {
        const bool counted = run([&] {
            m_pages->countPart();
            answerWaiting();
        });
        if (counted)
            countLater();
        else
            m_counting = false;
    }

    // Reads the page asked for once it is laid out (the last page once all are).
    void answerWaiting()
    {
        if (!m_waiting)
            return;
        const int known = m_pages->knownPages();
        const int index = *m_waiting < 0 && m_pages->isComplete() ? known - 1 : *m_waiting;
        if (index >= 0 && index < known)
            m_answer.emplace(index, m_pages->page(index));
        if (m_answer || m_pages->isComplete())
            m_waiting.reset();
    }

    // Runs a step on the pages, then tells the window what changed and hands over
    // the page it read. A failure is passed on and drops the page asked for; when
    // the pages could not even be opened, nothing more is read.
    template <typename Step>
    bool run(const Step &step)
    {
        if (m_stopped || (m_started && !m_pages))
            return false;
        m_started = true;
        std::optional<QString> failure;
        try {
            step();
        } catch (const store::StoreError &error) {
            failure = error.description();
            m_waiting.reset();
            m_answer.reset();
        }
        const int known = m_pages ? m_pages->knownPages() : 0;
        const bool complete = m_pages && m_pages->isComplete();
        const double counted = m_pages ? m_pages->counted() : 0;
        QMetaObject::invokeMethod(
            m_source,
            [source = m_source, known, complete, counted, failure, answer = std::exchange(m_answer, std::nullopt)] {
                source->m_knownPages = known;
                source->m_complete = complete;
                emit source->layoutChanged(known, complete, counted);
                if (answer)
                    emit source->pageRead(answer->first, answer->second);
                if (failure)
                    emit source->failed(*failure);
            },
            Qt::QueuedConnection);
        return !failure;
    }

    const ReportDocument m_document;
    PreviewSource *const m_source;
    std::optional<PreviewPages> m_pages;
    bool m_started = false;
    bool m_counting = false; // a part of the count is on its way
    std::optional<int> m_waiting; // the page asked for, until it is read; -1: the last
    std::optional<std::pair<int, QList<PrintedBand>>> m_answer;
};

PreviewSource::PreviewSource(const ReportDocument &document, QObject *parent)
    : PageSource(parent), m_worker(new PreviewWorker(document, this))
{
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->start(); }, Qt::QueuedConnection);
}

PreviewSource::~PreviewSource()
{
    m_worker->m_stopped = true;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
    m_thread.wait();
    delete m_worker;
}

void PreviewSource::requestPage(int index)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, index] { worker->requestPage(index); },
                              Qt::QueuedConnection);
}

} // namespace report
