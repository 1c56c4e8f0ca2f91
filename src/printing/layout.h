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
    Wrap,     // several lines within the box, smaller type until they fit, the last line cut with an ellipsis
    Column    // a column of a list: one type size for every row of the run, no smaller than the floor; a value
              // that does not fit wraps to a second line and the band grows; cut with an ellipsis only when two
              // lines at the floor cannot hold it
};

// The least type size a column of a list is printed in, points.
constexpr double kColumnFloor = 7;
// The lines a column's value may take before it is cut.
constexpr int kColumnLines = 2;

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
    int lines = kColumnLines;    // column: the lines its value may take; its lines of text stay lines
    QString picture;             // file, relative to the program folder
};

struct Band {
    double height = 0; // 0: the band is absent
    QList<Item> items;
    bool present() const { return height > 0; }
};

struct Group {
    TextTemplate key; // a new group starts where the rendered key changes; an empty key draws no header or footer
    Band header;      // one that reads Segue is repeated at the top of a page going on with the group, Segue "(segue)"
    Band footer;
};

// A figure of the whole run (the summary band) and of each group (its footer), read under its name: the rows
// whose `value` is not blank (Count), or the sum of the numbers it gives (Sum).
struct Total {
    enum class Kind { Count, Sum };
    QString name;
    Kind kind = Kind::Count;
    TextTemplate value;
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
    Band summary; // once, after the last row and the last group footer
    Band pageFooter;
    QList<Total> totals;

    QSizeF pageSizeMm() const;
    // Every template of the layout, for the names a row must hand over.
    QList<const TextTemplate*> templates() const;
};

} // namespace zev::printing
