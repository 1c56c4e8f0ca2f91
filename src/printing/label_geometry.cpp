/*
 * Fits a label layout to a sheet of labels and works out which label is printed first. placeLabels
 * ties the steps together: it finds the stock, swaps the grid through onStock, and only then
 * checks the start position, because the rows and columns that count are those of the new sheet.
 * outlineLayout and outlineRows build a test page from the same grid, one row for each label.
 */
#include "printing/label_geometry.h"

namespace zev::printing {

namespace {

// Thin outlines whose outer edge is the label's edge: the whole stroke lies on the label, none is clipped away, and a
// ruler laid on the paper reads the label's place from the line's outside.
constexpr double kOutlinePenMm = 0.2;

QRectF scaled(const QRectF& r, double sx, double sy) {
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

} // namespace

Layout onStock(const Layout& layout, const LabelStock& stock) {
    Layout out = layout;
    if (layout.kind != Layout::Kind::Labels) return out;
    const LabelGrid& from = layout.labels;
    // Blocks scale by new size over old: from a label 70 mm wide to one of 105 mm sx is 1.5, so a
    // block at x 10 and 20 wide goes to x 15 and is 30 wide. A label without a size keeps its
    // blocks as they are.
    const double sx = from.width > 0 ? stock.grid.width / from.width : 1;
    const double sy = from.height > 0 ? stock.grid.height / from.height : 1;
    out.labels = stock.grid;
    out.detail.height = stock.grid.height;
    for (Item& item : out.detail.items) {
        item.rect = scaled(item.rect, sx, sy);
        item.line = QLineF(item.line.x1() * sx, item.line.y1() * sy, item.line.x2() * sx, item.line.y2() * sy);
    }
    return out;
}

QString startProblem(const StartPosition& start, const LabelGrid& grid) {
    if (start.row < 1 || start.row > grid.rows)
        return QStringLiteral("La riga di partenza deve essere tra 1 e %1.").arg(grid.rows);
    if (start.column < 1 || start.column > grid.columns)
        return QStringLiteral("La colonna di partenza deve essere tra 1 e %1.").arg(grid.columns);
    return {};
}

bool placeLabels(Layout& layout, const QString& stockId, const StartPosition& start, const QString& programFolder,
                 int& firstLabel, QString& error) {
    firstLabel = 0;
    if (layout.kind != Layout::Kind::Labels) return true;
    if (!stockId.trimmed().isEmpty()) {
        // `stock` points into this catalogue, which must live until onStock has made its copy.
        const StockCatalogue catalogue = readStocks(programFolder);
        const LabelStock* stock = catalogue.find(stockId.trimmed());
        if (!stock) {
            error = QStringLiteral("Il tipo di etichette \"%1\" non si trova tra quelli di questo computer.")
                        .arg(stockId.trimmed());
            if (!catalogue.problems.isEmpty())
                error +=
                    QStringLiteral("\nTipi di etichette non letti:\n") + catalogue.problems.join(QLatin1Char('\n'));
            return false;
        }
        layout = onStock(layout, *stock);
    }
    // When this fails the layout may already be on the new stock, so after false it is no longer
    // the one passed in.
    if (const QString problem = startProblem(start, layout.labels); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    // On a sheet of 3 columns, row 2 and column 3 give slot (2 - 1) * 3 + (3 - 1) = 5, the sixth
    // label.
    firstLabel = start.slot(layout.labels);
    return true;
}

Layout outlineLayout(const LabelStock& stock) {
    Layout layout;
    layout.name = QStringLiteral("Pagina di prova %1").arg(stock.id.isEmpty() ? QStringLiteral("Standard") : stock.id);
    layout.kind = Layout::Kind::Labels;
    layout.pageSize = QPageSize(QPageSize::A4);
    layout.labels = stock.grid;
    layout.detail.height = stock.grid.height;
    Item box;
    box.kind = Item::Kind::Box;
    // The stroke runs half a pen to each side of the rectangle. On a label 70 mm wide the box goes
    // from 0.1 to 69.9, so the ink covers 0 to 70.
    const double half = kOutlinePenMm / 2;
    box.rect = QRectF(half, half, stock.grid.width - kOutlinePenMm, stock.grid.height - kOutlinePenMm);
    box.penWidth = kOutlinePenMm;
    layout.detail.items << box;
    return layout;
}

ListRowSource outlineRows(const LabelStock& stock) {
    QList<QVariantList> rows;
    // The rows hold no values, since the box prints none; only their number matters.
    for (int i = 0; i < stock.grid.perPage(); ++i)
        rows.append(QVariantList{});
    return ListRowSource({}, rows);
}

} // namespace zev::printing
