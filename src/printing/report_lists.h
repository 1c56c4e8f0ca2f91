#pragma once
// The lists of the system, one row each: the name `zev-admin report` knows it by, its caption, the options its
// dialog gives, its chain, its layout and its export. The print dialogs, the runner and the command line all read
// this one table; a new list is a row here, its chain builder and its layout (and its dialog, when it has one).
#include "printing/report_chain.h"
#include "printing/report_request.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zev::printing {

struct ReportList {
    ReportKind kind;
    QString name;          // on the command line: `zev-admin report NAME`
    QString caption;       // the preview window's and the print job's name; empty: the list's title
    QStringList options;   // the command-line options of its dialog's controls
    // The chain's filter steps, order and variables for the options.
    ReportChain (*chain)(const ReportRequest&, const ChainContext&) = nullptr;
    QString layout;        // the layout in the program folder's layouts/, unless `layoutFor` chooses by option
    QString (*layoutFor)(const ReportRequest&) = nullptr;
    QString exportPiece;   // the export file's name before its date ("Exporting Lista del "); empty: no export
    bool administratorOnly = false; // printed from the user administration, which only the administrator opens

    bool exports() const { return !exportPiece.isEmpty(); }
    QString layoutOf(const ReportRequest& request) const { return layoutFor ? layoutFor(request) : layout; }
};

// Every list, in the order the command line's usage names them.
const QList<ReportList>& reportLists();

// The row of a list; null for a name no list has.
const ReportList* reportList(ReportKind kind);
const ReportList* reportListNamed(const QString& name);

} // namespace zev::printing
