#pragma once

#include "reportdocument.h"

#include <QObject>
#include <QThread>

namespace report {

class PreviewWorker;

// Where the preview window gets its pages: laid out a few at a time, with the
// number of pages once it is known, a page asked for coming back as a signal. The
// first page comes unasked, as soon as it is laid out.
class PageSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The pages laid out so far, and whether that is all of them.
    virtual int knownPages() const = 0;
    virtual bool isComplete() const = 0;
    // Asks for a page (-1: the last one); pageRead answers once it is laid out, and
    // a later request takes the place of one still waiting. Nothing answers for a
    // page past the last.
    virtual void requestPage(int index) = 0;

signals:
    // More pages are laid out, or the count went on (counted: the share done).
    void layoutChanged(int knownPages, bool complete, double counted);
    void pageRead(int index, const QList<report::PrintedBand> &bands);
    // The rows cannot be read: the engine's description. The page asked for is
    // dropped; asking again tries again.
    void failed(const QString &description);
};

// The pages read on a thread of their own (see PreviewPages), so the window never
// waits on the database: the first pages are laid out at once and the rest counted
// in the background. A page a little past the known ones is laid out from the
// front when asked for; one further on, and the last, wait for the count.
class PreviewSource : public PageSource {
    Q_OBJECT
public:
    explicit PreviewSource(const ReportDocument &document, QObject *parent = nullptr);
    // Stops the reader; a part of the count under way is finished first.
    ~PreviewSource() override;

    int knownPages() const override { return m_knownPages; }
    bool isComplete() const override { return m_complete; }
    void requestPage(int index) override;

private:
    friend class PreviewWorker;
    QThread m_thread;
    PreviewWorker *m_worker;
    int m_knownPages = 0;
    bool m_complete = false;
};

} // namespace report
