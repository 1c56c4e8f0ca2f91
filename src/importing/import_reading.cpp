/*
 * Opens a file chosen for import and hands it to the reader for its kind, going by the suffix or
 * the first bytes, with CSV for whatever is not recognised.
 */
#include "importing/import_source.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

namespace zev::importing {

ImportSource readImportFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportSource none;
        none.error = QStringLiteral("Impossibile leggere il file %1.").arg(QDir::toNativeSeparators(path));
        return none;
    }
    // Peeking leaves the position at the start, so readAll below still gets the whole file.
    const QByteArray head = file.peek(8);
    // A zip (PK) or an OLE2 compound file is a workbook whatever its name says.
    if (suffix == QLatin1String("xlsx") || head.startsWith("PK\x03\x04")) return readXlsx(path);
    if (suffix == QLatin1String("xls") || head.startsWith("\xD0\xCF\x11\xE0")) return readXls(path);
    const QByteArray bytes = file.readAll();
    // A read that breaks off may still return some bytes, so the error is checked before they are
    // parsed as if complete.
    if (file.error() != QFileDevice::NoError) {
        ImportSource none;
        none.error = QStringLiteral("Impossibile leggere il file %1.").arg(QDir::toNativeSeparators(path));
        return none;
    }
    const QByteArray start = bytes.left(64).trimmed().toUpper();
    if (suffix == QLatin1String("vcf") || start.startsWith("BEGIN:VCARD") || start.startsWith("\xEF\xBB\xBF" "BEGIN:VCARD"))
        return readVCards(bytes);
    return readCsv(bytes);
}

} // namespace zev::importing
