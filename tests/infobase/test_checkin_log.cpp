// The check-in log on both stores: a base written before it existed gets it when opened; entries, repeats and
// annulments with the card's present mark in the same commit; a scan merged twice recorded once; an edit on a
// second workstation, open while the door lets the card in, neither blocked nor undoing the mark; a workstation
// killed inside a scan's write leaving the log and the card as they were.
#include "infobase/queries/checkin_log.h"
#include "infobase/connection/database.h"
#include "infobase/tables/filter.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace zev;

namespace {

const QDateTime kEvening(QDate(2026, 12, 18), QTime(19, 42));

qint64 invitedCard(test::Workplace& w, const QString& name, int persons = 2, int slot = 3) {
    const QString nn = schema::slotNumber(slot);
    return w.addCard({{QStringLiteral("cognome"), name},
                      {QStringLiteral("nome"), QStringLiteral("Anna")},
                      {QStringLiteral("titolo"), QStringLiteral("Dott.")},
                      {QStringLiteral("ente"), QStringLiteral("Comune di Lerici")},
                      {QStringLiteral("e") + nn, 1},
                      {QStringLiteral("ce") + nn, 1},
                      {QStringLiteral("np") + nn, persons}});
}

ScanRecord scanOf(qint64 card, const QString& entrance = QStringLiteral("A"), int slot = 3) {
    ScanRecord s;
    s.card = card;
    s.slot = slot;
    s.station = entrance == QLatin1String("A") ? 1 : 2;
    s.scanId = newScanId();
    s.when = kEvening;
    s.entrance = entrance;
    s.user = QStringLiteral("PORTA");
    return s;
}

int presentMark(Database& db, qint64 card, int slot = 3) {
    return db.scalar(QStringLiteral("SELECT pr%1 FROM contatto WHERE cnt_ide = ? AND deleted = 0")
                         .arg(schema::slotNumber(slot)),
                     {card})
        .toInt();
}

qint64 versionOf(Database& db, qint64 card) {
    return db.scalar(QStringLiteral("SELECT ver FROM contatto WHERE cnt_ide = ? AND deleted = 0"), {card}).toLongLong();
}

qint64 logRows(Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM checkin")).toLongLong(); }

} // namespace

class TestCheckinLog : public QObject {
    Q_OBJECT

private slots:
    void previousVersionIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 card = invitedCard(w, QStringLiteral("Dellò"));
        Database* db = w.infoBase().container();
        QVERIFY(db->exec(QStringLiteral("DROP TABLE checkin")));
        QVERIFY(db->setSchemaVersion(4));
        w.close();
        QVERIFY(w.open());
        Database& up = *w.infoBase().container();
        QCOMPARE(up.schemaVersion(), schema::kSchemaVersion);
        QVERIFY(up.tableExists(QStringLiteral("checkin")));
        QCOMPARE(w.cards().count(), 1);
        QCOMPARE(recordScan(up, scanOf(card)).verdict, ScanOutcome::Verdict::Entered);
        QCOMPARE(recordScan(up, scanOf(card)).verdict, ScanOutcome::Verdict::Repeat);
        // A newer base is still refused.
        QVERIFY(up.setSchemaVersion(schema::kSchemaVersion + 1));
        w.close();
        QVERIFY(!w.open());
    }

