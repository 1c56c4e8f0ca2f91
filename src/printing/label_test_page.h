#pragma once
// The calibration's test page as pages for the preview and the printer: a sheet of the stock with every label's
// outline and nothing else, moved by the offset being tried (not the one kept for the printer: the person tries a
// value before keeping it).
#include "printing/label_geometry.h"
#include "printing/report_runner.h"

namespace zev::printing {

class LabelTestPages final : public ReportPages {
public:
    LabelTestPages(const LabelStock& stock, const PrinterOffset& offset);
    const Layout& layout() const override { return m_layout; }
    qint64 rows() const override { return m_rows.count(); }
    RenderResult render(PageCanvas& canvas) override;
    QString title() const override { return QStringLiteral("Pagina di prova"); }

private:
    Layout m_layout;
    ListRowSource m_rows;
    RenderOptions m_options;
};

} // namespace zev::printing
