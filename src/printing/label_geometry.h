#pragma once
// Where labels go on the sheet: a layout's label fitted to another stock, the first label to use on a sheet that
// is partly used, and the outlines-only test page that shows a printer's offset.
#include "printing/label_stock.h"
#include "printing/layout.h"
#include "printing/row_source.h"

#include <QPointF>
#include <QString>

namespace zev::printing {

// The layout on `stock`: the sheet's grid replaces the layout's and every block of the label is scaled by the
// ratio of the two labels' widths and heights, so that it keeps its place on the label. Type sizes stay as they
// are: a text that no longer fits its block is fitted as the layout says.
Layout onStock(const Layout& layout, const LabelStock& stock);

// The label to start from on the first sheet, row and column from 1.
struct StartPosition {
    int row = 1;
    int column = 1;
    // Its place in the sheet's order (left to right, then down), from 0.
    int slot(const LabelGrid& grid) const { return (row - 1) * grid.columns + (column - 1); }
};
// Why a start position is not on the sheet, for the person; empty when it is.
QString startProblem(const StartPosition& start, const LabelGrid& grid);

// A printer's offset in tenths of a millimetre (right and down are positive), as the calibration keeps it.
struct PrinterOffset {
    int x = 0;
    int y = 0;
    QPointF mm() const { return QPointF(x / 10.0, y / 10.0); }
    bool operator==(const PrinterOffset&) const = default;
};

// A label layout as a run prints it: on the stock named `stockId` (empty: the layout's own sheet), found among the
// program folder's and the machine's stocks, starting at `start` on the first sheet (its slot into `firstLabel`).
// False, with the message for the person, for a stock that is not found or a start that is not on its sheet; a
// layout that is not of labels is left as it is.
bool placeLabels(Layout& layout, const QString& stockId, const StartPosition& start, const QString& programFolder,
                 int& firstLabel, QString& error);

// The test page of a stock: every label's outline and nothing else, on a layout of its own; `outlineRows` gives a
// sheet's worth of blank rows to draw it with.
Layout outlineLayout(const LabelStock& stock);
ListRowSource outlineRows(const LabelStock& stock);

} // namespace zev::printing
