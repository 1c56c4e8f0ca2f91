/*
 * Works out a layout's page size after turning, and gathers pointers to its templates from the
 * bands, group keys and totals.
 */
#include "printing/layout.h"

namespace zev::printing {

QSizeF Layout::pageSizeMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// The pointers lead into this layout's own lists, so they last only while it lives unchanged.
QList<const TextTemplate*> Layout::templates() const {
    QList<const TextTemplate*> all;
    const auto addBand = [&all](const Band& band) {
        for (const Item& item : band.items)
            all.append(&item.text);
    };
    addBand(pageHeader);
    for (const Group& g : groups) {
        all.append(&g.key);
        addBand(g.header);
        addBand(g.footer);
    }
    addBand(detail);
    addBand(summary);
    addBand(pageFooter);
    for (const Total& t : totals)
        all.append(&t.value);
    return all;
}

} // namespace zev::printing
