/*
 * Hands a report its pages: begin() sets the paper, beginPage() gives a painter or nullptr, and
 * finish() tells whether the output succeeded. The paged device opens its painter at the first
 * page requested and keeps a failure until finish(). The other two canvases pass on a range of
 * pages or a single one.
 */
#include "printing/page_canvas.h"

namespace zev::printing {

bool PagedDeviceCanvas::begin(const Layout& layout, QString* error) {
    const QPageLayout page(layout.pageSize, layout.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!m_device.setPageLayout(page)) {
        if (error) *error = QStringLiteral("la stampante non accetta il formato della pagina del layout");
        return false;
    }
    m_failed = false;
    return true;
}

QPainter* PagedDeviceCanvas::beginPage(int index) {
    if (m_failed) return nullptr;
    // QPainter::begin() already opens the device's first sheet, so newPage() is left to later
    // pages; calling it here too would put out a blank sheet.
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(&m_device)) {
            m_failed = true;
            m_painter.reset();
            return nullptr;
        }
    } else if (index > 0 && !m_device.newPage()) {
        m_failed = true;
        return nullptr;
    }
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    return m_painter.get();
}

bool PagedDeviceCanvas::finish(QString* error) {
    bool ok = !m_failed;
    if (m_painter && !m_painter->end()) ok = false;
    m_painter.reset();
    if (!ok && error) *error = QStringLiteral("il documento non si può scrivere sul dispositivo di stampa");
    return ok;
}

QPainter* PageRangeCanvas::beginPage(int index) {
    if (!wants(index) || index < m_first) return nullptr;
    m_inRange = true;
    // With a first page of 2, page 3 reaches the target as its page 1.
    return m_target.beginPage(index - m_first);
}

void PageRangeCanvas::endPage() {
    if (m_inRange) m_target.endPage();
    m_inRange = false;
}

QPainter* SinglePageCanvas::beginPage(int index) {
    if (index != m_page) return nullptr;
    m_open = true;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
    return &m_painter;
}

void SinglePageCanvas::endPage() {
    if (!m_open) return;
    m_painter.restore();
    m_open = false;
    m_drawn = true;
}

} // namespace zev::printing
