// A long PDF drawn on several threads and joined: the same pages with the same text as one thread draws, read back
// by pdftotext page by page; a part that fails or a run that is stopped leaves neither the document nor a part.
#include "printing/layout_parser.h"
#include "printing/parallel_pdf.h"
#include "printing/report_renderer.h"
#include "printing_fixture.h"
#include "report_fixture.h"
#include "seed/seed_store.h"

#include <QDir>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace zev::printing;
using zev::testing::pdfPages;
using zev::testing::pdfText;

namespace {

Layout layoutFrom(QByteArray json) {
    const LayoutResult r = parseLayout(json.replace('\'', '"'), QStringLiteral("prova.json"));
    if (!r) qFatal("%s", qPrintable(r.error));
    return *r.layout;
}

// 40 rows to a page, "Pagina n di m" in the header.
const QByteArray kList = "{'page': {'size': 'A4', 'margins': {'left': 15, 'top': 12, 'right': 15, 'bottom': 12}},"
                         " 'bands': {"
                         "  'pageHeader': {'height': 20, 'items': ["
                         "    {'type': 'text', 'x': 120, 'y': 0, 'w': 60, 'h': 8, 'align': 'right',"
                         "     'text': 'Pagina {{PageNumber}} di {{PageCount}}'}]},"
                         "  'detail': {'height': 6, 'items': ["
                         "    {'type': 'text', 'x': 0, 'y': 0, 'w': 100, 'h': 6, 'text': '{{RowNumber}} {{cognome}}'}]},"
                         "  'pageFooter': {'height': 10, 'items': ["
                         "    {'type': 'text', 'x': 0, 'y': 2, 'w': 180, 'h': 6, 'text': 'fine pagina {{PageNumber}}'}]}}}";
// 24 labels to a sheet.
const QByteArray kLabels = "{'kind': 'labels', 'page': {'size': 'A4'},"
                           " 'labels': {'width': 70, 'height': 35, 'columns': 3, 'rows': 8, 'top': 8.5},"
                           " 'bands': {'detail': {'height': 35, 'items': [{'type': 'text', 'x': 5, 'y': 5, 'w': 60,"
                           "  'h': 6, 'text': '{{RowNumber}} {{cognome}}'}]}}}";

QList<QVariantList> surnames(int n) {
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i) rows.append({QStringLiteral("ROSSI%1").arg(i, 5, 10, QLatin1Char('0'))});
    return rows;
}

QStringList pagesOf(const QString& pdf) {
    QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Page by page, so that a failure names the first page that differs.
void comparePages(const QString& joined, const QString& single) {
    const QStringList a = pagesOf(joined), b = pagesOf(single);
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        QVERIFY2(a.at(i) == b.at(i), qPrintable(QStringLiteral("page %1:\n%2\n---- one thread:\n%3").arg(i + 1).arg(
                                         a.at(i), b.at(i))));
    QCOMPARE(a.size(), b.size());
}

RenderResult oneThread(const Layout& layout, RowSource& rows, const QString& pdf, const RenderOptions& options) {
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    PagedDeviceCanvas canvas(writer);
    return renderReport(layout, rows, {}, canvas, options);
}

// A job over `rows`, counted first as the runner counts it; each thread gets a list of its own.
PdfInParts jobFor(const Layout& layout, const QList<QVariantList>& rows, int threads) {
    static const ReportVariables none;
    PdfInParts job;
    job.layout = &layout;
    job.variables = &none;
    job.options.today = QDate(2018, 12, 19);
    job.options.memo = std::make_shared<RenderMemo>();
    ListRowSource counting({QStringLiteral("cognome")}, rows);
    job.pages = countPages(layout, counting, none, job.options).pages;
    job.threads = threads;
    job.openRows = [rows](QString*) { return std::make_unique<ListRowSource>(QStringList{"cognome"}, rows); };
    return job;
}

QStringList leftIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

} // namespace

