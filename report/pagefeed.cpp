/*
 * Passes a report's pages from a pool thread that reads them to the thread that paints them. The
 * two meet only in Shared, where one mutex guards the fields and one condition variable announces
 * changes. The reader fills the queue up to kReadAhead pages and then waits, while next() takes
 * pages from its front. Both sides hold Shared by shared_ptr, so the feed may be destroyed while
 * the reader is still running.
 */
#include "pagefeed.h"

#include "pagestream.h"

#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace report {

namespace {

constexpr std::size_t kReadAhead = 8;
constexpr std::chrono::milliseconds kWaitStep(30);

} // namespace

struct PageFeed::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QList<PrintedBand>> pages;
    std::exception_ptr failure;
    bool finished = false; // the reader has read its last page or failed
    bool stopped = false;  // the painter wants no more pages
};

namespace {

void readPages(const std::shared_ptr<PageFeed::Shared> &shared, const ReportDocument &document, int first, int last);

} // namespace

PageFeed::PageFeed(const ReportDocument &document, int first, int last) : m_shared(std::make_shared<Shared>())
{
    // The task copies the document and the pointer, so it uses nothing owned by the feed or its
    // caller.
    QThreadPool::globalInstance()->start(
        [shared = m_shared, document, first, last] { readPages(shared, document, first, last); });
}

PageFeed::~PageFeed()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->stopped = true;
    // Wakes a reader that is waiting for room in the queue, so it can see the stop.
    m_shared->changed.notify_all();
}

std::optional<QList<PrintedBand>> PageFeed::next(const std::function<bool()> &waiting)
{
    std::unique_lock lock(m_shared->mutex);
    const auto ready = [this] { return !m_shared->pages.empty() || m_shared->finished; };
    while (!m_shared->changed.wait_for(lock, kWaitStep, ready)) {
        if (!waiting)
            continue;
        // The lock is released during the callback, so the reader can deliver a page meanwhile.
        lock.unlock();
        const bool goOn = waiting();
        lock.lock();
        if (!goOn) {
            m_shared->stopped = true;
            m_shared->changed.notify_all();
            return std::nullopt;
        }
    }
    // Queued pages go out before a failure is reported, so the pages read ahead of it are not
    // lost.
    if (!m_shared->pages.empty()) {
        QList<PrintedBand> page = std::move(m_shared->pages.front());
        m_shared->pages.pop_front();
        m_shared->changed.notify_all();
        return page;
    }
    if (m_shared->failure)
        std::rethrow_exception(m_shared->failure);
    return std::nullopt;
}

namespace {

void readPages(const std::shared_ptr<PageFeed::Shared> &shared, const ReportDocument &document, int first, int last)
{
    try {
        PageStream pages(document);
        // With first 2 and last 4, pages 0 and 1 are read and dropped, and 2 to 4 are queued.
        for (int index = 0; last < 0 || index <= last; ++index) {
            std::optional<QList<PrintedBand>> page = pages.next();
            if (!page)
                break;
            // Pages before the first wanted are laid out, not handed over.
            const bool wanted = index >= first;
            std::unique_lock lock(shared->mutex);
            if (wanted)
                shared->changed.wait(lock, [&] { return shared->stopped || shared->pages.size() < kReadAhead; });
            if (shared->stopped)
                break;
            if (wanted) {
                shared->pages.push_back(std::move(*page));
                shared->changed.notify_all();
            }
        }
    } catch (...) {
        // The exception must not leave the pool's thread; next() rethrows it in the painter's.
        const std::lock_guard lock(shared->mutex);
        shared->failure = std::current_exception();
    }
    // Set after failure, so a painter woken by finished also finds the exception.
    const std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->changed.notify_all();
}

} // namespace

} // namespace report
