/*
 * Prepares the outline layout, its rows and the offset in the constructor, so that render only
 * passes them to renderReport.
 */
#include "printing/label_test_page.h"

namespace zev::printing {

LabelTestPages::LabelTestPages(const LabelStock& stock, const PrinterOffset& offset)
    : m_layout(outlineLayout(stock)), m_rows(outlineRows(stock)) {
    m_options.labelOffsetMm = offset.mm();
}

RenderResult LabelTestPages::render(PageCanvas& canvas) {
    return renderReport(m_layout, m_rows, {}, canvas, m_options);
}

} // namespace zev::printing
