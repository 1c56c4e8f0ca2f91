#pragma once
// A run's pages as a document for the preview and the printer, and the display that shows them through the
// Prompter. Nothing is drawn up front: the page count comes from a pass that places the bands without drawing
// them (reading the rows only when the layout has groups, whose keys decide where bands fall), and each page is
// drawn when it is asked for, by a run that places the pages before it without drawing and stops after it.
#include "platform/paged_document.h"
#include "printing/report_runner.h"

#include <atomic>
#include <thread>

namespace zev {
class Prompter;
}

namespace zev::printing {

class ReportDocument final : public PagedDocument {
public:
    // The pages must outlive the document; their rows are read again for every page drawn.
    explicit ReportDocument(ReportPages& pages) : m_pages(pages) {}
    ~ReportDocument() override { stopCounting(); }

    QString title() const override { return m_pages.title(); }
    QPageLayout pageLayout() const override;
    int pageCount() override;
    bool paintPage(int index, QPainter& painter, double dotsPerMm) override;
    bool print(QPagedPaintDevice& device, int first = 0, int last = -1) override;
    QString error() const override { return m_error; }
    void printerChosen(const QString& printer) override { m_pages.printerChosen(printer); }
    bool countsAside() override;
    void startCounting(std::function<void()> ended) override;
    void stopCounting() override;

    // Lists of fewer rows count on the caller's thread: the count costs less than drawing page 1 twice.
    static constexpr qint64 kCountAsideFrom = 2000;
    // Called on the counting thread before the count starts (a test holds the count there).
    void setBeforeCounting(std::function<void()> hold) { m_beforeCounting = std::move(hold); }

    // What the last print() did: pages, rows, barcodes that could not be drawn.
    const RenderResult& lastPrint() const { return m_lastPrint; }
    // The runs over the rows made so far (the counting pass included), for those who watch what a preview costs.
    int passes() const { return m_passes; }

private:
    // The count running aside, taken over by pageCount() once it has ended.
    bool takeCount();

    ReportPages& m_pages;
    std::function<void()> m_beforeCounting;
    std::unique_ptr<ReportPages::Counter> m_counter;
    std::thread m_counting;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_countEnded{false};
    RenderResult m_counted;
    int m_pageCount = -1;
    int m_passes = 0;
    RenderResult m_lastPrint;
    QString m_error;
};

// The preview window and the printer of the report runner, shown through the Prompter (which tests answer).
class PromptedDisplay final : public ReportDisplay {
public:
    explicit PromptedDisplay(Prompter& prompter) : m_prompter(prompter) {}
    void preview(ReportPages& pages) override;
    bool print(ReportPages& pages, QString* error) override;

private:
    Prompter& m_prompter;
};

} // namespace zev::printing
