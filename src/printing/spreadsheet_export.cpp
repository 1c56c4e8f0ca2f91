/*
 * Names, places and writes the spreadsheet file of an export. The name and folder helpers only
 * build strings, while exportRows does the disk work: it pulls rows one at a time from a RowSource
 * into a Biff5Writer or XlsxWriter that fills a partial file, then renames that file onto the
 * target. Until the rename succeeds, a file already at the target path is left as it was. Failures
 * come back as Italian text in ExportResult::error.
 */
#include "printing/spreadsheet_export.h"

#include "printing/biff5_writer.h"
#include "printing/partial_file.h"
#include "printing/xlsx_writer.h"
#include "utilities/dates.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <memory>

namespace zev::printing {

QString exportFileName(const QString& piece, const QDate& date, SpreadsheetFormat format) {
    return piece + fileDateText(date) +
           (format == SpreadsheetFormat::Xls ? QStringLiteral(".XLS") : QStringLiteral(".XLSX"));
}

// The first candidate that is not blank wins, so a destination of only spaces falls through to the
// working folder. With all three blank the result is empty.
QString exportFolder(const QString& destination, const QString& workingFolder, const QString& cacheFolder) {
    for (const QString& candidate : {destination, workingFolder, cacheFolder})
        if (!candidate.trimmed().isEmpty()) return candidate.trimmed();
    return {};
}

// The limit is read from the writer of the chosen format, so the text follows its kMaxText. No cut
// cells gives an empty string.
QString cutCellsNotice(int cutCells, SpreadsheetFormat format) {
    if (cutCells <= 0) return {};
    const int limit = format == SpreadsheetFormat::Xls ? Biff5Writer::kMaxText : XlsxWriter::kMaxText;
    return cutCells == 1
               ? QStringLiteral("Un testo era più lungo di %1 caratteri ed è stato accorciato nel foglio.").arg(limit)
               : QStringLiteral("%1 testi erano più lunghi di %2 caratteri e sono stati accorciati nel foglio.")
                     .arg(cutCells)
                     .arg(limit);
}

ExportResult exportRows(const QString& path, SpreadsheetFormat format, RowSource& rows,
                        const std::function<bool(qint64, qint64)>& progress) {
    ExportResult result;
    result.path = path;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo target(path);
    // Returns a copy of the result as it stands, so a failed run still carries the rows counted so
    // far.
    const auto fail = [&result, &shown](const QString& what) {
        result.error = QStringLiteral("Esportazione in \"%1\" non riuscita: %2.").arg(shown, what);
        return result;
    };
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("la cartella %1 non esiste").arg(QDir::toNativeSeparators(target.absolutePath())));

    // The partial file lies in the same folder, so that the final rename replaces the old file in one step. It is
    // made as any new file of the person is (the umask's mode, the folder's default rights), and the writers write
    // into it, so the finished file keeps them.
    removeDeadPartials(target.absolutePath());
    const QString temporaryPath = partialPathFor(target.absoluteFilePath());
    {
        // The inner scope closes this handle before the writer opens the same path.
        QFile temporary(temporaryPath);
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("la cartella %1 non si può scrivere")
                            .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    // However the export ends short of the rename, its partial file goes.
    struct RemoveUnlessDone {
        // Refers to temporaryPath, which is declared earlier and so outlives this guard. The
        // writer is declared after it and so is destroyed first, before the file is removed.
        const QString& path;
        bool done = false;
        ~RemoveUnlessDone() {
            if (!done) QFile::remove(path);
        }
    } partial{temporaryPath};

    std::unique_ptr<WorkbookWriter> writer;
    if (format == SpreadsheetFormat::Xls)
        writer = std::make_unique<Biff5Writer>();
    else
        writer = std::make_unique<XlsxWriter>();
    if (!rows.rewind()) return fail(QStringLiteral("le righe non si possono leggere"));
    if (!writer->begin(temporaryPath, rows.fields())) return fail(writer->error());
    const qint64 total = rows.count();
    QVariantList values;
    while (rows.next(values)) {
        if (!writer->addRow(values)) return fail(writer->error());
        ++result.rows;
        // With 2500 rows the callback runs at 1000 and 2000, then once more at 2500 after
        // finish(), where its answer is ignored.
        if (progress && result.rows % 1000 == 0 && !progress(result.rows, total)) {
            result.stopped = true;
            return fail(QStringLiteral("interrotta, il file precedente è rimasto com'era"));
        }
    }
    // next() returns false both at the end and on a read error; without this check a shortened
    // list would replace the previous file.
    if (!rows.error().isEmpty()) return fail(QStringLiteral("lettura delle righe interrotta (%1)").arg(rows.error()));
    if (!writer->finish()) return fail(writer->error());
    if (progress) progress(result.rows, total);

    std::error_code ec;
    // Unlike QFile::rename, this replaces an existing target; the error_code overload reports
    // failure without throwing.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporaryPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec)
        return fail(QStringLiteral("il file non si può sostituire, forse è aperto in un altro programma (%1)")
                        .arg(QString::fromLocal8Bit(ec.message().c_str())));
    partial.done = true;
    result.ok = true;
    result.sheets = writer->sheets();
    result.cutCells = writer->cutCells();
    return result;
}

} // namespace zev::printing
