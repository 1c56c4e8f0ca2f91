#pragma once
// A long PDF drawn on several threads. The pages are cut into consecutive ranges; each thread reads the rows
// through a reader of its own, draws its range into a part file, and the parts are joined in order into the
// target. Every part is checked to hold exactly the pages of its range before the join: a fault anywhere gives a
// failed result with its reason and no file, never a document with a page missing or doubled.
#include "printing/layout.h"
#include "printing/report_renderer.h"
#include "printing/row_source.h"

#include <QString>
#include <functional>
#include <memory>

namespace zev::printing {

struct PdfInParts {
    const Layout* layout = nullptr;
    const ReportVariables* variables = nullptr;
    // As for the whole run, with the memo of a counting pass over the same rows (column sizes, page starts): each
    // thread starts at its first page from it.
    RenderOptions options;
    int pages = 0; // counted by that pass
    int threads = 2;
    // Where the part files are drawn: the workstation's own cache/, so that a run killed half way leaves in the
    // target's folder nothing but its partial file; empty: beside the target. The parts a dead run left there go.
    QString partsFolder;
    // A reader of the rows, called on the thread that uses it; nullptr with `error` set when none can be had.
    std::function<std::unique_ptr<RowSource>(QString* error)> openRows;
};

// Whether the pages of `layout` can be drawn from their own first row on, so that a thread does not place every
// page before its range: no group open across pages and no total summing the rows before.
bool pagesDrawnApart(const Layout& layout);

// Draws the pages into `file` (overwritten). `pages` of the result is the document's page count.
RenderResult renderPdfInParts(const PdfInParts& job, const QString& file);

} // namespace zev::printing
