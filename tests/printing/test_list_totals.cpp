// The end and the groups of the lists as the runner prints them from a base: the contact list ordered by category
// heads each category (and organisation) and counts it, every list ends with its totals, and the simple participant
// list names the event its columns answer for.
#include "printing/printing_fixture.h"
#include "printing/report_fixture.h"

#include <QTest>

using namespace zev;
using namespace zev::printing;
using zev::testing::ReportPlace;

namespace {

// The text of the list shown by the preview, its words separated by single blanks.
QString shown(ReportPlace& f, const ReportRequest& r) {
    const RunOutcome out = f.runner->runChannel(r, f.context());
    if (!out.ok()) return QStringLiteral("<%1>").arg(out.message);
    if (!f.display->last.ok) return QStringLiteral("<%1>").arg(f.display->last.error);
    return zev::testing::pdfText(f.display->file()).simplified();
}

} // namespace

class TestListTotals : public QObject {
    Q_OBJECT
private slots:
    void theContactListShowsItsCategories_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const QStringList total{QStringLiteral("Totale schede: 5")};
        QTest::newRow("by surname") << 1 << total
                                    << QStringList{QStringLiteral("Categoria:"), QStringLiteral("Schede nella")};
        const QStringList categories{QStringLiteral("Categoria: CULTURA"), QStringLiteral("Categoria: SPORT"),
                                     QStringLiteral("Schede nella categoria: 3"),
                                     QStringLiteral("Schede nella categoria: 2")};
        QTest::newRow("by category") << 2 << categories + total << QStringList{QStringLiteral("Schede dell'ente")};
        // CULTURA: rossi and Bianchi at the Comune, Àlfieri without one; SPORT: Verdi at the Comune, de Luca without.
        QTest::newRow("by category and organisation")
            << 3
            << categories + total +
                   QStringList{QStringLiteral("Comune"), QStringLiteral("senza ente"),
                               QStringLiteral("Schede dell'ente: 2")}
            << QStringList();
    }
    void theContactListShowsItsCategories() {
        QFETCH(int, order);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest r;
        r.printType = PrintType::Elenco;
        r.order = order;
        const QString text = shown(f, r);
        for (const QString& p : present)
            QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" in ") + text));
        for (const QString& a : absent)
            QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" in ") + text));
        QCOMPARE(text.count(QStringLiteral("Categoria: CULTURA")), order == 1 ? 0 : 1);
        // A heading comes before its rows, the category's count after them.
        if (order > 1) {
            QVERIFY(text.indexOf(QStringLiteral("Categoria: CULTURA")) < text.indexOf(QStringLiteral("BIANCHI")));
            QVERIFY(text.indexOf(QStringLiteral("BIANCHI")) < text.indexOf(QStringLiteral("Schede nella categoria: 3")));
            QVERIFY(text.indexOf(QStringLiteral("Schede nella categoria: 3")) <
                    text.indexOf(QStringLiteral("Categoria: SPORT")));
        }
        QVERIFY(f.prompter.verifyDone());
    }

    // Event 3: rossi confirmed with 2 persons and present, Bianchi 2 persons not confirmed, Verdi confirmed with none.
    void participantListsEndWithTheirTotals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reportType");
        QTest::addColumn<QString>("totals");
        const QString event3 = QStringLiteral("Schede: 3 Conferme: 2 Persone: 4 Presenti: 1");
        QTest::newRow("detailed") << int(ReportKind::Participants) << 1 << event3;
        QTest::newRow("names") << int(ReportKind::Participants) << 2 << event3;
        QTest::newRow("roll") << int(ReportKind::Participants) << 3 << event3;
        QTest::newRow("with card data") << int(ReportKind::Participants) << 4 << event3;
        QTest::newRow("simple") << int(ReportKind::ParticipantsSimple) << 1 << event3;
    }
    void participantListsEndWithTheirTotals() {
        QFETCH(int, kind);
        QFETCH(int, reportType);
        QFETCH(QString, totals);
        ReportPlace f;
        QVERIFY(f.open());
        Table& cards = f.place.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(f.numbers.value(QStringLiteral("rossi"))));
        cards.setValue(QStringLiteral("pr03"), true);
        QVERIFY(cards.commit());
        ReportRequest r;
        r.kind = ReportKind(kind);
        r.reportType = reportType;
        r.eventFilter = true;
        r.event = 3;
        const QString text = shown(f, r);
        QVERIFY2(text.contains(totals), qPrintable(text));
        // The persons are the sum of the list's own column.
        QVERIFY(f.prompter.verifyDone());
    }

    // With no event chosen the simple list shows event 1's answers and says so; the detailed list, with the event
    // filter off, counts cards and persons only.
    void theEventAListAnswersFor() {
        ReportPlace f;
        QVERIFY(f.open());
        ReportRequest simple;
        simple.kind = ReportKind::ParticipantsSimple;
        QString text = shown(f, simple);
        QVERIFY2(text.contains(QStringLiteral("Dati dell'evento: Inaugurazione")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Schede: 5 Conferme: 0 Persone: 0 Presenti: 0")), qPrintable(text));
        simple.eventFilter = true;
        simple.event = 2;
        text = shown(f, simple);
        QVERIFY2(text.contains(QStringLiteral("Dati dell'evento: Festa")), qPrintable(text));

        ReportRequest detailed;
        detailed.kind = ReportKind::Participants;
        text = shown(f, detailed);
        // howmany as stored: rossi's 7.
        QVERIFY2(text.contains(QStringLiteral("Schede: 5 Persone: 7")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Conferme:")));
        QVERIFY(f.prompter.verifyDone());
    }
};

QTEST_MAIN(TestListTotals)
#include "test_list_totals.moc"
