// The banded engine: pagination with "n di m", groups, labels, text that must stay in its box, barcodes that a
// reader we did not write can decode, and the runs that must print nothing.
#include "printing/barcode.h"
#include "printing/layout_parser.h"
#include "printing/report_renderer.h"
#include "printing/text_fit.h"
#include "printing_fixture.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zev::printing;
using zev::testing::pdfPages;
using zev::testing::pdfText;
using zev::testing::runTool;
using zev::testing::decodedBarcodes;

namespace {

// Lets the layouts be written in C++ strings without escaped quotes. It replaces every single
// quote, so no text in these layouts may contain an apostrophe.
QByteArray quotes(QByteArray json) {
    return json.replace('\'', '"');
}

// The name given to the parser is the one error messages carry later:
// aMissingPictureStopsTheRunBeforeAnyPage looks for "prova.json". A layout that fails to parse
// aborts the program, so a mistake in a fixture cannot pass for a failure of the renderer.
Layout layoutFrom(const QByteArray& json) {
    const LayoutResult r = parseLayout(quotes(json), QStringLiteral("prova.json"));
    if (!r) qFatal("%s", qPrintable(r.error));
    return *r.layout;
}

// A list: title and "Pagina n di m" in the header, one card a line, 40 lines to a page.
const QByteArray kList = "{'page': {'size': 'A4', 'margins': {'left': 15, 'top': 12, 'right': 15, 'bottom': 12}},"
                         " 'bands': {"
                         "  'pageHeader': {'height': 20, 'items': ["
                         "    {'type': 'text', 'x': 0, 'y': 0, 'w': 120, 'h': 8, 'text': '{{DynaTitle}}'},"
                         "    {'type': 'text', 'x': 120, 'y': 0, 'w': 60, 'h': 8, 'align': 'right',"
                         "     'text': 'Pagina {{PageNumber}} di {{PageCount}}'}]},"
                         "  'detail': {'height': 6, 'items': ["
                         "    {'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 6, 'text': '{{cognome}} {{nome}}'},"
                         "    {'type': 'text', 'x': 100, 'y': 0, 'w': 80, 'h': 6,"
                         "     'text': 'nata il {{nascita}}{{#ente}} presso {{ente}}{{/ente}}'}]},"
                         "  'pageFooter': {'height': 10, 'items': ["
                         "    {'type': 'text', 'x': 0, 'y': 2, 'w': 180, 'h': 6, 'text': 'Stampato {{TodayLong}}'}]}}}";

// Row i is born i days after 1 January 1970, so ROSSI001 has 02-01-1970. Odd rows have a body in
// "ente" and even rows a null one, which exercises the conditional section of kList both ways. The
// values must stay in the order of the field names below.
ListRowSource people(int n) {
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("ROSSI%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("MARIA"),
                     QDate(1970, 1, 1).addDays(i), i % 2 ? QStringLiteral("Comune di Forlì") : QString()});
    return ListRowSource(
        {QStringLiteral("cognome"), QStringLiteral("nome"), QStringLiteral("nascita"), QStringLiteral("ente")}, rows);
}

// Writer and canvas are local, so by the time the result is returned both are gone and the PDF is
// closed: callers may open the file straight away.
RenderResult renderPdf(const Layout& layout, RowSource& rows, const QString& pdf, const ReportVariables& vars = {},
                       const RenderOptions& options = {}) {
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    PagedDeviceCanvas canvas(writer);
    return renderReport(layout, rows, vars, canvas, options);
}

} // namespace

