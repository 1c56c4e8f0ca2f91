// A report as the preview and the printer see it: the page count from a pass that draws nothing (and reads no row
// unless groups need them), one page drawn by a run that stops after it, page ranges on the printer.
#include "printing/layout_parser.h"
#include "printing/report_document.h"
#include "printing/report_runner.h"
#include "printing_fixture.h"

#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace zev::printing;
using zev::testing::pdfPages;
using zev::testing::pdfText;

namespace {

// Rows of a list that count how many were read and how often the list was started again.
class CountingRows final : public RowSource {
public:
    // With perGroup left at 0 the list has no categories and next() leaves categoria null. A
    // positive value puts that many consecutive rows under one category.
    CountingRows(int n, int perGroup = 0) : m_n(n), m_perGroup(perGroup) {}
    qint64 read = 0;
    int rewinds = 0;
    QStringList fields() const override { return {QStringLiteral("cognome"), QStringLiteral("categoria")}; }
    qint64 count() const override { return m_n; }
    bool rewind() override {
        ++rewinds;
        m_next = 0;
        return true;
    }
    // Moves on without touching `read`, so the tests can tell rows jumped over from rows fetched.
    // A jump past the end is refused whole and leaves the position as it was; one that lands
    // exactly on the end succeeds.
    bool skip(qint64 n) override {
        if (n > m_n - m_next) return false;
        m_next += int(n);
        return true;
    }
    bool next(QVariantList& values) override {
        if (m_next >= m_n) return false;
        ++read;
        // The index is zero-based and the surname one-based, padded to three digits: after
        // skip(40) the next row is ROSSI041. The category is a whole division, so with seven to a
        // group rows 0 to 6 are CAT0 and row 99 is CAT14.
        const int i = m_next++;
        values = {QStringLiteral("ROSSI%1").arg(i + 1, 3, 10, QLatin1Char('0')),
                  m_perGroup ? QStringLiteral("CAT%1").arg(i / m_perGroup) : QString()};
        return true;
    }

private:
    int m_n;
    int m_perGroup;
    int m_next = 0;
};

// Taken by value because replace() changes the array in place. Every single quote becomes a double
// one, so a layout written here cannot hold an apostrophe in its texts. A layout that does not
// parse ends the whole test program through qFatal, not just one test.
Layout layoutFrom(QByteArray json) {
    const LayoutResult r = parseLayout(json.replace('\'', '"'), QStringLiteral("prova.json"));
    if (!r) qFatal("%s", qPrintable(r.error));
    return *r.layout;
}

// 40 lines to a page: 297 - 12 - 12 - 20 (header) - 13 (footer) = 240 mm of 6 mm lines.
const QByteArray kList = "{'page': {'size': 'A4', 'margins': {'left': 15, 'top': 12, 'right': 15, 'bottom': 12}},"
                         " 'bands': {"
                         "  'pageHeader': {'height': 20, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 180, 'h': 8,"
                         "     'text': 'Pagina {{PageNumber}} di {{PageCount}}'}]},"
                         "  'detail': {'height': 6, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 6,"
                         "     'text': '{{cognome}}'}]},"
                         "  'pageFooter': {'height': 13, 'items': []}}}";

// The page leaves the same 240 mm as kList, but each category also takes a 30 mm header. A group
// of seven needs 30 + 7 * 6 = 72 mm; three take 216 mm, and the 24 mm left cannot hold a fourth
// header. Dividing the rows by 40 would therefore give the wrong count.
const QByteArray kGrouped = "{'page': {'size': 'A4', 'margins': {'left': 15, 'top': 12, 'right': 15, 'bottom': 12}},"
                            " 'bands': {"
                            "  'pageHeader': {'height': 20, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 180,"
                            "     'h': 8, 'text': 'Pagina {{PageNumber}} di {{PageCount}}'}]},"
                            "  'groups': [{'key': '{{categoria}}', 'header': {'height': 30, 'items': [{'type': 'text',"
                            "     'x': 0, 'y': 0, 'w': 100, 'h': 8, 'text': '{{categoria}}'}]}}],"
                            "  'detail': {'height': 6, 'items': [{'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 6,"
                            "     'text': '{{cognome}}'}]},"
                            "  'pageFooter': {'height': 13, 'items': []}}}";

// The pages of a layout over rows, as the runner hands them to the display.
class LayoutPages final : public ReportPages {
public:
    // Keeps references only: the layout and the rows must outlive this object. The tests declare
    // layout, rows, pages and document in that order, so they are destroyed in the reverse one.
    LayoutPages(const Layout& layout, RowSource& rows) : m_layout(layout), m_rows(rows) {}
    const Layout& layout() const override { return m_layout; }
    qint64 rows() const override { return m_rows.count(); }
    RenderResult render(PageCanvas& canvas) override { return renderReport(m_layout, m_rows, {}, canvas); }
    RenderResult render(PageCanvas& canvas, int knownPageCount) override {
        RenderOptions options;
        options.knownPageCount = knownPageCount;
        return renderReport(m_layout, m_rows, {}, canvas, options);
    }
    RenderResult count() override { return countPages(m_layout, m_rows, {}); }

private:
    const Layout& m_layout;
    RowSource& m_rows;
};

// Draws one page of the document into a one-page PDF, for pdftotext to read.
QString pageText(ReportDocument& doc, int index, const QString& pdf, bool* ok) {
    {
        // The inner block ends the painter first and the writer after it, which completes the PDF
        // before pdfText opens it.
        QPdfWriter writer(pdf);
        // The same 300 dpi as the whole print that aPageDrawnAloneIsThePageOfTheWholePrint
        // compares with, since font measures depend on the resolution. It gives paintPage a scale
        // of 300 / 25.4, about 11.8 dots per mm.
        writer.setResolution(300);
        QPainter painter(&writer);
        *ok = doc.paintPage(index, painter, writer.logicalDpiX() / 25.4);
    }
    return pdfText(pdf);
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data fills the table for the slot
// of the same name, which then runs once per row of it.
class TestReportDocument : public QObject {
    Q_OBJECT
private slots:
    void countingAPlainListReadsNoRow() {
        const Layout layout = layoutFrom(kList);
        CountingRows rows(100);
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        // 100 rows at 40 a page: two full pages and one of 20 rows.
        QCOMPARE(doc.pageCount(), 3);
        QCOMPARE(rows.read, 0);
        QCOMPARE(doc.pageCount(), 3); // counted once
        QCOMPARE(doc.passes(), 1);
        QCOMPARE(doc.pageLayout().fullRect(QPageLayout::Millimeter).size().toSize(), QSize(210, 297));
    }

    // Without groups the count is a division; it must give the pages that drawing them gives, at the edges too.
    void theCountOfAPlainListIsThePagesDrawn_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // 3 across by 8 down is 24 labels a sheet, so the 25th opens a second one.
        const QByteArray labels =
            "{'kind': 'labels', 'page': {'size': 'A4'}, 'labels': {'width': 70, 'height': 35, 'columns': 3, 'rows': 8},"
            " 'bands': {'detail': {'height': 35, 'items': [{'type': 'text', 'x': 2, 'y': 2,"
            " 'w': 60, 'h': 8, 'text': '{{cognome}}'}]}}}";
        // An empty list still counts as one page, where a bare division rounded up would give 0.
        QTest::newRow("no rows") << kList << 0 << 1;
        QTest::newRow("one") << kList << 1 << 1;
        QTest::newRow("one page full") << kList << 40 << 1;
        QTest::newRow("one more") << kList << 41 << 2;
        QTest::newRow("two full") << kList << 80 << 2;
        QTest::newRow("labels 24") << labels << 24 << 1;
        QTest::newRow("labels 25") << labels << 25 << 2;
    }

    void theCountOfAPlainListIsThePagesDrawn() {
        QFETCH(QByteArray, json);
        QFETCH(int, rows);
        QFETCH(int, pages);
        const Layout layout = layoutFrom(json);
        CountingRows source(rows);
        LayoutPages report(layout, source);
        ReportDocument doc(report);
        QCOMPARE(doc.pageCount(), pages);
        // Must stand before the print below, which does read the rows.
        QCOMPARE(source.read, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
        {
            QPdfWriter writer(pdf);
            QVERIFY(doc.print(writer));
        }
        QCOMPARE(pdfPages(pdf), pages);
    }

    void countingAGroupedListAgreesWithTheDrawnOne() {
        const Layout layout = layoutFrom(kGrouped);
        CountingRows rows(100, 7); // 15 groups: where their headers fall decides the pages
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        const int counted = doc.pageCount();
        // A group's header falls where its key changes, so the counting pass has to read each of
        // the 100 rows, and reads it once.
        QCOMPARE(rows.read, 100);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tutto.pdf"));
        {
            QPdfWriter writer(pdf);
            QVERIFY(doc.print(writer));
        }
        QCOMPARE(pdfPages(pdf), counted);
        QCOMPARE(doc.lastPrint().pages, counted);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Pagina %1 di %1").arg(counted)));
    }

    void onePageIsDrawnByARunThatStopsAfterIt() {
        const Layout layout = layoutFrom(kList);
        CountingRows rows(200); // 5 pages
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        QTemporaryDir dir;
        bool ok = false;
        // paintPage counts pages from 0: index 1 is the sheet that prints "Pagina 2" and holds
        // rows 41 to 80. The checks on ROSSI040 and ROSSI081 catch a page that starts or ends one
        // row off.
        const QString second = pageText(doc, 1, dir.filePath(QStringLiteral("p2.pdf")), &ok);
        QVERIFY2(ok, qPrintable(doc.error()));
        QVERIFY(second.contains(QStringLiteral("Pagina 2 di 5")));
        QVERIFY(second.contains(QStringLiteral("ROSSI041")));
        QVERIFY(second.contains(QStringLiteral("ROSSI080")));
        QVERIFY(!second.contains(QStringLiteral("ROSSI040")));
        QVERIFY(!second.contains(QStringLiteral("ROSSI081")));
        // Every page of a list without groups holds 40 rows: the rows before it are skipped, those after it never
        // read.
        QVERIFY2(rows.read <= 41, qPrintable(QString::number(rows.read)));
        // Set back to zero so that the figure below covers the last page alone. There it is
        // exactly 40, because no row follows ROSSI200 to show that the page is full.
        rows.read = 0;
        const QString last = pageText(doc, 4, dir.filePath(QStringLiteral("p5.pdf")), &ok);
        QVERIFY(ok);
        QVERIFY(last.contains(QStringLiteral("Pagina 5 di 5")));
        QVERIFY(last.contains(QStringLiteral("ROSSI161")));
        QVERIFY(last.contains(QStringLiteral("ROSSI200")));
        QVERIFY(!last.contains(QStringLiteral("ROSSI160")));
        QCOMPARE(rows.read, 40);
    }

    // A page drawn alone is the page of the whole print, with groups (read up to it) and without (skipped to).
    void aPageDrawnAloneIsThePageOfTheWholePrint_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("perGroup");
        QTest::newRow("plain") << kList << 0;
        QTest::newRow("grouped") << kGrouped << 7;
    }

    void aPageDrawnAloneIsThePageOfTheWholePrint() {
        QFETCH(QByteArray, json);
        QFETCH(int, perGroup);
        const Layout layout = layoutFrom(json);
        // 130 rows make four pages of the plain list, 40 + 40 + 40 + 10, the fewest the check
        // below accepts.
        CountingRows rows(130, perGroup);
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        QTemporaryDir dir;
        const QString all = dir.filePath(QStringLiteral("all.pdf"));
        {
            QPdfWriter writer(all);
            writer.setResolution(300);
            QVERIFY(doc.print(writer));
        }
        const int count = doc.pageCount();
        QVERIFY(count >= 4);
        // The second page and the last one, as zero-based indexes. With at least four pages they
        // are different sheets with others between them.
        for (int k : {1, count - 1}) {
            // pdftotext numbers pages from 1, hence k + 1 as both first and last page; the final
            // "-" sends the text to standard output.
            const QString whole =
                zev::testing::runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(k + 1),
                                       QStringLiteral("-l"), QString::number(k + 1), all, QStringLiteral("-")})
                    .out;
            bool ok = false;
            const QString alone = pageText(doc, k, dir.filePath(QStringLiteral("p%1.pdf").arg(k)), &ok);
            QVERIFY(ok);
            QCOMPARE(alone, whole);
        }
    }

    void aPageBeyondTheEndIsRefused() {
        const Layout layout = layoutFrom(kList);
        CountingRows rows(10);
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        QImage image(10, 10, QImage::Format_ARGB32);
        QPainter painter(&image);
        // Ten rows fill one page, so index 1 does not exist. The message names it as people count,
        // "pagina 2", and the refusal costs no row, because a plain list is counted without
        // reading.
        QVERIFY(!doc.paintPage(1, painter, 1));
        QVERIFY(doc.error().contains(QStringLiteral("pagina 2")));
        QCOMPARE(rows.read, 0);
    }

    void aPageRangeGoesToThePrinterAlone() {
        const Layout layout = layoutFrom(kList);
        CountingRows rows(200);
        LayoutPages pages(layout, rows);
        ReportDocument doc(pages);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
        {
            QPdfWriter writer(pdf);
            // First and last page are zero-based and both included: 1 to 2 gives the second and
            // third sheets, rows 41 to 120. They keep their numbers within the full report, "2 di
            // 5" and "3 di 5", rather than starting again from 1.
            QVERIFY(doc.print(writer, 1, 2));
        }
        QCOMPARE(pdfPages(pdf), 2);
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(QStringLiteral("Pagina 2 di 5")));
        QVERIFY(text.contains(QStringLiteral("Pagina 3 di 5")));
        QVERIFY(!text.contains(QStringLiteral("ROSSI040")));
        QVERIFY(!text.contains(QStringLiteral("ROSSI121")));
        QVERIFY2(rows.read <= 81,
                 qPrintable(QString::number(rows.read))); // the pages 2 and 3, and the row that ends them
    }
};

// Supplies main() with the Qt application object that fonts and painters need. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReportDocument)
#include "test_report_document.moc"
