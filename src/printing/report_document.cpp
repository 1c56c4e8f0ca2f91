#include "printing/report_document.h"

#include "printing/page_canvas.h"

namespace zev::printing {

ReportDocument::ReportDocument(QString title, const Layout& layout, RowSource& rows, ReportVariables variables,
                               RenderOptions options)
    : m_title(std::move(title)), m_layout(layout), m_rows(rows), m_variables(std::move(variables)),
      m_options(std::move(options)) {}

QPageLayout ReportDocument::pageLayout() const {
    return QPageLayout(m_layout.pageSize, m_layout.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int ReportDocument::pageCount() {
    if (m_pageCount >= 0) return m_pageCount;
    ++m_passes;
    const RenderResult counted = countPages(m_layout, m_rows, m_variables, m_options);
    if (!counted.ok) {
        m_error = counted.error;
        return -1;
    }
    m_pageCount = counted.pages;
    return m_pageCount;
}

bool ReportDocument::paintPage(int index, QPainter& painter, double dotsPerMm) {
    const int pages = pageCount();
    if (pages < 0) return false;
    if (index < 0 || index >= pages) {
        m_error = QStringLiteral("La pagina %1 non fa parte della stampa (%2 pagine).").arg(index + 1).arg(pages);
        return false;
    }
    RenderOptions options = m_options;
    options.knownPageCount = pages;
    options.progress = nullptr; // one page is drawn at once; a wait window would only flicker
    SinglePageCanvas canvas(painter, dotsPerMm, index);
    ++m_passes;
    const RenderResult r = renderReport(m_layout, m_rows, m_variables, canvas, options);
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

bool ReportDocument::print(QPagedPaintDevice& device, int first, int last) {
    const int pages = pageCount();
    if (pages < 0) return false;
    if (first < 0) first = 0;
    if (last < 0 || last >= pages) last = pages - 1;
    if (first > last) {
        m_error = QStringLiteral("Nessuna pagina da stampare tra quelle scelte.");
        return false;
    }
    RenderOptions options = m_options;
    options.knownPageCount = pages;
    PagedDeviceCanvas deviceCanvas(device);
    PageRangeCanvas range(deviceCanvas, first, last);
    ++m_passes;
    m_lastPrint = renderReport(m_layout, m_rows, m_variables, range, options);
    if (!m_lastPrint.ok) {
        m_error = m_lastPrint.error;
        return false;
    }
    return true;
}

} // namespace zev::printing
