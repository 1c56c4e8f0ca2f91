#pragma once
// Joins PDF files, in order, into one: every page of the first, then every page of the next. The page streams are
// copied as they are (neither unpacked nor packed again), so a join costs little beside drawing the pages.
#include <QString>
#include <QStringList>

namespace zev::printing {

struct PdfJoinResult {
    bool ok = false;
    QString error;          // the library's own text, for the diagnostics
    QList<int> partPages;   // the pages read from each file, in order
    int pages = 0;          // the pages of the joined file
};

// Writes `parts` joined into `file` (overwritten). The document information of the first part goes with it.
PdfJoinResult joinPdfFiles(const QStringList& parts, const QString& file);

// The pages of a PDF file; -1 when it cannot be read.
int pdfPageCount(const QString& file);

} // namespace zev::printing
