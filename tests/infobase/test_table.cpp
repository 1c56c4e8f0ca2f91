// The buffered table: moving in the order in force, the ends, filters, counts and the row buffer.
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {
// Moves the table's own cursor: a full forward walk leaves it past the last row, a backward one
// before the first. A test that needs a particular row afterwards has to position again. Pending
// changes in the row buffer survive the walk, which the buffer tests below depend on.
QStringList walk(Table& t, bool forward = true) {
    QStringList out;
    for (bool on = forward ? t.first() : t.last(); on; on = forward ? t.next() : t.previous())
        out << t.text(QStringLiteral("cognome"));
    return out;
}
} // namespace

class TestTable : public QObject {
    Q_OBJECT
private slots:
    void endsAndSteps() {
        test::Workplace w;
        QVERIFY(w.open());
        // Stored as C, A, B so that arrival order differs from the order of names; otherwise a
        // table that ignored setOrder would still give the expected lists.
        for (const char* s : {"C", "A", "B"}) w.addCard(QString::fromLatin1(s), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        QCOMPARE(walk(t), (QStringList{"A", "B", "C"}));
        QCOMPARE(walk(t, false), (QStringList{"C", "B", "A"}));
        // Past the last row: end-of-file, and one step back is the last row again.
        QVERIFY(t.last());
        // The failed step still moves the cursor: it now stands beyond C, where fields read as
        // empty. That is why the following previous() lands on C and not on B.
        QVERIFY(!t.next());
        QVERIFY(t.isEof());
        QVERIFY(t.text(QStringLiteral("cognome")).isEmpty());
        QVERIFY(t.previous());
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("C"));
        // Before the first row, and forward again.
        QVERIFY(t.first());
        QVERIFY(!t.previous());
        QVERIFY(t.isBof());
        QVERIFY(t.next());
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("A"));
        // Storage order is the order of arrival.
        t.setOrder(QString());
        QCOMPARE(walk(t), (QStringList{"C", "A", "B"}));
        // Changing the order keeps the row and moves on from it in the new order.
        t.setOrder(QStringLiteral("v1"));
        // B arrived last, so it holds card number 3, the highest. In v1 the row after B would be
        // C, but in v0, the order by card number, B is the end and next() fails.
        t.seek(QStringLiteral("B"));
        t.setOrder(QStringLiteral("v0"));
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("B"));
        QVERIFY(!t.next());
    }

    void emptyTable() {
        test::Workplace w;
        QVERIFY(w.open());
        Table& t = w.cards();
        QVERIFY(!t.first());
        QVERIFY(t.isEof());
        QVERIFY(!t.next());
        QVERIFY(!t.previous());
        QCOMPARE(t.count(), 0);
        // With no current row there is nothing to change, so both calls report failure and do not
        // create a row.
        QVERIFY(!t.setValue(QStringLiteral("cognome"), QStringLiteral("X")));
        QVERIFY(!t.markDeleted());
    }

    // Past the end, the next step reads storage again: from the first row when the table was empty, after the row
    // it walked past otherwise; past a key sought in vain it stays at end-of-file.
    void endOfFileReadsAgainAtTheNextStep() {
        test::Workplace w;
        QVERIFY(w.open());
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(!t.first());
        test::Station other(w.infoFolder());
        Table& theirs = other.table(QStringLiteral("contatto"));
        const auto store = [&theirs](const char* surname) {
            theirs.append();
            theirs.setValue(QStringLiteral("cognome"), QString::fromLatin1(surname));
            return bool(theirs.commit());
        };
        QVERIFY(store("UNO"));
        QVERIFY(t.next());
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("UNO"));
        QVERIFY(!t.next());
        QVERIFY(!t.next());
        QVERIFY(store("DUE"));
        QVERIFY(t.next());
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("DUE"));
        QVERIFY(!t.seek(99));
        QVERIFY(!t.next());
        QVERIFY(t.isEof());
    }

    void equalKeysKeepStorageOrder() {
        test::Workplace w;
        QVERIFY(w.open());
        // All five cards share surname and first name, so v1 cannot tell them apart; the category
        // carries the order of arrival, 0 to 4.
        for (int i = 0; i < 5; ++i) w.addCard(QStringLiteral("SAME"), QStringLiteral("NAME"), QString::number(i));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        QStringList cats;
        for (bool on = t.first(); on; on = t.next()) cats << t.text(QStringLiteral("categoria"));
        QCOMPARE(cats, (QStringList{"0", "1", "2", "3", "4"}));
        // The loop ended past the last row, so stepping back gives 4 and then 3. Ties must resolve
        // the same way in both directions, or a step could skip or repeat a card.
        QVERIFY(t.previous());
        QCOMPARE(t.text(QStringLiteral("categoria")), QStringLiteral("4"));
        QVERIFY(t.previous());
        QCOMPARE(t.text(QStringLiteral("categoria")), QStringLiteral("3"));
    }

    void deletedRowsHiddenButCounted() {
        test::Workplace w;
        QVERIFY(w.open());
        for (const char* s : {"A", "B", "C"}) w.addCard(QString::fromLatin1(s), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        t.seek(QStringLiteral("B"));
        QVERIFY(t.markDeleted());
        // Hidden at once, before it is even stored.
        QCOMPARE(walk(t), (QStringList{"A", "C"}));
        QCOMPARE(t.count(), 2);
        QVERIFY(t.commit());
        QCOMPARE(walk(t), (QStringList{"A", "C"}));
        QCOMPARE(t.count(), 2);
        // reccount() takes in the deleted row, 3, while count() gives the 2 live ones.
        QCOMPARE(t.reccount(), 3);
        QVERIFY(!t.seek(QStringLiteral("B")));
    }

    void filterExactAndCounts() {
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("A"), {}, QStringLiteral("STAMPA"));
        // Lower case and a trailing blank: sameText must still match it against "Stampa", yet
        // refuse the longer "STAMPA ESTERA".
        w.addCard(QStringLiteral("B"), {}, QStringLiteral("stampa "));
        w.addCard(QStringLiteral("C"), {}, QStringLiteral("STAMPA ESTERA"));
        w.addCard(QStringLiteral("D"), {}, QString());
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        t.setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("Stampa")));
        QCOMPARE(walk(t), (QStringList{"A", "B"}));
        QCOMPARE(t.count(), 2);
        t.setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("NESSUNA")));
        QVERIFY(!t.first());
        QCOMPARE(t.count(), 0);
        // The filter narrows count() to 0 but leaves reccount() at the 4 stored cards.
        QCOMPARE(t.reccount(), 4);
        // The prefix test ignores case as well and now takes in "STAMPA ESTERA"; card D, with an
        // empty category, stays out.
        t.setFilter(Filter().add(QStringLiteral("categoria"), Condition::Op::StartsWith, QStringLiteral("stam")));
        QCOMPARE(walk(t), (QStringList{"A", "B", "C"}));
        t.setFilter(Filter().add(QStringLiteral("cognome"), Condition::Op::Contains, QStringLiteral("c")));
        QCOMPARE(walk(t), (QStringList{"C"}));
    }

    void bufferSeenBeforeCommit() {
        test::Workplace w;
        QVERIFY(w.open());
        for (const char* s : {"B", "D"}) w.addCard(QString::fromLatin1(s), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        // A changed key moves the row in the order at once.
        t.seek(QStringLiteral("B"));
        t.setValue(QStringLiteral("cognome"), QStringLiteral("E"));
        // B now reads E and so sorts after D, although nothing has been committed and the walk has
        // moved off the changed row.
        QCOMPARE(walk(t), (QStringList{"D", "E"}));
        // An appended row is there too, and counted.
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("A"));
        // A new card has no number until it is stored; the buffered row reads 0.
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 0);
        QCOMPARE(walk(t), (QStringList{"A", "D", "E"}));
        QCOMPARE(t.count(), 3);
        // Two stored rows plus the appended one still in the buffer.
        QCOMPARE(t.reccount(), 3);
        // A filter sees the buffered values.
        t.setFilter(Filter().add(QStringLiteral("cognome"), Condition::Op::StartsWith, QStringLiteral("E")));
        QCOMPARE(walk(t), (QStringList{"E"}));
        QCOMPARE(t.count(), 1);
        // Cleared before the revert, because B and D would both be hidden by a filter on names
        // starting with E.
        t.clearFilter();
        // Revert drops all of it.
        t.revert();
        QCOMPARE(walk(t), (QStringList{"B", "D"}));
        QCOMPARE(t.count(), 2);
    }

    void storedValuesRoundTrip() {
        test::Workplace w;
        QVERIFY(w.open());
        Table& t = w.cards();
        t.append();
        const QDateTime moment(QDate(2021, 9, 23), QTime(15, 4, 5));
        t.setValue(QStringLiteral("cognome"), QString(35, QLatin1Char('X')));
        t.setValue(QStringLiteral("note"), QStringLiteral("riga 1\rriga 2"));
        t.setValue(QStringLiteral("created"), moment);
        t.setValue(QStringLiteral("de03"), QDate(2024, 2, 29));
        t.setValue(QStringLiteral("e03"), true);
        t.setValue(QStringLiteral("np03"), 4);
        QVERIFY(t.commit());
        const qint64 number = t.integer(QStringLiteral("cnt_ide"));
        w.close();
        QVERIFY(w.open());
        Table& again = w.cards();
        again.setOrder(QStringLiteral("v0"));
        QVERIFY(again.seek(number));
        QCOMPARE(again.text(QStringLiteral("cognome")).size(), 35);
        QCOMPARE(again.text(QStringLiteral("note")), QStringLiteral("riga 1\rriga 2"));
        QCOMPARE(again.dateTime(QStringLiteral("created")), moment);
        QCOMPARE(again.date(QStringLiteral("de03")), QDate(2024, 2, 29));
        QVERIFY(!again.date(QStringLiteral("de04")).isValid());
        QVERIFY(again.flag(QStringLiteral("e03")));
        QCOMPARE(again.integer(QStringLiteral("np03")), 4);
    }

    void windowReadsAroundTheCurrentRow() {
        test::Workplace w;
        QVERIFY(w.open());
        for (const char* s : {"A", "B", "C", "D", "E"}) w.addCard(QString::fromLatin1(s), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        t.seek(QStringLiteral("C"));
        QStringList after, before;
        for (const Row& r : t.window(3, true, true)) after << r.text(QStringLiteral("cognome"));
        // Backward from C without C itself: five rows are asked for, but just B and A exist,
        // nearest first.
        for (const Row& r : t.window(5, false, false)) before << r.text(QStringLiteral("cognome"));
        QCOMPARE(after, (QStringList{"C", "D", "E"}));
        QCOMPARE(before, (QStringList{"B", "A"}));
        // Reading a window leaves the cursor where it was.
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("C"));
    }

    void newCardNumbers() {
        test::Workplace w;
        QVERIFY(w.open());
        // The first card of an empty file is number 1.
        QCOMPARE(w.addCard(QStringLiteral("A"), {}, QStringLiteral("X")), 1);
        QCOMPARE(w.addCard(QStringLiteral("B"), {}, QStringLiteral("Y")), 2);
        QCOMPARE(w.addCard(QStringLiteral("C"), {}, QStringLiteral("Y")), 3);
        Table& t = w.cards();
        // A deleted highest card gives its number again.
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(3));
        t.markDeleted();
        QVERIFY(t.commit());
        // The new number is one above the highest live card: with 3 deleted, 1 and 2 remain, so 3
        // is given again.
        QCOMPARE(w.addCard(QStringLiteral("D"), {}), 3);
        // A view filter does not change the rule: the number is that of the whole file.
        t.setFilter(Filter::sameText(QStringLiteral("categoria"), QStringLiteral("X")));
        // The filter shows card 1 alone, which would suggest 2; the whole file holds cards up to
        // 3, so the result is 4.
        QCOMPARE(w.addCard(QStringLiteral("E"), {}, QStringLiteral("X")), 4);
        // Two appended rows in one commit get consecutive numbers.
        t.clearFilter();
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("F"));
        // A second append does not drop the first; F stays in the buffer until the commit, which
        // numbers F 5 and G 6 and leaves the cursor on G.
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("G"));
        QVERIFY(t.commit());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 6);
        QVERIFY(t.seek(5));
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("F"));
    }

    // Rows are read ahead a page at a time, but a step never shows what storage no longer holds: a change or a
    // deletion stored by another workstation in the rows read ahead is seen at the next step, in both directions.
    void readAheadSeesOtherWorkstations() {
        test::Workplace w;
        QVERIFY(w.open());
        for (int i = 1; i <= 40; ++i) w.addCard(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.first());
        // The cursor stands on card 2, so cards 3 and 4, changed next by the other station, lie
        // just ahead of it.
        QVERIFY(t.next());
        test::Station other(w.infoFolder());
        QVERIFY(other.storeCard(3, QStringLiteral("citta"), QStringLiteral("ROMA")));
        Table& theirs = other.table(QStringLiteral("contatto"));
        theirs.setOrder(QStringLiteral("v0"));
        QVERIFY(theirs.seek(4) && theirs.markDeleted() && theirs.commit());
        QVERIFY(t.next());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 3);
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
        QVERIFY(t.next());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 5);
        int n = 4; // 1, 2, 3 and 5 seen
        while (t.next()) ++n;
        // The 4 cards already seen plus 6 to 40, which are 35, make 39: all forty less the deleted
        // card 4.
        QCOMPARE(n, 39);
        QVERIFY(other.storeCard(38, QStringLiteral("citta"), QStringLiteral("BARI")));
        // From past the end, two steps back reach 40 and then 39; card 38, changed meanwhile, is
        // the next one in this direction.
        QVERIFY(t.previous());
        QVERIFY(t.previous());
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 39);
        QVERIFY(t.previous());
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("BARI"));
    }
};

QTEST_GUILESS_MAIN(TestTable)
#include "test_table.moc"
