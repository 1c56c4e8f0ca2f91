#pragma once
// A file read in for an import, as rows of texts under the headings of its columns, whatever its format: a
// CSV text, a workbook's first sheet, or vCards (whose columns are the card fields their properties fill).
#include <QList>
#include <QString>
#include <QStringList>

namespace zev::importing {

enum class SourceKind { Csv, Spreadsheet, VCard };

struct SourceRow {
    int line = 0; // where the row begins in the file: its line (CSV, vCard) or its row on the sheet, from 1
    QStringList values;
};

struct ImportSource {
    SourceKind kind = SourceKind::Csv;
    QString encoding;  // how the text was read ("UTF-8", "UTF-8 con BOM", "Windows-1252"); empty for a workbook
    QChar separator;   // of a CSV text
    QStringList headings;
    QList<SourceRow> rows;
    QString error;     // why the file could not be read, in the user's words; empty when it was

    bool ok() const { return error.isEmpty(); }
    QString value(const SourceRow& row, int column) const { return row.values.value(column); }
};

// Reads a file by its contents and name: .xlsx and .xls workbooks, vCards (.vcf, or a text that begins with
// BEGIN:VCARD), anything else as CSV.
ImportSource readImportFile(const QString& path);

// The readers of each format, on the file's bytes.
ImportSource readCsv(const QByteArray& bytes);
ImportSource readVCards(const QByteArray& bytes);
ImportSource readXlsx(const QString& path);
ImportSource readXls(const QString& path);

} // namespace zev::importing
