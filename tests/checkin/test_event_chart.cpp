// The event's chart: arrivals grouped by ten minutes from the log's live entries, the funnel's figures from
// the cards, and the picture itself, written as a PNG and looked at pixel by pixel, and printed to a PDF that
// pdftotext reads.
#include "checkin/event_chart.h"
#include "infobase/infobase.h"
#include "infobase/queries/checkin_log.h"
#include "printing/printing_fixture.h"
#include "support/workplace.h"

#include <QImage>
#include <QPdfWriter>
#include <QTest>

using namespace zev;
using namespace zev::checkin;

namespace {

const QDateTime kAt(QDate(2026, 12, 18), QTime(19, 0));

int pixelsOf(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixelColor(x, y) == colour) ++n;
    return n;
}

} // namespace

class TestEventChart : public QObject {
    Q_OBJECT

private slots:
    void tenMinuteSteps() {
        const QList<QPair<QDateTime, int>> entries{{kAt.addSecs(60), 2}, {kAt.addSecs(9 * 60 + 59), 1},
                                                   {kAt.addSecs(35 * 60), 3}};
        const auto steps = arrivalsPerTenMinutes(entries);
        QCOMPARE(steps.size(), 4); // 19:00, 19:10 (empty), 19:20 (empty), 19:30
        QCOMPARE(steps[0], qMakePair(kAt, 3));
        QCOMPARE(steps[1].second, 0);
        QCOMPARE(steps[3], qMakePair(kAt.addSecs(30 * 60), 3));
        QVERIFY(arrivalsPerTenMinutes({}).isEmpty());
    }

    void chartFromTheLog() {
        test::Workplace w;
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QList<qint64> cards;
        for (int i = 0; i < 4; ++i)
            cards << w.addCard({{"cognome", QStringLiteral("Ospite %1").arg(i)},
                                {"e05", 1},
                                {"ce05", i < 3 ? 1 : 0},
                                {"cn05", i == 3 ? 1 : 0},
                                {"np05", 2}});
        w.addCard({{"cognome", "Muto"}, {"e05", 1}});
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            ScanRecord s;
            s.card = cards[i];
            s.slot = 5;
            s.station = 1;
            s.scanId = newScanId();
            s.when = kAt.addSecs(i * 700);
            s.entrance = QStringLiteral("A");
            QCOMPARE(recordScan(db, s).verdict, ScanOutcome::Verdict::Entered);
            ids << s.scanId;
        }
        ScanRecord by;
        by.station = 1;
        by.scanId = newScanId();
        by.when = kAt.addSecs(3000);
        QCOMPARE(annulEntry(db, ids[2], by).verdict, AnnulOutcome::Verdict::Annulled);

        const EventChartData data = readEventChart(db, 5, QStringLiteral("Concerto"));
        QCOMPARE(data.invited, 5);
        QCOMPARE(data.answered, 4);
        QCOMPARE(data.confirmedPersons, 6);
        QCOMPARE(data.presentPersons, 4);
        QCOMPARE(data.arrivals.size(), 2); // 19:00 and 19:10; the annulled 19:23 entry is no arrival
        QCOMPARE(data.arrivals[0].second, 2);
        QCOMPARE(data.arrivals[1].second, 2);

        // The PNG: the title's size, the four funnel colours and the amber arrival bars are there.
        const QString png = w.root() + QStringLiteral("grafico.png");
        QVERIFY(saveEventChartPng(data, png, 900, 600));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(900, 600));
        for (const QColor& c : {QColor(0x42, 0x65, 0x9e), QColor(0x2e, 0x86, 0xab), QColor(0x43, 0xa0, 0x47),
                                QColor(0xf5, 0x9e, 0x0b)})
            QVERIFY2(pixelsOf(image, c) > 100, qPrintable(c.name()));
        // Each bar is as wide as its figure: 5 invited cards against 4 answers and 6 confirmed persons.
        const auto barWidth = [&image](const QColor& c) {
            int widest = 0;
            for (int y = 0; y < image.height(); ++y) {
                int n = 0;
                for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == c;
                widest = std::max(widest, n);
            }
            return widest;
        };
        const int invited = barWidth(QColor(0x42, 0x65, 0x9e));
        QVERIFY(invited > barWidth(QColor(0x2e, 0x86, 0xab)));
        QVERIFY(invited < barWidth(QColor(0x43, 0xa0, 0x47)));

        // The printed page, read by pdftotext.
        const QString pdf = w.root() + QStringLiteral("grafico.pdf");
        {
            QPdfWriter writer(pdf);
            EventChartDocument document(data);
            QVERIFY(document.print(writer));
        }
        const QString text = zev::testing::pdfText(pdf);
        for (const char* word : {"Concerto", "Invitati", "Risposte", "Confermati (persone)", "Presenti (persone)", "19:00"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
    }
};

QTEST_MAIN(TestEventChart)
#include "test_event_chart.moc"
