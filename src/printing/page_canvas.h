#pragma once
// The pages a report is drawn on. A paged device (printer, PDF file) gets every page; a preview may ask for
// the painter of a few pages only and let the others be counted without drawing.
#include "printing/layout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <memory>

namespace zev::printing {

class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    // Prepares the device for the layout's paper; false with `error` set when it cannot.
    virtual bool begin(const Layout& layout, QString* error) = 0;
    // The painter for page `index` (0-based), its origin the paper's top left corner and its unit one device dot;
    // nullptr when that page is only counted.
    virtual QPainter* beginPage(int index) = 0;
    virtual void endPage() = 0;
    // False when neither page `index` nor any after it is wanted: a preview that shows one page stops the run there.
    virtual bool wants(int index) const { return index >= 0; }
    virtual bool finish(QString* error) = 0;
    // Device dots in one millimetre.
    virtual double dotsPerMm() const = 0;
};

// Every page onto a QPdfWriter or a QPrinter, with no margin of the device's own: the layout places everything.
class PagedDeviceCanvas : public PageCanvas {
public:
    explicit PagedDeviceCanvas(QPagedPaintDevice& device) : m_device(device) {}
    bool begin(const Layout& layout, QString* error) override;
    QPainter* beginPage(int index) override;
    void endPage() override {}
    bool finish(QString* error) override;
    double dotsPerMm() const override { return m_device.logicalDpiX() / 25.4; }

private:
    QPagedPaintDevice& m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_failed = false;
};

} // namespace zev::printing