    // Validity first, then the repeat; the mark follows the log in the same commit, without raising the card's
    // version; an annulment opens the way to a new entry and is itself made once.
    void entriesRepeatsAndAnnulments() {
        using V = ScanOutcome::Verdict;
        test::Workplace w;
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        const qint64 card = invitedCard(w, QStringLiteral("Rossi"), 3);
        const qint64 uninvited = w.addCard(QStringLiteral("Bianchi"), QStringLiteral("Ugo"));
        const qint64 version = versionOf(db, card);

        ScanRecord first = scanOf(card, QStringLiteral("B"));
        ScanOutcome in = recordScan(db, first);
        QVERIFY2(in.result, qPrintable(in.result.text));
        QCOMPARE(in.verdict, V::Entered);
        QCOMPARE(in.card.cognome, QStringLiteral("Rossi"));
        QCOMPARE(in.card.persons, 3);
        QCOMPARE(presentMark(db, card), 1);
        QCOMPARE(versionOf(db, card), version);

        ScanRecord again = scanOf(card, QStringLiteral("A"));
        again.when = kEvening.addSecs(600);
        const ScanOutcome repeat = recordScan(db, again);
        QCOMPARE(repeat.verdict, V::Repeat);
        QCOMPARE(repeat.firstAt, kEvening);
        QCOMPARE(repeat.firstEntrance, QStringLiteral("B"));
        // The same scan merged a second time changes nothing.
        const qint64 rows = logRows(db);
        QCOMPARE(recordScan(db, again).verdict, V::Known);
        QCOMPARE(logRows(db), rows);

        DoorCounts counts = doorCounts(db, 3);
        QCOMPARE(counts.invited, 1);
        QCOMPARE(counts.confirmed, 1);
        QCOMPARE(counts.confirmedPersons, 3);
        QCOMPARE(counts.present, 1);
        QCOMPARE(counts.presentPersons, 3);

        QCOMPARE(recordScan(db, scanOf(uninvited)).verdict, V::NotInvited);
        QCOMPARE(recordScan(db, scanOf(999999)).verdict, V::NotFound);
        QCOMPARE(recordScan(db, scanOf(card, QStringLiteral("A"), 4)).verdict, V::NotInvited);

        // The annulment is a row of its own; the entry stays in the log, marked as annulled.
        const AnnulOutcome annul = annulEntry(db, first.scanId, scanOf(card));
        QCOMPARE(annul.verdict, AnnulOutcome::Verdict::Annulled);
        QCOMPARE(presentMark(db, card), 0);
        QCOMPARE(annulEntry(db, first.scanId, scanOf(card)).verdict, AnnulOutcome::Verdict::NotLive);
        QCOMPARE(annulEntry(db, QStringLiteral("nessuna"), scanOf(card)).verdict, AnnulOutcome::Verdict::Unknown);
        counts = doorCounts(db, 3);
        QCOMPARE(counts.present, 0);
        QCOMPARE(counts.presentPersons, 0);
        QList<CheckinRow> log;
        QVERIFY(readCheckinLog(db, 3, [&](const CheckinRow& r) { log << r; }));
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].kind, QLatin1Char('E'));
        QVERIFY(log[0].annulled);
        QCOMPARE(log[1].kind, QLatin1Char('R'));
        QCOMPARE(log[2].kind, QLatin1Char('A'));
        QCOMPARE(log[2].cancels, first.scanId);

        ScanRecord back = scanOf(card, QStringLiteral("A"));
        QCOMPARE(recordScan(db, back).verdict, V::Entered);
        QCOMPARE(presentMark(db, card), 1);
        QCOMPARE(doorCounts(db, 3).present, 1);
        const QList<CheckinRow> last = lastScans(db, 3, 0, 20);
        QCOMPARE(last.first().scanId, back.scanId);
        QVERIFY(!last.first().annulled);

        // A card deleted after its entry is refused as deleted, not greeted as a repeat.
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(card));
        QVERIFY(cards.markDeleted());
        QVERIFY(cards.commit());
        QCOMPARE(recordScan(db, scanOf(card)).verdict, V::Deleted);
    }

    // A reset of the event's invitations closes its entries at the door: the next event in the slot starts empty.
    void eventResetClosesTheDoor() {
        test::Workplace w;
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        const qint64 card = invitedCard(w, QStringLiteral("Gallo"));
        const ScanRecord before = scanOf(card);
        QCOMPARE(recordScan(db, before).verdict, ScanOutcome::Verdict::Entered);
        QVERIFY(w.cards().updateAll(Filter(), {{QStringLiteral("e03"), 0}, {QStringLiteral("ce03"), 0}}));
        QCOMPARE(doorCounts(db, 3).present, 0);
        QCOMPARE(annulEntry(db, before.scanId, scanOf(card)).verdict, AnnulOutcome::Verdict::NotLive);
        QVERIFY(test::Station(w.infoFolder()).storeCard(card, QStringLiteral("e03"), 1));
        QCOMPARE(recordScan(db, scanOf(card)).verdict, ScanOutcome::Verdict::Entered);
        QCOMPARE(doorCounts(db, 3).present, 1);
        // Another event's reset, or a reset of one card, closes nothing of event 3.
        QVERIFY(w.cards().updateAll(Filter(), {{QStringLiteral("e04"), 0}}));
        QCOMPARE(recordScan(db, scanOf(card)).verdict, ScanOutcome::Verdict::Repeat);
    }

    // A card open in an edit on another workstation: the door lets it in at once, the edit stores without a
    // conflict, and its store keeps the mark, also when the edit itself cleared it.
    void editOnAnotherWorkstationKeepsTheMark_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("another field") << QStringLiteral("carica") << QStringLiteral("Sindaco");
        QTest::newRow("the mark itself") << QStringLiteral("pr03") << QStringLiteral("0");
    }
    void editOnAnotherWorkstationKeepsTheMark() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        test::Workplace w;
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        const qint64 card = invitedCard(w, QStringLiteral("Verdi"));
        // The edit that clears the mark must have read it set: the card entered before it was opened.
        if (field.startsWith(QLatin1String("pr"))) QCOMPARE(recordScan(db, scanOf(card)).verdict, ScanOutcome::Verdict::Entered);
        test::Worker editor({QStringLiteral("cardedit"), w.infoFolder(), QString::number(card), field, value,
                             QStringLiteral("wait")});
        QCOMPARE(editor.readLine(), QStringLiteral("READY"));
        const ScanOutcome at = recordScan(db, scanOf(card, QStringLiteral("B")));
        QVERIFY2(at.result, qPrintable(at.result.text));
        QVERIFY(at.verdict == ScanOutcome::Verdict::Entered || at.verdict == ScanOutcome::Verdict::Repeat);
        QCOMPARE(presentMark(db, card), 1);
        editor.send(QStringLiteral("GO"));
        QCOMPARE(editor.readLine(), QStringLiteral("STORED"));
        QCOMPARE(editor.finish(), 0);
        QCOMPARE(presentMark(db, card), 1);
        if (!field.startsWith(QLatin1String("pr")))
            QCOMPARE(db.scalar(QStringLiteral("SELECT carica FROM contatto WHERE cnt_ide = ?"), {card}).toString(), value);
        QCOMPARE(doorCounts(db, 3).present, 1);
    }

    // A workstation killed inside the write of a scan leaves neither a log row nor a mark; the next scan enters.
    void killedMidScan() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 card = invitedCard(w, QStringLiteral("Neri"));
        w.close();
        test::Worker worker({QStringLiteral("midscan"), w.infoFolder(), QString::number(card)});
        QCOMPARE(worker.readLine(), QStringLiteral("WRITING"));
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        QVERIFY(worker.process().waitForFinished(10000));
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QCOMPARE(logRows(db), 0);
        QCOMPARE(presentMark(db, card), 0);
        QCOMPARE(recordScan(db, scanOf(card)).verdict, ScanOutcome::Verdict::Entered);
        QCOMPARE(presentMark(db, card), 1);
    }
};

QTEST_GUILESS_MAIN(TestCheckinLog)
#include "test_checkin_log.moc"
