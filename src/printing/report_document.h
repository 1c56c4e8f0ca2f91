#pragma once
// A report as a document of pages for the preview and the printer. Nothing is drawn up front: the page count
// comes from a pass that places the bands without drawing them (reading the rows only when the layout has groups),
// and each page is drawn when it is asked for, by a run that counts the pages before it and stops after it.
#include "platform/paged_document.h"
#include "printing/layout.h"
#include "printing/report_renderer.h"
#include "printing/row_source.h"

namespace zev::printing {

class ReportDocument final : public PagedDocument {
public:
    // The layout and the rows must outlive the document; the rows are read again for every page drawn.
    ReportDocument(QString title, const Layout& layout, RowSource& rows, ReportVariables variables,
                   RenderOptions options = {});

    QString title() const override { return m_title; }
    QPageLayout pageLayout() const override;
    int pageCount() override;
    bool paintPage(int index, QPainter& painter, double dotsPerMm) override;
    bool print(QPagedPaintDevice& device, int first = 0, int last = -1) override;
    QString error() const override { return m_error; }

    // What the last print() did: pages, rows, barcodes that could not be drawn.
    const RenderResult& lastPrint() const { return m_lastPrint; }
    // The runs over the rows made so far (the counting pass included), for those who watch the cost of a preview.
    int passes() const { return m_passes; }

private:
    QString m_title;
    const Layout& m_layout;
    RowSource& m_rows;
    ReportVariables m_variables;
    RenderOptions m_options;
    int m_pageCount = -1;
    int m_passes = 0;
    RenderResult m_lastPrint;
    QString m_error;
};

} // namespace zev::printing
