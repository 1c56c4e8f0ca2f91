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
    // The first page the canvas wants; the pages before it are only counted, or skipped where the rows allow.
    virtual int firstPage() const { return 0; }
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

// Passes the pages first..last (0-based; last -1: to the end) to another canvas as its pages 0, 1, ...; the ones
// before are skipped or counted, and the run stops after the last one wanted.
class PageRangeCanvas : public PageCanvas {
public:
    PageRangeCanvas(PageCanvas& target, int first, int last) : m_target(target), m_first(first), m_last(last) {}
    bool begin(const Layout& layout, QString* error) override { return m_target.begin(layout, error); }
    QPainter* beginPage(int index) override;
    void endPage() override;
    bool finish(QString* error) override { return m_target.finish(error); }
    double dotsPerMm() const override { return m_target.dotsPerMm(); }
    bool wants(int index) const override { return index >= 0 && (m_last < 0 || index <= m_last); }
    int firstPage() const override { return m_first; }

private:
    PageCanvas& m_target;
    int m_first;
    int m_last;
    bool m_inRange = false;
};

// One page onto a painter that the caller owns (a preview's picture of the page).
class SinglePageCanvas : public PageCanvas {
public:
    SinglePageCanvas(QPainter& painter, double dotsPerMm, int page)
        : m_painter(painter), m_dpm(dotsPerMm), m_page(page) {}
    bool begin(const Layout&, QString*) override { return true; }
    QPainter* beginPage(int index) override;
    void endPage() override;
    bool finish(QString*) override { return true; }
    double dotsPerMm() const override { return m_dpm; }
    bool wants(int index) const override { return index >= 0 && index <= m_page; }
    int firstPage() const override { return m_page; }
    bool drawn() const { return m_drawn; }

private:
    QPainter& m_painter;
    double m_dpm;
    int m_page;
    bool m_open = false;
    bool m_drawn = false;
};

} // namespace zev::printing
