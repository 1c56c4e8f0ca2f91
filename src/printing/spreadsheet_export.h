#pragma once
// Writes a result to a spreadsheet file. The file is written beside its final place under a temporary name and
// renamed over the old one only when it is complete, so that a failed export leaves the previous file as it was.
#include "printing/row_source.h"

#include <QDate>
#include <QString>
#include <functional>

namespace zev::printing {

enum class SpreadsheetFormat { Xls, Xlsx };

struct ExportResult {
    bool ok = false;
    QString error; // for the person: names the file and what went wrong
    QString path;
    qint64 rows = 0;
    int sheets = 0;
    int cutCells = 0; // text cells longer than the format allows, cut to fit
    bool stopped = false;
};

// "Exporting Lista del 19-12-2018.XLS"; `piece` is "Exporting Lista del " or the call list's own.
QString exportFileName(const QString& piece, const QDate& date, SpreadsheetFormat format);
// The folder an export goes to: the destination field without surrounding blanks, else the workstation's working
// folder, else the program folder's cache/; never the root of a drive.
QString exportFolder(const QString& destination, const QString& workingFolder, const QString& cacheFolder);
// What to tell the person after an export that had to cut texts; empty when nothing was cut.
QString cutCellsNotice(int cutCells, SpreadsheetFormat format);

// Writes the header row of field names and every row of `rows` to `path`, replacing a file already there.
// `progress` gets the rows done and the total now and then; returning false stops the export, which then writes
// nothing.
ExportResult exportRows(const QString& path, SpreadsheetFormat format, RowSource& rows,
                        const std::function<bool(qint64, qint64)>& progress = {});

} // namespace zev::printing
