#pragma once
// Code 128 barcodes made by zint and drawn as filled bars on the painter's own device, so that a printer at
// 600 dpi gets bars of whole printer dots rather than a small picture scaled up.
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace zev::printing {

struct Barcode {
    int modules = 0;             // width of the symbol in narrowest bars, without the quiet zones
    QList<QPair<int, int>> bars; // first module and width in modules, left to right
    QString error;               // why the text could not be encoded; empty when it was
    bool ok() const { return error.isEmpty(); }
};

// Code 128 with the subset chosen by the encoder (digits pair up in subset C), no text under the bars.
Barcode encodeCode128(const QString& text);
// The quiet zone the reader needs on each side, in modules.
inline constexpr int kQuietModules = 10;
// Draws the bars centred in `box` (device dots) with the quiet zones inside the box, each module a whole number
// of device dots when the box allows it, and at most `maxModule` dots. False when the box is too narrow for one dot
// a module.
bool drawBarcode(QPainter& painter, const Barcode& code, const QRectF& box, double maxModule);

} // namespace zev::printing
