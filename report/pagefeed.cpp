#include "pagefeed.h"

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

// What the reader needs to lay the pages out again on its own connection; the
// painter's data source stays with the painter's thread.
struct Layout {
    QString databasePath;
    std::shared_ptr<const ReportOutline> outline;
    QString today;
    QPageSize pageSize;
};

void readPages(const std::shared_ptr<PageFeed::Shared> &shared, const Layout &layout, int first, int last);

} // namespace

PageFeed::PageFeed(const ReportDocument &document, int first, int last) : m_shared(std::make_shared<Shared>())
{
    const Layout layout{document.databasePath(), document.outline(), document.today(), document.pageSize()};
    QThreadPool::globalInstance()->start(
        [shared = m_shared, layout, first, last] { readPages(shared, layout, first, last); });
}

PageFeed::~PageFeed()
{
    const std::lock_guard lock(m_shared->mutex);
    m_shared->stopped = true;
    m_shared->changed.notify_all();
}

std::optional<QList<PrintedBand>> PageFeed::next(const std::function<bool()> &waiting)
{
    std::unique_lock lock(m_shared->mutex);
    const auto ready = [this] { return !m_shared->pages.empty() || m_shared->finished; };
    while (!m_shared->changed.wait_for(lock, kWaitStep, ready)) {
        if (!waiting)
            continue;
        lock.unlock();
        const bool goOn = waiting();
        lock.lock();
        if (!goOn) {
            m_shared->stopped = true;
            m_shared->changed.notify_all();
            return std::nullopt;
        }
    }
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

void readPages(const std::shared_ptr<PageFeed::Shared> &shared, const Layout &layout, int first, int last)
{
    try {
        const ReportDocument document(std::make_shared<DataEnvironment1>(layout.databasePath), layout.outline,
                                      layout.today, layout.pageSize);
        const std::unique_ptr<SelectionStream> stream = first == 0 ? document.openStream() : nullptr;
        for (int index = first; index <= last; ++index) {
            QList<PrintedBand> page = document.page(index, stream.get());
            std::unique_lock lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->stopped || shared->pages.size() < kReadAhead; });
            if (shared->stopped)
                break;
            shared->pages.push_back(std::move(page));
            shared->changed.notify_all();
        }
    } catch (...) {
        const std::lock_guard lock(shared->mutex);
        shared->failure = std::current_exception();
    }
    const std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->changed.notify_all();
}

} // namespace

} // namespace report
