/*
 * Builds the joined document from the page lists of the parts and writes it with the library's
 * writer. joinPdfFiles also notes how many pages each part gave, which renderPdfInParts compares
 * with the ranges it asked for. The library reports a missing or damaged file by an exception;
 * both functions here catch it and turn it into a failed result or -1.
 */
#include "printing/pdf_join.h"

#include <QFile>
#include <memory>
// The library's own smart pointers only, none of its older holder type.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <vector>

namespace zev::printing {

namespace {
std::string localPath(const QString& file) { return QFile::encodeName(file).toStdString(); }
} // namespace

PdfJoinResult joinPdfFiles(const QStringList& parts, const QString& file) {
    PdfJoinResult result;
    try {
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper joinedPages(joined);
        // A part's objects are copied when the joined file is written: every part stays open until then.
        std::vector<std::unique_ptr<QPDF>> inputs;
        for (const QString& part : parts) {
            auto input = std::make_unique<QPDF>();
            input->setSuppressWarnings(true);
            input->processFile(localPath(part).c_str());
            const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*input).getAllPages();
            // false appends the page at the end, which keeps the order of the parts.
            for (const QPDFPageObjectHelper& page : pages) joinedPages.addPage(page, false);
            result.partPages << int(pages.size());
            result.pages += int(pages.size());
            if (inputs.empty()) {
                QPDFObjectHandle info = input->getTrailer().getKey("/Info");
                // An object of another document has to be copied into this one before the trailer
                // can refer to it, and copyForeignObject takes indirect objects only.
                if (info.isIndirect()) joined.getTrailer().replaceKey("/Info", joined.copyForeignObject(info));
            }
            inputs.push_back(std::move(input));
        }
        QPDFWriter writer(joined, localPath(file).c_str());
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        result.ok = true;
    } catch (const std::exception& e) {
        // partPages and pages may already count the parts read before the fault, so only ok tells
        // whether the join was completed.
        result.ok = false;
        result.error = QString::fromLocal8Bit(e.what());
    }
    return result;
}

int pdfPageCount(const QString& file) {
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(localPath(file).c_str());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace zev::printing
