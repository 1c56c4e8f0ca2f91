#pragma once
// Label stocks as data: the sheets of the label makers, read from the template files that Debian ships with its
// label templates (found on the machine or copied into the program folder's etichette/), and the office's own
// stocks, each a small JSON file in that folder. Only A4 sheets of rectangular labels in one regular grid are
// offered: the layouts place their labels on that grid.
#include "printing/layout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zev::printing {

struct LabelStock {
    QString id;          // what a request names it by: "" for a layout's own grid, "Igepa EA-700x360", ...
    QString description; // the maker's words, or the office's
    QString origin;      // the file it was read from; empty for the built-in stocks
    LabelGrid grid;      // in millimetres
    double round = 0;    // corner radius, mm (the outlines of the test page show it)

    // "Igepa EA-700x360 - 70 x 36 mm, 3 x 8 (24 per foglio)".
    QString caption() const;
};

// A length as the template files write it: a number and one of pt, mm, cm, in; a bare number is in points.
// False for anything else (a negative length, a unit of its own, a blank text).
bool lengthMm(const QString& text, double& mm);

// What one file gave: its stocks, the templates it had to leave out and why (for the diagnostics), or the
// reason the file as a whole could not be read.
struct StockFile {
    QList<LabelStock> stocks;
    QStringList skipped; // "Avery L7651: ..." for templates not on A4, not rectangular, not one grid
    QString error;       // the file cannot be read at all
    bool ok() const { return error.isEmpty(); }
};

// A template file: every <Template> of an A4 sheet with one <Label-rectangle> and one <Layout>. A template that
// names another as its equivalent (equiv="L7160") takes that one's geometry, found in the same file or in `known`.
StockFile readTemplateFile(const QString& path, const QList<LabelStock>& known = {});

// An office stock: {"name": "Ufficio 70 x 37", "description": "...", "width": "70mm", "height": "37mm",
//  "columns": 3, "rows": 8, "x0": "0mm", "y0": "4.5mm", "dx": "70mm", "dy": "37mm", "round": "0mm"}; dx and dy
// may be left out for a sheet whose labels touch.
StockFile readOfficeStock(const QString& path);

// What is wrong with a grid on an A4 sheet: labels wider than their pitch, or past the paper's edge. Empty when it
// can be printed.
QString gridProblem(const LabelGrid& grid);

// The folders of the machine where the label templates are installed.
QStringList machineTemplateFolders();

// The office's own folder of stocks and template copies in the program folder.
QString officeStockFolder(const QString& programFolder);

// Every stock: the office's own first (its JSON files and template copies in etichette/), then the machine's, each
// group in the order of the ids, each id once (the office's copy wins). `templateFolders` defaults to the machine's.
struct StockCatalogue {
    QList<LabelStock> stocks;
    QStringList problems; // office files that could not be read, with their reason, for the person
    const LabelStock* find(const QString& id) const;
};
StockCatalogue readStocks(const QString& programFolder, const QStringList& templateFolders = machineTemplateFolders());

} // namespace zev::printing