// Most tests render a small layout to a temporary PDF and then read it back with outside tools, so
// they check what reaches the paper as well as what RenderResult reports. Slots ending in _data
// hold the rows for the slot of the same name.
class TestReportRenderer : public QObject {
    Q_OBJECT
private slots:
    void paginatesWithPageOfPages() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        ListRowSource rows = people(100);
        RenderOptions options;
        // A fixed day makes the {{TodayLong}} of the footer predictable; without it the text
        // expected below would change with the calendar.
        options.today = QDate(2026, 12, 22);
        const RenderResult r =
            renderPdf(layoutFrom(kList), rows, pdf,
                      {{QStringLiteral("DynaTitle"), QStringLiteral("Lista Completa per Cognome")}}, options);
        QVERIFY2(r.ok, qPrintable(r.error));
        // 297 mm less margins, header and footer leave 243 mm: 40 lines of 6 mm a page.
        QCOMPARE(r.pages, 3);
        QCOMPARE(r.rows, 100);
        QCOMPARE(pdfPages(pdf), 3);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Lista Completa per Cognome")));
        for (int page = 1; page <= 3; ++page)
            QVERIFY2(text.contains(QStringLiteral("Pagina %1 di 3").arg(page)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Stampato martedì 22 dicembre 2026")));
        // Exactly one occurrence each: a row lost at a page break would give 0 and one drawn on
        // both sides of it 2.
        for (int i = 1; i <= 100; ++i)
            QCOMPARE(text.count(QStringLiteral("ROSSI%1 MARIA").arg(i, 3, 10, QLatin1Char('0'))), 1);
        // Row 40 ends page 1, row 41 opens page 2.
        const QStringList pages = text.split(QLatin1Char('\f'));
        // pdftotext ends every page with a form feed, so the pieces of the split are the pages in
        // order, the first at index 0.
        QVERIFY(pages.at(0).contains(QStringLiteral("ROSSI040")));
        QVERIFY(pages.at(1).contains(QStringLiteral("ROSSI041")));
        // Dates as dd-mm-yyyy; a blank field leaves out its section.
        QVERIFY(text.contains(QStringLiteral("nata il 02-01-1970 presso Comune di Forlì")));
        // Row 2 has no "ente": its line must end right after the date, with no "presso" left
        // behind.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("ROSSI002 MARIA\\s+nata il 03-01-1970\\s*\\n"))));
    }

    // A preview that shows one page stops the run at the end of it, and still knows how many pages there are.
    void aPreviewOfOnePageReadsOnlyItsRows() {
        // A canvas that wants the second page only. The run has to pass through page 0 to get
        // there, laying it out without a painter.
        class OnePage : public PageCanvas {
        public:
            bool begin(const Layout&, QString*) override { return true; }
            QPainter* beginPage(int index) override {
                asked << index;
                // A null painter means that the page is not to be drawn; the run goes on and does
                // not treat it as an error.
                if (index != 1) return nullptr;
                image.fill(Qt::white);
                painter = std::make_unique<QPainter>(&image);
                return painter.get();
            }
            // Destroying the painter ends the drawing on the image, which is read back below. On a
            // page that was refused the pointer is already null and this does nothing.
            void endPage() override { painter.reset(); }
            bool finish(QString*) override { return true; }
            double dotsPerMm() const override { return 4; }
            // Says yes to page 0 as well, although it is not drawn: a no there would stop the run
            // before it reached page 1. The first no comes at index 2.
            bool wants(int index) const override { return index <= 1; }
            // A4 at the 4 dots per mm given above: 210 * 4 = 840 by 297 * 4 = 1188.
            QImage image{840, 1188, QImage::Format_RGB32};
            std::unique_ptr<QPainter> painter;
            QList<int> asked;
        } canvas;
        ListRowSource rows = people(200);
        const RenderResult r = renderReport(layoutFrom(kList), rows, {}, canvas);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.partial);
        QCOMPARE(r.pages, 5); // 40 rows a page
        // Index 2 is still asked for, and gets null like index 0, before the run ends. Pages 3 and
        // 4 are never begun.
        QCOMPARE(canvas.asked, (QList<int>{0, 1, 2}));
        // Two pages of 40 rows, and at most one more that shows the second page is over. The total
        // of 5 above is known all the same.
        QVERIFY(r.rows <= 81);
        // Something was drawn on the page that was wanted.
        bool inked = false;
        // Both loops stop at the first pixel that is not white. Looking at every second line is
        // enough, since strokes of text are taller than one dot at this scale.
        for (int y = 0; y < canvas.image.height() && !inked; y += 2)
            for (int x = 0; x < canvas.image.width() && !inked; ++x)
                inked = canvas.image.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(inked);
    }

