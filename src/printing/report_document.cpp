/*
 * Counts, paints and prints the pages of a list, and hands them to the prompter for preview or
 * printing. The total is needed before a page can be drawn in its final form, so it is found once
 * and kept in m_pageCount, which is negative until then. A long list can be counted on a second
 * thread; its result enters the document only when pageCount joins that thread.
 */
#include "printing/report_document.h"

#include "platform/prompter.h"
#include "printing/page_canvas.h"

namespace zev::printing {

QPageLayout ReportDocument::pageLayout() const {
    const Layout& layout = m_pages.layout();
    return QPageLayout(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Asking also prepares: the counter is created here on first need, and startCounting relies on
// that. Without a counter, pageCount counts on the calling thread.
bool ReportDocument::countsAside() {
    if (m_pageCount >= 0) return false;
    if (!m_counter && !m_counting.joinable() && m_pages.rows() >= kCountAsideFrom) m_counter = m_pages.counter();
    return m_counter != nullptr;
}

// The callback runs on the counting thread before that thread ends, so it must not call pageCount
// or stopCounting itself: either would make the thread join itself.
void ReportDocument::startCounting(std::function<void()> ended) {
    if (m_counting.joinable() || !countsAside()) return;
    m_stop = false;
    m_countEnded = false;
    ++m_passes;
    m_counting = std::thread([this, ended = std::move(ended)] {
        if (m_beforeCounting) m_beforeCounting();
        m_counted = m_counter->run(m_stop);
        m_countEnded = true;
        if (ended) ended();
    });
}

// The thread is joined before the counter it uses is released. The result is dropped and
// m_pageCount stays negative, so a later call counts afresh.
void ReportDocument::stopCounting() {
    if (!m_counting.joinable()) return;
    m_stop = true;
    m_counting.join();
    m_counter.reset();
}

// Needs a joinable thread, and blocks until it ends. m_counted is read only after the join, as the
// thread writes it without a lock.
bool ReportDocument::takeCount() {
    m_counting.join();
    m_pages.counted(*m_counter, m_counted);
    m_counter.reset();
    if (!m_counted.ok) {
        m_error = m_counted.error;
        return false;
    }
    m_pageCount = m_counted.pages;
    return true;
}

int ReportDocument::pageCount() {
    if (m_pageCount >= 0) return m_pageCount;
    if (m_counting.joinable()) return takeCount() ? m_pageCount : -1;
    ++m_passes;
    const RenderResult counted = m_pages.count();
    if (!counted.ok) {
        m_error = counted.error;
        return -1;
    }
    m_pageCount = counted.pages;
    return m_pageCount;
}

bool ReportDocument::paintPage(int index, QPainter& painter, double dotsPerMm) {
    if (m_counting.joinable() && !m_countEnded && index == 0) {
        // Page 1 while the count runs: drawn again with the count once it is known.
        SinglePageCanvas canvas(painter, dotsPerMm, 0);
        ++m_passes;
        const RenderResult r = m_pages.renderBeforeCount(canvas);
        if (!r.ok) {
            m_error = r.error;
            return false;
        }
        if (!canvas.drawn()) {
            m_error = QStringLiteral("La pagina 1 della stampa non si è potuta disegnare.");
            return false;
        }
        return true;
    }
    // Waits for a running count. With 4 pages the last index is 3; index 4 is refused as page 5.
    const int pages = pageCount();
    if (pages < 0) return false;
    if (index < 0 || index >= pages) {
        m_error = QStringLiteral("La pagina %1 non fa parte della stampa (%2 pagine).").arg(index + 1).arg(pages);
        return false;
    }
    SinglePageCanvas canvas(painter, dotsPerMm, index);
    ++m_passes;
    const RenderResult r = m_pages.render(canvas, pages);
    if (!r.ok) {
        m_error = r.error;
        return false;
    }
    if (!canvas.drawn()) {
        m_error = QStringLiteral("La pagina %1 della stampa non si è potuta disegnare.").arg(index + 1);
        return false;
    }
    return true;
}

// Indexes start at 0 and both ends are included; a negative one means the list's own end. Of 10
// pages, 7 to 20 prints 7 to 9, while 12 to 20 is an error.
bool ReportDocument::print(QPagedPaintDevice& device, int first, int last) {
    const int pages = pageCount();
    if (pages < 0) return false;
    if (first < 0) first = 0;
    if (last < 0 || last >= pages) last = pages - 1;
    if (first > last) {
        m_error = QStringLiteral("Nessuna pagina da stampare tra quelle scelte.");
        return false;
    }
    PagedDeviceCanvas deviceCanvas(device);
    PageRangeCanvas range(deviceCanvas, first, last);
    ++m_passes;
    m_lastPrint = m_pages.render(range, pages);
    if (!m_lastPrint.ok) {
        m_error = m_lastPrint.error;
        return false;
    }
    return true;
}

void PromptedDisplay::preview(ReportPages& pages) {
    ReportDocument document(pages);
    m_prompter.previewDocument(document);
}

// error is filled only on a failure, so a cancelled print returns false and leaves it untouched.
bool PromptedDisplay::print(ReportPages& pages, QString* error) {
    ReportDocument document(pages);
    switch (m_prompter.printDocument(document)) {
    case PrintOutcome::Printed:
        return true;
    case PrintOutcome::Cancelled:
        return false;
    case PrintOutcome::Failed:
        if (error) *error = document.error();
        return false;
    }
    return false;
}

} // namespace zev::printing
