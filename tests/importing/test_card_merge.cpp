// The merge of two cards on both stores: the field-by-field choice with the non-empty value proposed, the event
// slots of both (one filled on both is asked), the notes joined, the calls tied to the kept card of the lower
// number, the other marked deleted and recorded as gone into it, the undo of the last merge; and across two
// processes, a second workstation that changes one of the cards makes the merge fail whole with its reason, or,
// when the merge goes first, finds its own edit refused.
#include "importing/card_merge.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;
using namespace zev::importing;

namespace {

namespace c = fields::contatto;
const QDateTime kNow(QDate(2024, 6, 1), QTime(8, 0));

struct Pair {
    qint64 a = 0, b = 0;
};

// The same person twice: the older card has the office telephone and event 1, the newer one the e-mail, a new
// address, event 1 as well and event 2, and its own note and two calls.
Pair twoCards(test::Workplace& w) {
    Pair p;
    p.a = w.addCard({{c::cognome, QStringLiteral("D'ALÒ")}, {c::nome, QStringLiteral("Nicolò")},
                     {c::teluff, QStringLiteral("0543 111")}, {c::indirizzo, QStringLiteral("Via Vecchia 1")},
                     {c::note, QStringLiteral("nota vecchia")}, {QStringLiteral("e01"), 1}, {QStringLiteral("np01"), 2}});
    p.b = w.addCard({{c::cognome, QStringLiteral("DALO")}, {c::nome, QStringLiteral("Nicolò")},
                     {c::email, QStringLiteral("n@example.it")}, {c::indirizzo, QStringLiteral("Via Nuova 2")},
                     {c::note, QStringLiteral("nota nuova")}, {QStringLiteral("e01"), 1}, {QStringLiteral("ce01"), 1},
                     {QStringLiteral("np01"), 3}, {QStringLiteral("e02"), 1}, {QStringLiteral("nt02"), QStringLiteral("con la moglie")}});
    Table& calls = w.table(tables::cagenda);
    for (int i = 0; i < 2; ++i) {
        calls.append();
        calls.setValue(fields::cagenda::cnt_rif, p.b);
        calls.setValue(fields::cagenda::when, kNow.addDays(-i));
        calls.setValue(fields::cagenda::forwhat, QStringLiteral("telefonata %1").arg(i));
        if (!calls.commit()) return {};
    }
    return p;
}

MergeRequest request(const MergePair& pair) {
    MergeRequest r;
    r.first = pair.first.integer(c::cnt_ide);
    r.second = pair.second.integer(c::cnt_ide);
    r.firstVersion = pair.first.version;
    r.secondVersion = pair.second.version;
    for (const FieldChoice& f : fieldChoices(pair.first, pair.second))
        if (f.fromSecond) r.fromSecond << f.field;
    r.user = QStringLiteral("ROSSI");
    r.now = kNow;
    return r;
}

qint64 callsOf(test::Workplace& w, qint64 number) {
    Table& calls = w.table(tables::cagenda);
    calls.setFilter(Filter{}.add(fields::cagenda::cnt_rif, Condition::Op::Equals, number));
    const qint64 n = calls.count();
    calls.clearFilter();
    return n;
}

} // namespace

class TestCardMerge : public QObject {
    Q_OBJECT

private slots:
    void choicesProposeTheNonEmptyValue() {
        test::Workplace w;
        QVERIFY(w.open());
        const Pair p = twoCards(w);
        const MergePair pair = loadMergePair(w.infoBase(), p.b, p.a);
        QVERIFY2(pair.ok(), qPrintable(pair.message));
        QCOMPARE(pair.first.integer(c::cnt_ide), p.a); // the lower number first, whichever was named first
        QStringList seen;
        for (const FieldChoice& f : fieldChoices(pair.first, pair.second))
            seen << QStringLiteral("%1:%2|%3>%4").arg(f.field, f.first, f.second, f.fromSecond ? "2" : "1");
        QCOMPARE(seen, (QStringList{"cognome:D'ALÒ|DALO>1", "indirizzo:Via Vecchia 1|Via Nuova 2>1",
                                    "teluff:0543 111|>1", "email:|n@example.it>2"}));
        QCOMPARE(filledSlots(pair.second), (QList<int>{1, 2}));
        QCOMPARE(slotsFilledOnBoth(pair.first, pair.second), QList<int>{1});
    }

    void mergeKeepsTheLowerNumberWithEverythingAndUndoPutsItBack() {
        test::Workplace w;
        QVERIFY(w.open());
        const Pair p = twoCards(w);
        const MergePair pair = loadMergePair(w.infoBase(), p.b, p.a);
        MergeRequest r = request(pair);
        // A slot filled on both cards is never guessed.
        MergeOutcome out = mergeCards(w.infoBase(), r);
        QVERIFY(!out.merged);
        QCOMPARE(out.message, QStringLiteral("Unione non eseguita: l'evento 1 è compilato su entrambe le schede, "
                                             "scegliere quale tenere."));
        r.slotFromSecond.insert(1, true);
        r.fromSecond << c::indirizzo;
        out = mergeCards(w.infoBase(), r);
        QVERIFY2(out.merged, qPrintable(out.message));
        QCOMPARE(out.kept, p.a);
        QCOMPARE(out.calls, 2);
        QCOMPARE(w.cards().count(), 1);
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(p.a));
        cards.refresh();
        QCOMPARE(cards.text(c::cognome), QStringLiteral("D'ALÒ"));
        QCOMPARE(cards.text(c::teluff), QStringLiteral("0543 111"));
        QCOMPARE(cards.text(c::email), QStringLiteral("n@example.it"));
        QCOMPARE(cards.text(c::indirizzo), QStringLiteral("Via Nuova 2"));
        QCOMPARE(cards.text(c::note), QStringLiteral("nota vecchia\r\nnota nuova"));
        QVERIFY(cards.flag(QStringLiteral("ce01")));       // slot 1 as the second card had it
        QCOMPARE(cards.integer(QStringLiteral("np01")), 3);
        QVERIFY(cards.flag(QStringLiteral("e02")));        // slot 2 carried
        QCOMPARE(cards.text(QStringLiteral("nt02")), QStringLiteral("con la moglie"));
        QVERIFY(!cards.seek(p.b));
        QCOMPARE(callsOf(w, p.a), 2);
        QCOMPARE(callsOf(w, p.b), 0);