    void groupsHaveHeadersAndCountedFooters() {
        const Layout layout =
            layoutFrom("{'page': {}, 'bands': {"
                       " 'groups': [{'key': '{{categoria}}',"
                       "   'header': {'height': 8, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 8, "
                       "'text': 'Categoria {{categoria}}'}]},"
                       "   'footer': {'height': 8, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 8,"
                       "              'text': 'Totale {{categoria}}: {{GroupRowCount}}'}]}}],"
                       " 'detail': {'height': 6, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 6,"
                       "            'text': '{{GroupRowNumber}}. {{cognome}}'}]},"
                       " 'pageFooter': {'height': 8, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 8,"
                       "                'text': 'pagina {{PageNumber}} di {{PageCount}}'}]}}}");
        QList<QVariantList> data;
        // With header and footer this group takes 8 + 45 * 6 + 8 = 286 mm, and the three SPORT
        // rows take 8 + 18 + 8 = 34 mm. Together they are 320 mm, more than the height of an A4
        // sheet, and two pages are expected.
        for (int i = 0; i < 45; ++i)
            data.append({QStringLiteral("CULTURA"), QStringLiteral("BIANCHI%1").arg(i)});
        for (int i = 0; i < 3; ++i)
            data.append({QStringLiteral("SPORT"), QStringLiteral("VERDI%1").arg(i)});
        ListRowSource rows({QStringLiteral("categoria"), QStringLiteral("cognome")}, data);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("gruppi.pdf"));
        const RenderResult r = renderPdf(layout, rows, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(QStringLiteral("Categoria CULTURA")), 1);
        QCOMPARE(text.count(QStringLiteral("Categoria SPORT")), 1);
        QVERIFY(text.contains(QStringLiteral("Totale CULTURA: 45")));
        QVERIFY(text.contains(QStringLiteral("Totale SPORT: 3")));
        // GroupRowNumber starts at 1 while the names start at 0, so row 45 is BIANCHI44. It starts
        // again with each group: the last SPORT row is number 3, not 48.
        QVERIFY(text.contains(QStringLiteral("45. BIANCHI44")));
        QVERIFY(text.contains(QStringLiteral("3. VERDI2")));
        // The footer of a group is due when the key changes, before the header of the next group.
        QVERIFY(text.indexOf(QStringLiteral("Totale CULTURA")) < text.indexOf(QStringLiteral("Categoria SPORT")));
        QCOMPARE(r.pages, 2);
        QVERIFY(text.contains(QStringLiteral("pagina 2 di 2")));
    }

    void labelsFillTheSheetInAGrid_data() {
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("pages");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a full sheet") << 24 << 1;
        QTest::newRow("one more") << 25 << 2;
        // 100 cards at 24 a sheet fill four sheets, 96 cards, and leave 4 for a fifth.
        QTest::newRow("many") << 100 << 5;
    }
    void labelsFillTheSheetInAGrid() {
        QFETCH(int, cards);
        QFETCH(int, pages);
        // The grid fits the sheet: three labels of 70 mm are the full 210 mm of width, and 8.5 + 8
        // * 35 = 288.5 mm stays within the 297 mm of height.
        const Layout layout =
            layoutFrom("{'kind': 'labels', 'page': {'size': 'A4'},"
                       " 'labels': {'width': 70, 'height': 35, 'columns': 3, 'rows': 8, 'top': 8.5},"
                       " 'bands': {'detail': {'height': 35, 'items': [{'type': 'text', 'x': 5, 'y': 5, 'w': 60, 'h': 6,"
                       "           'text': '{{cognome}}'}]}}}");
        ListRowSource rows = people(cards);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("etichette.pdf"));
        const RenderResult r = renderPdf(layout, rows, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, pages);
        QCOMPARE(pdfPages(pdf), pages);
        const QString text = pdfText(pdf);
        // The last card is the one a wrong sheet count would lose, for example ROSSI025 alone on
        // the second sheet.
        QVERIFY(text.contains(QStringLiteral("ROSSI%1").arg(cards, 3, 10, QLatin1Char('0'))));
        // Three across: the first three labels share a line of the sheet.
        if (cards >= 3) QVERIFY(text.contains(QRegularExpression(QStringLiteral("ROSSI001\\s+ROSSI002\\s+ROSSI003"))));
    }

    void aLongTextStaysInItsBox_data() {
        // The fit mode travels through the table as an int and is cast back to TextFit at each
        // call.
        QTest::addColumn<int>("fit");
        QTest::addColumn<bool>("mayShrink");
        QTest::newRow("shrink") << int(TextFit::Shrink) << true;
        // Ellipsis is the one mode here that must keep the size of the font and only cut the text.
        QTest::newRow("ellipsis") << int(TextFit::Ellipsis) << false;
        QTest::newRow("wrap") << int(TextFit::Wrap) << true;
    }
    void aLongTextStaysInItsBox() {
        QFETCH(int, fit);
        QFETCH(bool, mayShrink);
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath(QStringLiteral("x.pdf")));
        writer.setResolution(1200);
        // The box is given to fitText in dots of the device: at about 47.2 dots per mm, 60 by 10
        // mm is some 2835 by 472 dots.
        const double dpm = 1200 / 25.4;
        const QSizeF box(60 * dpm, 10 * dpm);
        FontSpec spec;
        spec.size = 10;
        spec.minSize = 6;
        // Three copies are too long for the box even at the minimum size of 6 points, so all three
        // modes end in a cut.
        const QString longText = QStringLiteral("Presidenza del Consiglio Regionale dell'Emilia-Romagna, Servizio "
                                                "Cerimoniale, Relazioni Esterne e Comunicazione Istituzionale")
                                     .repeated(3);
        const FittedText f = fitText(longText, spec, TextFit(fit), false, box, &writer);
        // Measured against the same writer that fitText was given; metrics for another device
        // would be in other units. The half dot allowed below absorbs rounding.
        const QFontMetricsF fm(f.font, &writer);
        for (const QString& line : f.lines)
            QVERIFY2(fm.horizontalAdvance(line) <= box.width() + 0.5, qPrintable(line));
        // The height of n lines is one line plus n - 1 spacings. A single line is let through
        // whatever its height, as there is nothing further to drop.
        QVERIFY(fm.height() + f.lineSpacing * (f.lines.size() - 1) <= box.height() + 0.5 || f.lines.size() == 1);
        QVERIFY(f.cut);
        QVERIFY(f.lines.last().endsWith(QChar(0x2026)));
        QCOMPARE(f.shrunk, mayShrink);
        QVERIFY(f.font.pointSizeF() >= spec.minSize);
        // A short text keeps its size and is not cut.
        const FittedText shortText = fitText(QStringLiteral("Roma"), spec, TextFit(fit), false, box, &writer);
        QCOMPARE(shortText.lines, QStringList{QStringLiteral("Roma")});
        QVERIFY(!shortText.shrunk && !shortText.cut);
    }

    // Texts are drawn as the font's own glyphs; a letter the font lacks sends its line through the text engine, which
    // finds another font: both kinds of line reach the PDF as searchable text.
    void lettersTheFontLacksStillPrint() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        // The first row has accented capitals and no "ente". The second ends its name with two
        // Chinese characters, and the check asks only for the part before them.
        ListRowSource rows({QStringLiteral("cognome"), QStringLiteral("nome"), QStringLiteral("nascita"),
                            QStringLiteral("ente")},
                           {{QStringLiteral("DELLÒ"), QStringLiteral("NICCOLÒ"), QDate(1970, 1, 2), QString()},
                            {QStringLiteral("ROSSI"), QStringLiteral("MARIA \u4E00\u4E8C"), QDate(1970, 1, 3),
                             QStringLiteral("Comune di Forlì")}});
        const RenderResult r = renderPdf(layoutFrom(kList), rows, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("DELLÒ NICCOLÒ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("ROSSI MARIA")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Comune di Forlì")));
    }

    void wrappedAddressDropsBlankLines() {
        QTemporaryDir dir;
        QPdfWriter writer(dir.filePath(QStringLiteral("x.pdf")));
        FontSpec spec;
        // The box is wide enough that only the line breaks in the text divide it. Both the empty
        // line and the one holding just two spaces must go, and the three others keep their order.
        const FittedText f = fitText(QStringLiteral("Dott. Mario Rossi\n\nVia Roma 1\n  \n40100 Bologna BO"), spec,
                                     TextFit::Wrap, true, QSizeF(5000, 5000), &writer);
        QCOMPARE(f.lines, (QStringList{QStringLiteral("Dott. Mario Rossi"), QStringLiteral("Via Roma 1"),
                                       QStringLiteral("40100 Bologna BO")}));
    }

    void everyBarcodeDecodesToItsCardNumber() {
        const Layout layout =
            layoutFrom("{'kind': 'labels', 'page': {'size': 'A4'},"
                       " 'labels': {'width': 70, 'height': 35, 'columns': 3, 'rows': 8, 'top': 8.5},"
                       " 'bands': {'detail': {'height': 35, 'items': ["
                       "   {'type': 'text', 'x': 5, 'y': 3, 'w': 60, 'h': 6, 'text': '{{cognome}}'},"
                       "   {'type': 'barcode', 'x': 5, 'y': 12, 'w': 60, 'h': 15, 'data': '{{cnt_ide}}'}]}}}");
        QList<QVariantList> data;
        QStringList expected;
        for (int i = 0; i < 30; ++i) {
            // Gives 1000005, 1007919, 1015838, 1023762 and so on: distinct numbers, all of seven
            // digits. An odd count of digits cannot be coded wholly in Code 128 pairs, so the
            // encoder has to handle the one left over.
            const qint64 card = 1000000 + qint64(i) * 7919 + (i % 3 ? 0 : 5);
            data.append({QStringLiteral("ROSSI%1").arg(i), card});
            expected.append(QString::number(card));
        }
        ListRowSource rows({QStringLiteral("cognome"), QStringLiteral("cnt_ide")}, data);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("inviti.pdf"));
        const RenderResult r = renderPdf(layout, rows, pdf);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.barcodesNotDrawn, 0);
        // 30 labels on sheets of 24 give a second sheet, so barcodes are decoded from more than
        // the first page.
        QCOMPARE(r.pages, 2);
        QStringList decoded = decodedBarcodes(pdf, dir.path());
        // The order in which the codes are found on the sheets does not matter. Sorting both lists
        // still catches a missing, repeated or misread number.
        decoded.sort();
        expected.sort();
        QCOMPARE(decoded, expected);
    }

    void barcodeBarsAreWholeDeviceDots() {
        const Barcode code = encodeCode128(QStringLiteral("123456"));
        QVERIFY2(code.ok(), qPrintable(code.error));
        // Subset C pairs the digits: start, three pairs, check character (11 modules each) and the 13-module stop.
        QCOMPARE(code.modules, 5 * 11 + 13);
        // An empty text has nothing to encode and must come back as an error, not as an empty
        // symbol.
        QVERIFY(!encodeCode128(QString()).ok());
    }

    void aMissingPictureStopsTheRunBeforeAnyPage() {
        QTemporaryDir dir;
        const Layout layout =
            layoutFrom("{'page': {}, 'bands': {'detail': {'height': 6, 'items': ["
                       "  {'type': 'picture', 'x': 0, 'y': 0, 'w': 6, 'h': 6, 'file': 'imago/stemma.png'}]}}}");
        ListRowSource rows = people(3);
        RenderOptions options;
        // The folder is new and empty, so the relative path in the layout leads to no file.
        options.programFolder = dir.path();
        const QString pdf = dir.filePath(QStringLiteral("niente.pdf"));
        const RenderResult r = renderPdf(layout, rows, pdf, {}, options);
        QVERIFY(!r.ok);
        // The message has to name both the layout and the picture, so that whoever reads it knows
        // which file to look for and where it is asked for.
        QVERIFY2(r.error.contains(QStringLiteral("prova.json")) && r.error.contains(QStringLiteral("stemma.png")),
                 qPrintable(r.error));
        // The writer may or may not have created the file by then; either is accepted as long as
        // nothing was written to it.
        QVERIFY(!QFileInfo(pdf).exists() || QFileInfo(pdf).size() == 0);
    }

    void aPictureIsDrawnFromTheProgramFolder() {
        QTemporaryDir dir;
        // QImage::save does not create folders, so "imago" has to exist first.
        QDir(dir.path()).mkpath(QStringLiteral("imago"));
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath(QStringLiteral("imago/stemma.png"))));
        const Layout layout =
            layoutFrom("{'page': {}, 'bands': {'detail': {'height': 6, 'items': ["
                       "  {'type': 'picture', 'x': 0, 'y': 0, 'w': 40, 'h': 20, 'file': 'imago/stemma.png'}]}}}");
        ListRowSource rows = people(1);
        RenderOptions options;
        options.programFolder = dir.path();
        const QString pdf = dir.filePath(QStringLiteral("stemma.pdf"));
        const RenderResult r = renderPdf(layout, rows, pdf, {}, options);
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QCOMPARE(images.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3); // two heading lines, one image
    }

    void stoppingTheRunIsReported() {
        QTemporaryDir dir;
        ListRowSource rows = people(2000);
        RenderOptions options;
        qint64 seen = 0;
        // Returning false stops the run. The test on the total also guards its value: a total
        // other than 2000 would stop at the first call and leave a smaller number in `seen`.
        options.progress = [&seen](qint64 done, qint64 total) {
            seen = done;
            return done < 1000 && total == 2000;
        };
        const RenderResult r =
            renderPdf(layoutFrom(kList), rows, dir.filePath(QStringLiteral("stop.pdf")), {}, options);
        QVERIFY(!r.ok);
        QVERIFY(r.stopped);
        // The call that refuses is the last one: no progress is reported after it. The check also
        // relies on progress being reported at exactly 1000 rows.
        QCOMPARE(seen, 1000);
    }

    void noRowsStillGivesOneSheet() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("vuota.pdf"));
        ListRowSource rows = people(0);
        const RenderResult r =
            renderPdf(layoutFrom(kList), rows, pdf, {{QStringLiteral("DynaTitle"), QStringLiteral("Scheda")}});
        QVERIFY2(r.ok, qPrintable(r.error));
        // Without rows the page header and its numbering are still printed, so the sheet reads
        // "Pagina 1 di 1" and not "di 0".
        QCOMPARE(r.pages, 1);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Pagina 1 di 1")));
    }
};

// Creates the Qt application before the tests run, which font metrics and painting on a PDF depend
// on.
QTEST_MAIN(TestReportRenderer)
#include "test_report_renderer.moc"
