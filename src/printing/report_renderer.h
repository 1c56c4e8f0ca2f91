#pragma once
// The banded engine: draws a layout over the rows of a source, page by page, while it reads them. Page header,
// group headers and footers, the detail band and the page footer for lists; a grid of labels for label stock.
#include "printing/layout.h"
#include "printing/page_canvas.h"
#include "printing/row_source.h"

#include <QDate>
#include <QMap>
#include <QPointF>
#include <QHash>
#include <QSet>
#include <atomic>
#include <memory>
#include <functional>

namespace zev::printing {

// The report variables a run hands to the layout (DynaTitle, HeaderLabel, ...), by name.
using ReportVariables = QMap<QString, QString>;

// What one pass over a list learnt that the next pass over the same rows can take instead of reading them again:
// the type size of each column, and the row each page starts with (lists whose pages hold rows of varying height).
struct RenderMemo {
    bool sized = false;
    QHash<const Item*, double> columnSizes;
    QList<qint64> pageStarts; // rows before each page; empty when not known
};

struct RenderOptions {
    QString programFolder; // pictures are found relative to it
    QDate today;           // the date printed on the pages; today when not set
    // Called every few hundred rows with the rows done and the total; returning false stops the run.
    std::function<bool(qint64 done, qint64 total)> progress;
    // The pages of the whole report when an earlier counting pass gave them (a preview drawing one page);
    // 0: counted here when the layout prints PageCount.
    int knownPageCount = 0;
    // The count is still being made elsewhere (a preview showing page 1 at once): PageCount prints
    // kPendingPageCount, the columns keep the sizes known so far, and no row past the pages drawn is read.
    bool countPending = false;
    // Set by another thread to end the pass at its next few hundred rows (RenderResult::stopped); none: runs on.
    const std::atomic<bool>* stop = nullptr;
    // Labels: the first label of the first sheet to use (0: its top left one; a sheet partly used starts further
    // on), and the printer's offset, added to every label's place.
    int firstLabel = 0;
    QPointF labelOffsetMm;
    // The office's own country: an address in it is printed without a country line. Layouts read the card's
    // country as `paeseEstero`, blank when it is this one (compared in upper case without surrounding blanks).
    QString homeCountry = QStringLiteral("ITALIA");
    // Shared by the passes over the same layout and rows (a preview counting and then drawing a page); none: each
    // pass works it all out.
    std::shared_ptr<RenderMemo> memo;
};

// What PageCount prints while the count is not known yet.
inline const QString kPendingPageCount = QStringLiteral("…");

// The name under which a layout reads a card's country only when it is not the office's own, and the field it
// comes from.
inline QString foreignCountryName() { return QStringLiteral("paeseEstero"); }
inline QString countryField() { return QStringLiteral("paese"); }
// The fields a row must hand over for the names a layout reads.
inline void addSourceFields(QSet<QString>& names) {
    if (names.contains(foreignCountryName())) names.insert(countryField());
}

struct RenderResult {
    bool ok = false;
    QString error; // for the person
    int pages = 0;
    qint64 rows = 0;
    int barcodesNotDrawn = 0; // rows whose barcode data could not be encoded
    bool stopped = false;     // the progress callback asked to stop
    bool partial = false;     // the canvas wanted no more pages: `pages` is the count of the whole report when the
                              // layout counts them, else the pages drawn
};

// Besides the report variables every band may read: PageNumber, PageCount (from a first pass that only counts),
// RowNumber, RowCount, GroupRowNumber, GroupRowCount (in a group footer: the rows of that group), Today
// ("22-12-2026") and TodayLong ("martedì 22 dicembre 2026").
// A canvas that wants no further page (PageCanvas::wants) ends the run there, with ok and partial set.
RenderResult renderReport(const Layout& layout, RowSource& rows, const ReportVariables& variables, PageCanvas& canvas,
                          const RenderOptions& options = {});

// The pages the report takes, from a pass that places every band and draws none: the rows are read only when the
// layout has groups (their keys decide where bands fall); otherwise the row count alone is enough.
RenderResult countPages(const Layout& layout, RowSource& rows, const ReportVariables& variables,
                        const RenderOptions& options = {});

// How a value of a row is written on paper: dates as dd-mm-yyyy, numbers in the Italian way.
QString valueText(const QVariant& value);
// "martedì 22 dicembre 2026".
QString longItalianDate(const QDate& date);

} // namespace zev::printing