class PdfInPartsTest : public QObject {
    Q_OBJECT
private slots:
    void partsJoinToTheSamePages_data() {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("pages");
        QTest::newRow("pages all full") << kList << 40 * 60 << 4 << 60;
        QTest::newRow("one row on the last page") << kList << 40 * 60 + 1 << 3 << 61;
        QTest::newRow("more threads than pages") << kList << 100 << 8 << 3;
        QTest::newRow("labels, the last sheet partly used") << kLabels << 24 * 50 + 7 << 5 << 51;
    }
    void partsJoinToTheSamePages() {
        QFETCH(QByteArray, layout);
        QFETCH(int, rows);
        QFETCH(int, threads);
        QFETCH(int, pages);
        const Layout l = layoutFrom(layout);
        const QList<QVariantList> data = surnames(rows);
        QTemporaryDir dir;
        const PdfInParts job = jobFor(l, data, threads);
        QCOMPARE(job.pages, pages);
        const RenderResult r = renderPdfInParts(job, dir.filePath(QStringLiteral("parti.pdf")));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.pages, pages);
        QCOMPARE(r.rows, rows);
        ListRowSource all({QStringLiteral("cognome")}, data);
        QVERIFY(oneThread(l, all, dir.filePath(QStringLiteral("uno.pdf")), job.options).ok);
        QCOMPARE(pdfPages(dir.filePath(QStringLiteral("parti.pdf"))), pages);
        comparePages(dir.filePath(QStringLiteral("parti.pdf")), dir.filePath(QStringLiteral("uno.pdf")));
        QCOMPARE(leftIn(dir.path()), (QStringList{"parti.pdf", "uno.pdf"}));
    }

    // A thread that gets no rows fails the whole document with its reason; a person who stops the run gets
    // nothing either; neither leaves a part behind.
    void aFailedOrStoppedRunLeavesNothing() {
        const Layout l = layoutFrom(kList);
        const QList<QVariantList> data = surnames(40 * 80);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("parti.pdf"));

        PdfInParts failing = jobFor(l, data, 4);
        auto calls = std::make_shared<std::atomic<int>>(0);
        failing.openRows = [data, calls](QString* why) -> std::unique_ptr<RowSource> {
            if (++*calls == 3) {
                *why = QStringLiteral("il file di lavoro non si può rileggere");
                return nullptr;
            }
            return std::make_unique<ListRowSource>(QStringList{"cognome"}, data);
        };
        RenderResult r = renderPdfInParts(failing, pdf);
        QVERIFY(!r.ok);
        QVERIFY(!r.stopped);
        QVERIFY2(r.error.contains(QStringLiteral("il file di lavoro non si può rileggere")), qPrintable(r.error));
        QCOMPARE(leftIn(dir.path()), QStringList{});

        PdfInParts stopped = jobFor(l, data, 4);
        stopped.options.progress = [](qint64, qint64) { return false; };
        r = renderPdfInParts(stopped, pdf);
        QVERIFY(!r.ok);
        QVERIFY(r.stopped);
        QCOMPARE(leftIn(dir.path()), QStringList{});
    }

    // The address book of a card file of some hundreds of pages, through the runner from the information base:
    // on threads (no fallback to one thread on the way) and on one, the same pages with the same lines.
    void theAddressBookAsOneThreadDrawsIt() {
        zev::testing::ReportPlace f;
        QVERIFY(f.open());
        const zev::seed::SeedReport seeded = zev::seed::seedInformationBase(f.place.infoBase(), 4000, 11);
        QVERIFY2(seeded.error.isEmpty(), qPrintable(seeded.error));
        const ReportChain chain = f.chain(ReportRequest{});
        const QString joined = f.out.filePath(QStringLiteral("rubrica.pdf"));
        const QString single = f.out.filePath(QStringLiteral("rubrica-uno.pdf"));

        f.runner->environment().pdfThreads = 1;
        const RunOutcome one = f.runner->runToFile(chain, single);
        QVERIFY2(one.ok(), qPrintable(one.message));
        QVERIFY2(one.pages > 200, qPrintable(QString::number(one.pages)));

        f.runner->environment().pdfThreads = 5;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("PDF in parts")));
        const RunOutcome parts = f.runner->runToFile(chain, joined);
        QVERIFY2(parts.ok(), qPrintable(parts.message));
        QCOMPARE(parts.pages, one.pages);
        QCOMPARE(parts.rows, one.rows);
        comparePages(joined, single);
        QCOMPARE(leftIn(f.out.path()).filter(QStringLiteral(".part")), QStringList{});
    }
};

QTEST_MAIN(PdfInPartsTest)
#include "test_pdf_in_parts.moc"
