#pragma once
// A document of pages drawn on demand: the preview draws the pages a person looks at, the printer gets them all.
#include <QPageLayout>
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace zev {

class PagedDocument {
public:
    virtual ~PagedDocument() = default;
    // The name shown in the preview's title and given to the print job.
    virtual QString title() const = 0;
    // The paper of every page.
    virtual QPageLayout pageLayout() const = 0;
    // The number of pages, from a pass that draws nothing; -1 with error() set when it cannot be known.
    virtual int pageCount() = 0;
    // Draws page `index` (0-based) with `painter`, whose origin is the paper's top left corner and whose device has
    // `dotsPerMm` dots in a millimetre (its logical resolution must say the same, for the type sizes).
    virtual bool paintPage(int index, QPainter& painter, double dotsPerMm) = 0;
    // The pages first..last (0-based; last -1: to the end) onto a printer or a PDF writer.
    virtual bool print(QPagedPaintDevice& device, int first = 0, int last = -1) = 0;
    // What went wrong in the last call that failed, for the person.
    virtual QString error() const = 0;
    // The printer chosen for the next print(), before it is called; a PDF file is no printer (empty name).
    virtual void printerChosen(const QString& printer) { (void)printer; }

    // Whether startCounting() counts the pages on another thread, so that page 1 can be drawn before the count is
    // known (a long list); false: pageCount() counts them on the caller's thread.
    virtual bool countsAside() { return false; }
    // Starts that count; `ended` is called on the counting thread when it is over. Until then only page 0 can be
    // drawn, its page count shown as pending; pageCount() waits for the count and draws nothing.
    virtual void startCounting(std::function<void()> ended) { (void)ended; }
    // Stops a count still running and waits for its thread (the window that asked for it is closing).
    virtual void stopCounting() {}
};

} // namespace zev