        const MergeUndo undo = undoLastMerge(w.infoBase(), kNow.addSecs(30));
        QVERIFY2(undo.done, qPrintable(undo.message + undo.why.text));
        QCOMPARE(w.cards().count(), 2);
        QVERIFY(cards.seek(p.a));
        cards.refresh();
        QCOMPARE(cards.text(c::email), QString());
        QCOMPARE(cards.text(c::note), QStringLiteral("nota vecchia"));
        QCOMPARE(cards.integer(QStringLiteral("np01")), 2);
        QVERIFY(!cards.flag(QStringLiteral("e02")));
        QVERIFY(cards.seek(p.b));
        QCOMPARE(cards.text(c::cognome), QStringLiteral("DALO"));
        QCOMPARE(cards.text(QStringLiteral("nt02")), QStringLiteral("con la moglie"));
        QCOMPARE(callsOf(w, p.b), 2);
        QCOMPARE(callsOf(w, p.a), 0);
        QCOMPARE(undoLastMerge(w.infoBase(), kNow).message, QStringLiteral("Non c'è un'unione da annullare."));
    }

    void undoRefusedOnceTheKeptCardChanged() {
        test::Workplace w;
        QVERIFY(w.open());
        const Pair p = twoCards(w);
        MergeRequest r = request(loadMergePair(w.infoBase(), p.a, p.b));
        r.slotFromSecond.insert(1, false);
        QVERIFY(mergeCards(w.infoBase(), r).merged);
        test::Station other(w.infoFolder());
        QVERIFY(other.storeCard(p.a, c::nome, QStringLiteral("Nicola")));
        const MergeUndo undo = undoLastMerge(w.infoBase(), kNow);
        QVERIFY(!undo.done);
        QCOMPARE(undo.message, QStringLiteral("L'unione non si può annullare: la scheda %1 è stata modificata dopo l'unione.").arg(p.a));
        QCOMPARE(w.cards().count(), 1);
    }

    // The second workstation, its own process, modifies one of the cards through the card form after this one read
    // them: the merge fails with its reason and changes nothing.
    void cardChangedByAnotherWorkstationStopsTheMerge() {
        test::Workplace w;
        QVERIFY(w.open());
        const Pair p = twoCards(w);
        MergeRequest r = request(loadMergePair(w.infoBase(), p.a, p.b));
        r.slotFromSecond.insert(1, true);
        const QStringList other = test::runWorker({QStringLiteral("cardedit"), w.infoFolder(), QString::number(p.b),
                                                   c::nome, QStringLiteral("Nicola")});
        QVERIFY2(other.contains(QStringLiteral("STORED")), qPrintable(other.join(QLatin1Char('|'))));
        const MergeOutcome out = mergeCards(w.infoBase(), r);
        QVERIFY(!out.merged);
        QCOMPARE(out.message, QStringLiteral("Unione non eseguita: la scheda %1 è stata modificata da un'altra stazione "
                                             "dopo che è stata letta.").arg(p.b));
        QCOMPARE(w.cards().count(), 2);
        QCOMPARE(callsOf(w, p.b), 2);
        QCOMPARE(w.session().depth(), 0);
    }

    // The merge goes first while the second workstation has one of the cards open in its form: its Confirm is
    // refused with the message of a card changed elsewhere, and the merged card stays as merged.
    void editOpenElsewhereIsRefusedAfterTheMerge() {
        test::Workplace w;
        QVERIFY(w.open());
        const Pair p = twoCards(w);
        test::Worker other({QStringLiteral("cardedit"), w.infoFolder(), QString::number(p.a), c::nome,
                            QStringLiteral("Nicola"), QStringLiteral("wait")});
        QCOMPARE(other.readLine(), QStringLiteral("READY"));
        MergeRequest r = request(loadMergePair(w.infoBase(), p.a, p.b));
        r.slotFromSecond.insert(1, true);
        QVERIFY(mergeCards(w.infoBase(), r).merged);
        other.send(QStringLiteral("GO"));
        QVERIFY(other.readLine().startsWith(QStringLiteral("PROMPT ")));
        QCOMPARE(other.readLine(), QStringLiteral("FAILED"));
        other.finish();
        Table& cards = w.cards();
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(p.a));
        cards.refresh();
        QCOMPARE(cards.text(c::nome), QStringLiteral("Nicolò"));
        QCOMPARE(cards.text(c::email), QStringLiteral("n@example.it"));
    }
};

QTEST_GUILESS_MAIN(TestCardMerge)
#include "test_card_merge.moc"
