// Label stocks read from the makers' template files and the office's own, the layouts fitted to them, the first
// label of a used sheet, and the printers' offsets: measured on the PDF by programs we did not write.
#include "label_sheet_fixture.h"
#include "printing/label_calibration.h"
#include "printing/label_geometry.h"
#include "printing/label_stock.h"
#include "printing/layout_parser.h"
#include "printing/page_canvas.h"
#include "printing/report_renderer.h"

#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace zev::printing;
using namespace zev::testing;

namespace {

// The tests read the template files installed on the machine, so they need libglabels' templates
// at this path.
const QString kTemplates = QStringLiteral("/usr/share/libglabels-3.0/templates");

// The catalogue is read once for the whole run, from a program folder that doesn't exist, so no
// office stock can stand in for a maker's. A missing stock ends the run with qFatal, since QVERIFY
// can't be used in a function that returns a value.
LabelStock machineStock(const QString& id) {
    static const StockCatalogue catalogue = readStocks(QStringLiteral("/nonexistent"));
    const LabelStock* s = catalogue.find(id);
    if (!s) qFatal("stock %s not installed", qPrintable(id));
    return *s;
}

// Opening with WriteOnly alone empties an existing file, so a test can write the same path twice.
// The file is closed on return, and the content is on disk before the code under test reads it.
void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
}

// The canvas is declared after the writer and so goes first. Both are gone on return, which leaves
// a finished PDF for the measuring programs to open.
RenderResult renderToPdf(const Layout& layout, RowSource& rows, const QString& pdf, const RenderOptions& options = {}) {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    PagedDeviceCanvas canvas(writer);
    return renderReport(layout, rows, {}, canvas, options);
}

// Numbers are padded to three digits, NOME001 to NOME020, and hold no space. Each label of the
// address layout then prints exactly one word, and counting the words on a PDF counts its labels.
ListRowSource names(int n) {
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({QStringLiteral("NOME%1").arg(i, 3, 10, QLatin1Char('0'))});
    return ListRowSource({QStringLiteral("cognome")}, rows);
}

// A label of 70 x 35 mm with one text box and a line across its middle at 17.5 mm. The detail band
// is as high as the label, and the box's numbers scale to round values on the stocks used below.
const char* const kAddressLayout =
    R"({"kind": "labels", "page": {"size": "A4"},
        "labels": {"width": 70, "height": 35, "columns": 3, "rows": 8, "top": 8.5},
        "bands": {"detail": {"height": 35, "items": [
          {"type": "text", "x": 7, "y": 3.5, "w": 56, "h": 7, "text": "{{cognome}}"},
          {"type": "line", "x1": 0, "y1": 17.5, "x2": 70, "y2": 17.5}]}}})";

} // namespace

