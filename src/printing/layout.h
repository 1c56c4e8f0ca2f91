#pragma once
// A report or label layout as read from its file: the page, the bands and what each band draws.
// All lengths are millimetres, measured from the top left corner of the band (or of the label).
#include "printing/text_template.h"

#include <QColor>
#include <QLine>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

namespace zev::printing {

struct FontSpec {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9;    // points
    double minSize = 6; // a text that does not fit shrinks down to this size before it is cut
    bool bold = false;
    bool italic = false;
};

enum class TextFit {
    Shrink,   // one line, smaller type until it fits, then cut with an ellipsis
    Ellipsis, // one line, cut with an ellipsis
    Wrap      // several lines within the box, smaller type until they fit, the last line cut with an ellipsis
};

struct Item {
    enum class Kind { Text, Line, Box, Picture, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;            // text, box, picture, barcode
    QLineF line;            // line
    double penWidth = 0.25; // line and box outline, mm; 0 draws no outline
    QColor color = Qt::black;
    QColor fill;       // box; invalid: not filled
    TextTemplate text; // text; barcode: the data encoded
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    TextFit fit = TextFit::Shrink;
    bool dropBlankLines = false; // lines left blank by empty fields disappear (address blocks)
    bool upsideDown = false;     // text turned half a turn in its box: the far side of a folded place card
    QString picture;             // file, relative to the program folder
};

struct Band {
    double height = 0; // 0: the band is absent
    QList<Item> items;
    bool present() const { return height > 0; }
};

struct Group {
    TextTemplate key; // a new group starts where the rendered key changes
    Band header;
    Band footer;
};

// Label stock: a grid of equal labels; the detail band is one label.
struct LabelGrid {
    double width = 70;
    double height = 35;
    int columns = 3;
    int rows = 8;
    double top = 8.5;
    double left = 0;
    double columnGap = 0;
    double rowGap = 0;
    int perPage() const { return columns * rows; }
};

struct Layout {
    enum class Kind { Report, Labels };
    QString name; // the file it was read from, for messages
    Kind kind = Kind::Report;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 12, 15, 12}; // left, top, right, bottom
    LabelGrid labels;
    Band pageHeader;
    QList<Group> groups; // outermost first
    Band detail;
    Band pageFooter;

    QSizeF pageSizeMm() const;
    // Every template of the layout, for the names a row must hand over.
    QList<const TextTemplate*> templates() const;
};

} // namespace zev::printing
