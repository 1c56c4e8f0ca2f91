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
void drawFitted(QPainter& painter, const FittedText& fitted, const QRectF& box, Qt::Alignment align);

} // namespace zev::printing
