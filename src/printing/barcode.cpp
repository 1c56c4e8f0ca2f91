/*
 * Turns a text into Code 128 bars and paints them. encodeCode128 has zint compute the rectangles
 * and keeps them as whole modules, free of any device size; drawBarcode then picks the dots per
 * module for the box at hand. A text that cannot be encoded leaves its reason in the Barcode, and
 * drawBarcode refuses that one.
 */
#include "printing/barcode.h"

#include <cmath>
#include <zint.h>

namespace zev::printing {

Barcode encodeCode128(const QString& text) {
    Barcode code;
    const QByteArray data = text.toUtf8();
    if (data.isEmpty()) {
        code.error = QStringLiteral("nessun dato da codificare");
        return code;
    }
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol) {
        code.error = QStringLiteral("memoria insufficiente per il codice a barre");
        return code;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->scale = 1;
    symbol->input_mode = UNICODE_MODE;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                                     int(data.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol was still made, so its bars are used.
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
        code.error = QString::fromLatin1(symbol->errtxt);
    } else {
        // zint's vector units per module, so that its rectangles come back as whole modules.
        const double unit = symbol->vector->width / symbol->width;
        code.modules = symbol->width;
        for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
            code.bars.append({int(std::lround(r->x / unit)), int(std::lround(r->width / unit))});
        std::sort(code.bars.begin(), code.bars.end());
    }
    ZBarcode_Delete(symbol);
    return code;
}

bool drawBarcode(QPainter& painter, const Barcode& code, const QRectF& box, double maxModule) {
    if (!code.ok() || code.modules <= 0) return false;
    const int total = code.modules + 2 * kQuietModules;
    // Rounded down, so that bars and quiet zones still fit. With 101 modules the total is 121; a
    // box of 500 dots and a maxModule of 6 give 4.13, so 4 dots a module. The bars are then 404
    // dots wide and start 48 dots in, more than the 40 the quiet zone needs.
    double module = std::floor(std::min(box.width() / total, std::max(1.0, maxModule)));
    if (module < 1) return false;
    const double width = module * code.modules;
    const double left = std::round(box.left() + (box.width() - width) / 2);
    const double top = std::round(box.top());
    const double height = std::round(box.height());
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const auto& [first, span] : code.bars)
        painter.drawRect(QRectF(left + first * module, top, span * module, height));
    painter.restore();
    return true;
}

} // namespace zev::printing
