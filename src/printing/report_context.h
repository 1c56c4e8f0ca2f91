#pragma once
// What a run reads from the workstation and the information base besides the dialog's options: the event names,
// the print header and footer, the working folder and the export format of MEMORY.
#include "printing/report_chain.h"
#include "printing/spreadsheet_export.h"

namespace zev {
class InfoBase;
}

namespace zev::printing {

// The event names of gmemory and MEMORY's print header and footer; blanks where a table is not open.
ChainContext chainContextOf(InfoBase& infoBase);
// gmemory.hcountry as stored now (another workstation may have changed it since this one last read the row).
QString homeCountryOf(InfoBase& infoBase);
// MEMORY.expformat: .XLSX when the workstation chose it, otherwise Excel 5.0.
SpreadsheetFormat exportFormatOf(InfoBase& infoBase);
// MEMORY.garbage without surrounding blanks.
QString workingFolderOf(InfoBase& infoBase);

} // namespace zev::printing
