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
        run([&] {
            m_pages.emplace(m_document);
            m_pages->readThrough(1);
        });
        countLater();
    }

    void requestPage(int index)
    {
        run([&] {
            if (index >= m_pages->knownPages() && index < m_pages->knownPages() + kReadAheadPages)
                m_pages->readThrough(index);
            m_waiting = index;
            answerWaiting();
        });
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
        if (m_pages && !m_stopped && !m_pages->isComplete())
            QMetaObject::invokeMethod(this, [this] { countPart(); }, Qt::QueuedConnection);
    }

    void countPart()
    {
        run([&] {
            m_pages->countPart();
            answerWaiting();
        });
        countLater();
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
    // the page it read; a failure ends the reading and is passed on.
    template <typename Step>
    void run(const Step &step)
    {
        if (m_stopped || (m_started && !m_pages))
            return;
        m_started = true;
        std::optional<QString> failure;
        try {
            step();
        } catch (const store::StoreError &error) {
            failure = error.description();
            m_pages.reset();
        }
        const int known = m_pages ? m_pages->knownPages() : 0;
        const bool complete = m_pages && m_pages->isComplete();
        const double counted = m_pages ? m_pages->counted() : 0;
        QMetaObject::invokeMethod(
            m_source,
            [source = m_source, known, complete, counted, failure, answer = std::exchange(m_answer, std::nullopt)] {
                if (failure) {
                    emit source->failed(*failure);
                    return;
                }
                source->m_knownPages = known;
                source->m_complete = complete;
                emit source->layoutChanged(known, complete, counted);
                if (answer)
                    emit source->pageRead(answer->first, answer->second);
            },
            Qt::QueuedConnection);
    }

    const ReportDocument m_document;
    PreviewSource *const m_source;
    std::optional<PreviewPages> m_pages;
    bool m_started = false;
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