class TestLabelStocks : public QObject {
    Q_OBJECT
private slots:
    // A number without a unit is in points, 72 to the inch: 181.4 x 25.4 / 72 = 63.994 mm. Zero is
    // a valid length, because a grid may start at the paper's edge, but a negative one is refused.
    void lengthsInTheTemplatesUnits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("mm");
        QTest::newRow("mm") << "17.8mm" << true << 17.8;
        QTest::newRow("cm") << "0.7cm" << true << 7.0;
        QTest::newRow("in") << "2.5in" << true << 63.5;
        QTest::newRow("pt") << "72pt" << true << 25.4;
        QTest::newRow("bare is points") << "181.4" << true << 63.994;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("leading dot") << ".5in" << true << 12.7;
        QTest::newRow("blank") << "" << false << 0.0;
        QTest::newRow("negative") << "-3mm" << false << 0.0;
        QTest::newRow("unknown unit") << "3px" << false << 0.0;
        QTest::newRow("unit alone") << "mm" << false << 0.0;
        QTest::newRow("two numbers") << "3 4mm" << false << 0.0;
    }
    void lengthsInTheTemplatesUnits() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, mm);
        double got = -1;
        QCOMPARE(lengthMm(text, got), ok);
        // The value is checked only for a text that was accepted. The tolerance covers the
        // expected figures, which are rounded to three decimals.
        if (ok) QVERIFY2(qAbs(got - mm) < 0.001, qPrintable(QString::number(got)));
    }

    // Two real files of the installed templates: one in millimetres, one whose Avery sheet is an equivalent of
    // another and written in bare points, with gaps between its labels.
    void aRealTemplateFileIsReadBack() {
        const StockFile igepa = readTemplateFile(kTemplates + QStringLiteral("/igepa-templates.xml"));
        QVERIFY2(igepa.ok(), qPrintable(igepa.error));
        // Looks in the file's own list and not in a catalogue, so a stock of the same name from
        // another file can't answer. A stock not found stops the whole run.
        const auto found = [](const StockFile& f, const QString& id) {
            for (const LabelStock& s : f.stocks)
                if (s.id == id) return s;
            qFatal("%s not read", qPrintable(id));
        };
        const LabelStock s = found(igepa, QStringLiteral("Igepa EA-700x360"));
        QCOMPARE(s.grid.width, 70.0);
        QCOMPARE(s.grid.height, 36.0);
        QCOMPARE(s.grid.columns, 3);
        QCOMPARE(s.grid.rows, 8);
        QCOMPARE(s.grid.left, 0.0);
        QCOMPARE(s.grid.top, 4.5);
        QCOMPARE(s.grid.columnGap, 0.0);
        QCOMPARE(s.grid.rowGap, 0.0);
        QCOMPARE(s.description, QStringLiteral("Rectangular labels"));

        const StockFile avery = readTemplateFile(kTemplates + QStringLiteral("/avery-iso-templates.xml"));
        QVERIFY2(avery.ok(), qPrintable(avery.error));
        const LabelStock l = found(avery, QStringLiteral("Avery L7160"));
        // One point in millimetres. The Avery figures go through this factor and are compared with
        // a tolerance, while the Igepa ones are written in millimetres and compared directly.
        const double pt = 25.4 / 72;
        QVERIFY(qAbs(l.grid.width - 181.4 * pt) < 1e-6);
        QVERIFY(qAbs(l.grid.height - 108.0 * pt) < 1e-6);
        QCOMPARE(l.grid.columns, 3);
        QCOMPARE(l.grid.rows, 7);
        QVERIFY(qAbs(l.grid.left - 21.2 * pt) < 1e-6);
        QVERIFY(qAbs(l.grid.top - 43.9 * pt) < 1e-6);
        // The template gives the pitch from one label to the next, the grid keeps the gap between
        // them: 187.2 - 181.4 = 5.8 points, about 2.05 mm.
        QVERIFY(qAbs(l.grid.columnGap - (187.2 - 181.4) * pt) < 1e-6);
        QCOMPARE(l.grid.rowGap, 0.0);
        QVERIFY(qAbs(l.round - 5 * pt) < 1e-6);
        // Nothing but A4 sheets of one rectangular grid.
        for (const StockFile* f : {&igepa, &avery})
            for (const LabelStock& st : f->stocks)
                QVERIFY2(gridProblem(st.grid).isEmpty(), qPrintable(st.id));
        // Templates that don't fit the one-grid rule must be listed as skipped, so that a maker's
        // missing stock can be explained.
        QVERIFY(!avery.skipped.isEmpty());
    }

    void templatesThatAreNotOneA4GridAreLeftOut() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prova-templates.xml"));
        // BUONA is sound and UGUALE borrows its measures; the other seven each break one rule.
        // ORFANA names a template that isn't there, LETTER has another paper, TONDA is round, DUE
        // has two grids, FUORI needs 3 x 80 = 240 mm of a 210 mm sheet, ACCAVALLATE has a pitch of
        // 60 mm under labels 80 mm wide, and MISURA has a width that is no number.
        write(path, R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Prova" part="BUONA" size="A4" _description="Buona">
    <Label-rectangle id="0" width="2.5in" height="1cm" round="1mm">
      <Layout nx="2" ny="3" x0="10mm" y0="20mm" dx="70mm" dy="12mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Prova" part="UGUALE" equiv="BUONA"/>
  <Template brand="Prova" part="ORFANA" equiv="NESSUNA"/>
  <Template brand="Prova" part="LETTER" size="US-Letter"><Label-rectangle id="0" width="1in" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle></Template>
  <Template brand="Prova" part="TONDA" size="A4"><Label-round id="0" radius="10mm">
    <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-round></Template>
  <Template brand="Prova" part="DUE" size="A4"><Label-rectangle id="0" width="10mm" height="10mm">
    <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/><Layout nx="1" ny="1" x0="50mm" y0="0" dx="0" dy="0"/>
  </Label-rectangle></Template>
  <Template brand="Prova" part="FUORI" size="A4"><Label-rectangle id="0" width="80mm" height="10mm">
    <Layout nx="3" ny="1" x0="0" y0="0" dx="80mm" dy="0"/></Label-rectangle></Template>
  <Template brand="Prova" part="ACCAVALLATE" size="A4"><Label-rectangle id="0" width="80mm" height="10mm">
    <Layout nx="2" ny="1" x0="0" y0="0" dx="60mm" dy="0"/></Label-rectangle></Template>
  <Template brand="Prova" part="MISURA" size="A4"><Label-rectangle id="0" width="ten" height="10mm">
    <Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle></Template>
</Glabels-templates>)");
        const StockFile f = readTemplateFile(path);
        QVERIFY2(f.ok(), qPrintable(f.error));
        QStringList ids;
        for (const LabelStock& s : f.stocks)
            ids << s.id;
        QCOMPARE(ids, (QStringList{QStringLiteral("Prova BUONA"), QStringLiteral("Prova UGUALE")}));
        // Measured on UGUALE, which has no label of its own: 2.5 in is 63.5 mm, and the gaps are
        // pitch less size, 70 - 63.5 = 6.5 mm across and 12 - 10 = 2 mm down.
        QCOMPARE(f.stocks.at(1).grid.width, 63.5);
        QCOMPARE(f.stocks.at(1).grid.columnGap, 70 - 63.5);
        QCOMPARE(f.stocks.at(1).grid.rowGap, 2.0);
        QCOMPARE(f.skipped.size(), 7);
        // The reason has to name the template, the attribute and the text found, so that the line
        // can be looked up in the file.
        QVERIFY(f.skipped.join('\n').contains(QStringLiteral("Prova MISURA: width=\"ten\" non è una misura")));

        // Two different failures: this text breaks off in the middle of a tag and isn't XML at
        // all, while the next is well formed but has another root element and gets a message of
        // its own.
        write(path, "<Glabels-templates><Template brand=\"x\"");
        QVERIFY(!readTemplateFile(path).ok());
        write(path, "<html/>");
        QCOMPARE(readTemplateFile(path).error, QStringLiteral("non è un file di modelli di etichette"));
    }

    void anOfficeStockFile_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Mixes plain numbers, which are millimetres, with texts that carry a unit. Without dx the
        // pitch is the label's width, so the column gap is 0. The grid just fits the sheet: 0.5 +
        // 8 x 37 = 296.5 mm of 297.
        QTest::newRow("sound") << QByteArray(R"({"name": " Ufficio  70x37 ", "width": "70mm", "height": 37,
            "columns": 3, "rows": 8, "x0": 0, "y0": "0.05cm", "dy": "37mm"})")
                               << QString();
        QTest::newRow("no name") << QByteArray(R"({"width": 70, "height": 37, "columns": 3, "rows": 8, "x0": 0,
            "y0": 0})") << QStringLiteral("manca \"name\", il nome del tipo di etichette");
        QTest::newRow("bad unit") << QByteArray(R"({"name": "a", "width": "70px", "height": 37, "columns": 3,
            "rows": 8, "x0": 0, "y0": 0})")
                                  << QStringLiteral("\"width\" non è una misura (\"70mm\", \"2.5in\", ...)");
        QTest::newRow("no columns") << QByteArray(R"({"name": "a", "width": 70, "height": 37, "columns": 0,
            "rows": 8, "x0": 0, "y0": 0})")
                                    << QStringLiteral("\"columns\" deve essere un numero intero da 1 a 100");
        // The message gives how far the grid reaches from the paper's corner, margins included: 1
        // + 3 x 70 = 211 mm and 9 + 8 x 37 = 305 mm, against 210 x 297.
        QTest::newRow("off the sheet") << QByteArray(R"({"name": "a", "width": 70, "height": 37, "columns": 3,
            "rows": 8, "x0": 1, "y0": 9})")
                                       << QStringLiteral("la griglia (211 x 305 mm) esce dal foglio A4");
        // A pitch of 60 mm under a width of 70 would make neighbouring labels overlap by 10 mm.
        QTest::newRow("pitch under the label") << QByteArray(R"({"name": "a", "width": 70, "height": 37,
            "columns": 3, "rows": 8, "x0": 0, "y0": 0, "dx": 60})")
                                               << QStringLiteral("etichette più larghe o più alte del loro passo");
        QTest::newRow("not json") << QByteArray("name = a") << QStringLiteral("JSON non valido (illegal value)");
    }
    void anOfficeStockFile() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ufficio.json"));
        write(path, json);
        const StockFile f = readOfficeStock(path);
        QCOMPARE(f.error, error);
        if (!error.isEmpty()) {
            // A file with an error gives no stock at all, not one with the unreadable measure left
            // at some default.
            QVERIFY(f.stocks.isEmpty());
            return;
        }
        QCOMPARE(f.stocks.size(), 1);
        const LabelStock& s = f.stocks.first();
        // The blanks around the name are dropped and the double one inside becomes single. The
        // name is the id that find looks for, so stray spaces mustn't make it a different stock.
        QCOMPARE(s.id, QStringLiteral("Ufficio 70x37"));
        QCOMPARE(s.grid.top, 0.5);
        QCOMPARE(s.grid.columnGap, 0.0);
        QCOMPARE(s.caption(), QStringLiteral("Ufficio 70x37 - 70 x 37 mm, 3 x 8 (24 per foglio)"));
    }

    // The office's folder in the program folder: its own stocks and its copies of template files, before the
    // machine's; what it cannot read is said, not dropped in silence.
    void theOfficeFolderComesFirstAndSaysWhatItCannotRead() {
        QTemporaryDir program;
        const QDir own(officeStockFolder(program.path()));
        QVERIFY(QDir().mkpath(own.path()));
        // The same name as the maker's stock but with a top of 3 mm instead of 4.5, so the value
        // found later tells which of the two was taken.
        write(own.filePath(QStringLiteral("ufficio.json")),
              R"({"name": "Igepa EA-700x360", "width": 70, "height": 36, "columns": 3, "rows": 8, "x0": 0, "y0": 3})");
        write(own.filePath(QStringLiteral("rotto.json")), "{");
        QVERIFY(QFile::copy(kTemplates + QStringLiteral("/herma-iso-templates.xml"),
                            own.filePath(QStringLiteral("herma-iso-templates.xml"))));
        // With an empty second argument only the office's folder is read. This list is the
        // baseline for the order checked in the full catalogue below.
        const StockCatalogue onlyOwn = readStocks(program.path(), {});
        QVERIFY(onlyOwn.find(QStringLiteral("Igepa EA-700x360")));
        QVERIFY(onlyOwn.stocks.size() > 10); // the copied maker's file
        // The broken file costs only itself: the other two in the folder are still read.
        QCOMPARE(onlyOwn.problems.size(), 1);
        QVERIFY(onlyOwn.problems.first().contains(QStringLiteral("rotto.json: JSON non valido")));

        const StockCatalogue all = readStocks(program.path());
        QVERIFY(all.stocks.size() > 300);
        QCOMPARE(all.find(QStringLiteral("Igepa EA-700x360"))->grid.top, 3.0); // the office's, not the maker's
        // The office's come first, then the machine's.
        qsizetype firstMachine = -1;
        // From the first machine stock on, each one must be the machine's, and none before it may
        // be. One office stock further down would break the equality.
        for (qsizetype i = 0; i < all.stocks.size(); ++i) {
            const bool machine = all.stocks.at(i).origin.startsWith(kTemplates);
            if (machine && firstMachine < 0) firstMachine = i;
            QVERIFY2(machine == (firstMachine >= 0), qPrintable(all.stocks.at(i).id));
        }
        // An equivalent in the office's copy may name a template of another maker's file: it is found there too.
        QVERIFY(firstMachine >= onlyOwn.stocks.size());
        QVERIFY(all.find(QStringLiteral("Avery L7160")));
        // An unknown name gives a null pointer, so a caller must test the result before using it.
        QVERIFY(!all.find(QStringLiteral("Nessuno")));
    }

    void layoutBlocksScaleToTheStock() {
        const LayoutResult parsed = parseLayout(kAddressLayout, QStringLiteral("prova.json"));
        QVERIFY2(parsed, qPrintable(parsed.error));
        LabelStock badge;
        badge.id = QStringLiteral("Badge");
        // The margins go top first, then left: 11 and 15. The grid is centred on A4: 15 + 2 x 90 +
        // 15 = 210 mm across and 11 + 5 x 55 + 11 = 297 mm down.
        badge.grid = LabelGrid{90, 55, 2, 5, 11, 15, 0, 0};
        const Layout l = onStock(*parsed.layout, badge);
        // The detail band must follow the label's height, or the rows would no longer step from
        // label to label.
        QCOMPARE(l.detail.height, 55.0);
        QCOMPARE(l.labels.columns, 2);
        QCOMPARE(l.labels.left, 15.0);
        const QRectF text = l.detail.items.at(0).rect;
        // Across, positions and widths grow by 90 / 70: 7 becomes 9 and 56 becomes 72. Down, they
        // grow by 55 / 35 on their own: 3.5 becomes 5.5 and 7 becomes 11.
        QVERIFY(qAbs(text.x() - 9.0) < 1e-9);
        QVERIFY(qAbs(text.width() - 72.0) < 1e-9);
        QVERIFY(qAbs(text.y() - 5.5) < 1e-9);
        QVERIFY(qAbs(text.height() - 11.0) < 1e-9);
        const QLineF middle = l.detail.items.at(1).line;
        // The middle line stays in the middle, 17.5 x 55 / 35 = 27.5 mm, and still reaches the
        // label's full width.
        QVERIFY(qAbs(middle.y1() - 27.5) < 1e-9 && qAbs(middle.x2() - 90) < 1e-9);
        // Type sizes are the layout's: fitting a text is the layout's business.
        QCOMPARE(l.detail.items.at(0).font.size, parsed.layout->detail.items.at(0).font.size);
    }

    // The test page's outlines, measured on a 300 dpi picture: the first label's left and top edges and the last
    // label's right and bottom edges where the template puts them, moved by the printer's offset.
    void outlinesLandWhereTheTemplateSays_data() {
        QTest::addColumn<QString>("stock");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::newRow("mm, no offset") << "Igepa EA-700x360" << 0 << 0;
        QTest::newRow("points with gaps, no offset") << "Avery L7160" << 0 << 0;
        // Offsets are whole tenths of a millimetre, positive to the right and down: 15 and -8 move
        // the page 1.5 mm right and 0.8 mm up.
        QTest::newRow("offset right and up") << "Avery L7160" << 15 << -8;
        QTest::newRow("offset left and down") << "Igepa EA-700x360" << -12 << 25;
    }
    void outlinesLandWhereTheTemplateSays() {
        QFETCH(QString, stock);
        QFETCH(int, dx);
        QFETCH(int, dy);
        const LabelStock s = machineStock(stock);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
        ListRowSource rows = outlineRows(s);
        RenderOptions options;
        // The renderer takes millimetres, so the printer's tenths are converted first.
        options.labelOffsetMm = PrinterOffset{dx, dy}.mm();
        const RenderResult r = renderToPdf(outlineLayout(s), rows, pdf, options);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, 1);
        const QImage page = sheetPicture(pdf, dir.path());
        QVERIFY(!page.isNull());
        const LabelGrid& g = s.grid;
        const double ox = dx / 10.0, oy = dy / 10.0;
        const double left = g.left + ox, top = g.top + oy;
        // There is one gap fewer than there are columns, since the gaps lie only between labels.
        // For Igepa this is 3 x 70 = 210 mm, and 208.8 with the offset of -12.
        const double right = g.left + g.columns * g.width + (g.columns - 1) * g.columnGap + ox;
        const double bottom = g.top + g.rows * g.height + (g.rows - 1) * g.rowGap + oy;
        // The scans run through the middle of a label's side, clear of its corners, which may be
        // rounded.
        const double firstRowMiddle = top + g.height / 2, firstColumnMiddle = left + g.width / 2;
        const double lastRowMiddle = bottom - g.height / 2, lastColumnMiddle = right - g.width / 2;
        const auto near = [](double measured, double expected) {
            return QStringLiteral("measured %1 mm, expected %2 mm").arg(measured).arg(expected);
        };
        const double l = firstDarkMm(page, true, firstRowMiddle, 0, firstColumnMiddle);
        const double t = firstDarkMm(page, false, firstColumnMiddle, 0, firstRowMiddle);
        // The far edges are looked for from the paper's edge inwards, 210 mm across and 297 down,
        // so the first dark point met is the outermost line.
        const double rr = firstDarkMm(page, true, lastRowMiddle, 210, lastColumnMiddle);
        const double b = firstDarkMm(page, false, lastColumnMiddle, 297, lastRowMiddle);
        // A label edge on the paper's edge cannot be moved off it: those are only checked when on the page.
        if (left > 0.2) QVERIFY2(qAbs(l - left) <= 0.2, qPrintable(near(l, left)));
        // 0.2 mm is a little over two pixels at 300 dpi. Top and bottom need no condition, because
        // both stocks leave a margin there that is larger than the offsets tried.
        QVERIFY2(qAbs(t - top) <= 0.2, qPrintable(near(t, top)));
        // Igepa without an offset ends exactly at 210 mm and is left out here; moved 1.2 mm to the
        // left it ends at 208.8 and is checked.
        if (right < 209.8) QVERIFY2(qAbs(rr - right) <= 0.2, qPrintable(near(rr, right)));
        QVERIFY2(qAbs(b - bottom) <= 0.2, qPrintable(near(b, bottom)));
        // Between two labels of the grid with a gap, the paper stays blank.
        if (g.columnGap > 1) {
            // The middle of the first gap, read from 1 mm inside the grid's top to 1 mm inside its
            // bottom. A negative result means that no dark point was met. Igepa has no gap and
            // skips this.
            const double gap = left + g.width + g.columnGap / 2;
            QVERIFY(firstDarkMm(page, false, gap, top + 1, bottom - 1) < 0);
        }
    }

    // A sheet with five labels used: the first card goes on the sixth, the pages count the labels left blank, and a
    // later page alone (a preview, a print of a range) holds the same cards as in the whole print.
    void aStartPositionSkipsTheUsedLabels() {
        const LayoutResult parsed = parseLayout(kAddressLayout, QStringLiteral("prova.json"));
        QVERIFY(parsed);
        const Layout layout = onStock(*parsed.layout, machineStock(QStringLiteral("Igepa EA-700x360")));
        const StartPosition start{2, 3};
        QVERIFY(startProblem(start, layout.labels).isEmpty());
        // Rows and columns count from 1, slots from 0 along each row: (2 - 1) x 3 + (3 - 1) = 5,
        // which is also the number of labels skipped.
        QCOMPARE(start.slot(layout.labels), 5);
        RenderOptions options;
        options.firstLabel = start.slot(layout.labels);
        // The same source serves the count, the whole print and the single page below, so each
        // pass must begin again at the first row.
        ListRowSource rows = names(20);
        // 5 skipped and 20 printed labels make 25 places, one more than the 24 of a sheet.
        // Counting must use the same options as printing, or the two would disagree.
        QCOMPARE(countPages(layout, rows, {}, options).pages, 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("etichette.pdf"));
        const RenderResult r = renderToPdf(layout, rows, pdf, options);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, 2);
        QCOMPARE(pdfPages(pdf), 2);
        const QList<PlacedWord> words = placedWords(pdf);
        QCOMPARE(words.size(), 20);
        const PlacedWord first = words.first();
        QCOMPARE(first.text, QStringLiteral("NOME001"));
        // Row 2, column 3 of the Igepa sheet: 140..210 mm across, 40.5..76.5 mm down.
        QVERIFY2(first.mm.left() >= 140 && first.mm.right() <= 210 && first.mm.top() >= 40.5 &&
                     first.mm.bottom() <= 76.5,
                 qPrintable(QStringLiteral("%1,%2").arg(first.mm.left()).arg(first.mm.top())));
        // 19 labels are left on the first sheet: the 20th card opens the second, at its top left.
        const PlacedWord last = words.last();
        QCOMPARE(last.text, QStringLiteral("NOME020"));
        QCOMPARE(last.page, 2);
        QVERIFY(last.mm.left() < 70 && last.mm.top() >= 4.5 && last.mm.bottom() <= 40.5);

        const QString second = dir.filePath(QStringLiteral("seconda.pdf"));
        QPdfWriter writer(second);
        PagedDeviceCanvas device(writer);
        // The range counts pages from 0, so 1 to 1 is the second page alone. The report still runs
        // from its first row, which is what keeps NOME020 on this page.
        PageRangeCanvas range(device, 1, 1);
        QVERIFY(renderReport(layout, rows, {}, range, options).ok);
        const QList<PlacedWord> alone = placedWords(second);
        QCOMPARE(alone.size(), 1);
        QCOMPARE(alone.first().text, QStringLiteral("NOME020"));
    }

    void aStartPositionOffTheSheetIsRefused_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("problem");
        // Row 8, column 3 is the last label of the sheet and still a valid start, though only one
        // card fits on that sheet.
        QTest::newRow("last label") << 8 << 3 << QString();
        QTest::newRow("row 0") << 0 << 1 << "La riga di partenza deve essere tra 1 e 8.";
        QTest::newRow("row past the sheet") << 9 << 1 << "La riga di partenza deve essere tra 1 e 8.";
        QTest::newRow("column past the sheet") << 1 << 4 << "La colonna di partenza deve essere tra 1 e 3.";
    }
    void aStartPositionOffTheSheetIsRefused() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, problem);
        // The default grid has 3 columns and 8 rows, which are the limits named in the messages.
        QCOMPARE(startProblem(StartPosition{row, column}, LabelGrid{}), problem);
    }

    void calibrationIsKeptPerPrinter() {
        QTemporaryDir program;
        LabelCalibration c;
        // A missing file is the normal state of a new workstation and loads as success. Only a
        // file that is there but can't be read makes load fail.
        QVERIFY(c.load(program.path())); // no file yet: no offsets
        QCOMPARE(c.offset(QStringLiteral("Ufficio")), PrinterOffset{});
        QVERIFY(c.setOffset(QStringLiteral("Ufficio"), {12, -7}));
        // 200 tenths, 20 mm, is the limit in either direction and is itself allowed. The slash and
        // spaces in the name have to survive the file.
        QVERIFY(c.setOffset(QStringLiteral("Piano 2 / HP"), {-200, 200}));
        // A refused offset leaves the earlier one in place: -200 and 200 are read back below.
        QVERIFY(!c.setOffset(QStringLiteral("Piano 2 / HP"), {201, 0}));
        QVERIFY(c.save(program.path()));
        // Blanks around the printer's name don't count in the lookup.
        QCOMPARE(printerOffset(program.path(), QStringLiteral(" Ufficio ")), (PrinterOffset{12, -7}));
        QCOMPARE(printerOffset(program.path(), QStringLiteral("Piano 2 / HP")), (PrinterOffset{-200, 200}));
        QCOMPARE(printerOffset(program.path(), kNoPrinter), PrinterOffset{});
        // An offset back to zero removes the printer.
        LabelCalibration again;
        // Loaded before the change, because save writes what this object holds: the other printer
        // must be in it to stay in the file.
        QVERIFY(again.load(program.path()));
        QVERIFY(again.setOffset(QStringLiteral("Ufficio"), {}));
        QVERIFY(again.save(program.path()));
        QCOMPARE(again.offsets().keys(), QStringList{QStringLiteral("Piano 2 / HP")});

        // A file that cannot be read is said, and never written over with the offsets lost.
        write(LabelCalibration::fileIn(program.path()), R"({"printers": [{"printer": "X", "x": 1.5, "y": 0}]})");
        // Offsets are whole tenths, so the 1.5 in the file is refused, not rounded.
        LabelCalibration damaged;
        QString error;
        QVERIFY(!damaged.load(program.path(), &error));
        QVERIFY(error.contains(QStringLiteral("spostamento non valido")));
        // After a failed load the object refuses to save, since it doesn't hold the offsets that
        // are still in the file.
        QVERIFY(!damaged.save(program.path(), &error));
        QFile f(LabelCalibration::fileIn(program.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Looks at the raw text, because the file must still hold what it held before the refused
        // save.
        QVERIFY(f.readAll().contains("1.5"));
    }
};

QTEST_MAIN(TestLabelStocks)
#include "test_label_stocks.moc"
