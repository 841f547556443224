#pragma once

#include "reportdocument.h"

#include <functional>
#include <memory>
#include <optional>

namespace report {

// The pages of a report read front to back on a worker thread (a PageStream, with
// a connection of its own) and handed over in order. The thread that paints them never waits
// on the database: while a page is not ready it is told so at short intervals and
// may go on with its own events. A few pages are read ahead at most, so memory
// stays flat however long the report is.
class PageFeed {
public:
    // Starts reading pages first..last (0-based, inclusive; a negative last reads to
    // the end) of the document.
    PageFeed(const ReportDocument &document, int first, int last);
    // Stops the reader without waiting for it: a statement still running finishes
    // on its own thread, which then closes its connection.
    ~PageFeed();
    PageFeed(const PageFeed &) = delete;
    PageFeed &operator=(const PageFeed &) = delete;

    // The next page's bands, or nothing after the last one. While the page is not
    // ready, `waiting` is called about every 30 ms; when it returns false, reading
    // stops and nothing is returned. Throws store::StoreError when the rows cannot
    // be read.
    std::optional<QList<PrintedBand>> next(const std::function<bool()> &waiting);

    // What the painter and the reader share (defined with the reader).
    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace report
