#pragma once
// The arguments of `zev-admin report NAME --out FILE [options]`, read into the same request a print dialog fills.
#include "printing/report_request.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace zev::printing {

struct ReportCommand {
    ReportRequest request;
    QString out;   // the file: .pdf renders the layout, .xls/.xlsx exports
    QString error; // a bad name or option, for the person; empty when the arguments are sound
    bool ok() const { return error.isEmpty(); }
};

// `args` starts with the list's name. `today` stands in for the call list's period when it is not given, as the
// dialog opens on today.
ReportCommand parseReportCommand(const QStringList& args, const QDate& today);

// The usage lines of the command.
QString reportCommandUsage();

} // namespace zev::printing
