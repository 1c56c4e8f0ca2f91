#pragma once
// The chain of a list: where its rows come from, its filter steps in the order they run (each with the name its
// rows stand under and the title as it stands after it), its order, its layout, the report variables it sets and
// its export file. Built from the options of a print dialog; a list of a later dialog builds its own chain and
// hands it to the same runner.
#include "infobase/work/report_work.h"
#include "printing/label_geometry.h"
#include "printing/report_renderer.h"
#include "printing/report_request.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zev::printing {

struct FilterStep {
    QString result; // the name the rows kept by this step stand under ("ZEVList000", "Elist02", ...)
    QString what;   // what it filters on, for a person reading a test: "categoria", "vip", "e03 ce03", ...
    bool active = false;                       // false: every row passes
    QList<report_work::Condition> conditions;  // this step's own conditions, on top of those before it
    QString titleAfter;                        // DynaTitle once this step has added its piece
};

struct ReportChain {
    QString workTable;          // the copy of the shared table in the work file ("xcontatto")
    report_work::Source source; // what it is copied from
    QList<FilterStep> steps;    // in the order they run
    QString sortResult;         // the final result ("ZEVList02")
    QList<report_work::SortKey> sort;
    QString layout;                  // the layout's name in the program folder's layouts/
    ReportVariables variables;       // set by the run (DynaTitle, HeaderLabel, ...)
    QString exportPiece;             // "Exporting Lista del "; empty when the list has no export
    bool blankRowWhenEmpty = false;  // the card sheet: an empty sheet, no message
    bool checkEmpty = true;          // false: no empty-result message (the barcode labels)

    // The conditions of every step, for the final result.
    QList<report_work::Condition> allConditions() const;
    QString title() const { return variables.value(QStringLiteral("DynaTitle")); }
    // What the preview window and the print job are called: the list's own caption, else its title. Never a title
    // an earlier list left in the session's variables.
    QString caption;
    QString documentTitle() const { return caption.isEmpty() ? title().trimmed() : caption; }

    // Label layouts: the stock they are printed on (empty: the layout's own), where the first sheet starts, and the
    // printer whose offset a PDF file is drawn with.
    QString stock;
    StartPosition start;
    QString printer;
};

// What the options alone do not say: the event names (gmemory.de01..de10) and the workstation's print header
// and footer (MEMORY.pheader, MEMORY.pfooter).
struct ChainContext {
    QStringList eventNames; // index 0 is event 1
    QString pheader;
    QString pfooter;
};

// The three orders of `OrderType`: the keys and the piece each adds to the title.
QList<report_work::SortKey> sortKeys(int order);
QString orderTitlePiece(int order);

// The layout of each list for its options ("r04_lista_riferimenti", "r02_listapartecipantisimple03", ...), as
// the lists table gives it.
QString layoutName(const ReportRequest& request);

// The chain of a dialog's list for its options: its row's builder, with the row's layout, caption and export.
ReportChain chainFor(const ReportRequest& request, const ChainContext& context);

// The builders of the lists' chains: their steps, order and variables (the lists table gives the rest).
namespace chains {
ReportChain contacts(const ReportRequest& r, const ChainContext& context);
ReportChain participants(const ReportRequest& r, const ChainContext& context); // both participant lists
ReportChain labels(const ReportRequest& r, const ChainContext& context);
ReportChain invitations(const ReportRequest& r, const ChainContext& context);
ReportChain calls(const ReportRequest& r, const ChainContext& context);
ReportChain card(const ReportRequest& r, const ChainContext& context);
ReportChain referenceList(const ReportRequest& r, const ChainContext& context); // categories and classes
ReportChain userList(const ReportRequest& r, const ChainContext& context);
ReportChain eventCards(const ReportRequest& r, const ChainContext& context); // badges and place cards
} // namespace chains

} // namespace zev::printing
