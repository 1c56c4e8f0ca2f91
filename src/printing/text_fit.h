#pragma once
// Fits a text into its box: smaller type down to the font's least size, then cut with an ellipsis. A text never
// leaves its box, so that a long name cannot run into the next column or the next label.
#include "printing/layout.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QStringList>

namespace zev::printing {

struct FittedText {
    QFont font;
    QRawFont raw; // the same font at the device's size, to draw the lines as glyphs without shaping them again
    QStringList lines;
    QList<double> widths; // of each line, device dots
    double height = 0;    // of the font, device dots
    double lineSpacing = 0; // device dots
    double ascent = 0;
    bool shrunk = false;
    bool cut = false;
};

QFont makeFont(const FontSpec& spec, double pointSize);
// `box` in device dots of `device`.
FittedText fitText(const QString& text, const FontSpec& spec, TextFit fit, bool dropBlankLines, const QSizeF& box,
                   const QPaintDevice* device);
// A column's value laid out at one size: at most kColumnLines lines of `widthMm`, the last cut with an ellipsis when
// they cannot hold it. Measured at one reference resolution whatever the device, so that the pass that counts the
// pages and the pass that draws them break every value in the same place.
struct ColumnLines {
    QStringList lines;
    bool fits = true;        // nothing was cut
    double lineSpacingMm = 0;
};
// With `paragraphs` the value's own lines stay lines (an address block), else they are joined.
ColumnLines columnLines(const QString& text, const FontSpec& spec, double size, double widthMm,
                        int maxLines = kColumnLines, bool paragraphs = false);
ColumnLines columnLines(const QString& text, const Item& item, double size);
// The largest size, in steps of a quarter point from `from` down to `floor`, at which the value fits its lines.
double columnSizeFor(const QString& text, const Item& item, double from, double floor);
// Lines already broken, ready to draw on `device` at `size`.
FittedText fittedLines(const QStringList& lines, const FontSpec& spec, double size, const QPaintDevice* device);

void drawFitted(QPainter& painter, const FittedText& fitted, const QRectF& box, Qt::Alignment align);

} // namespace zev::printing
