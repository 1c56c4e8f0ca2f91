// The save pattern and nested transactions: commits, failed commits and ends, the change set that only this
// workstation sees until the outermost end, rollbacks that drop it and put the buffers back.
#include "infobase/transactions/save_pattern.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {

// A change stored behind the table's back, as another workstation would store it.
void storeElsewhere(test::Workplace& w, qint64 number, const QString& field, const QString& value) {
    test::Station other(w.infoFolder());
    QVERIFY(other.storeCard(number, field, value));
}

QString stored(test::Workplace& w, qint64 number, const QString& field) {
    test::Station other(w.infoFolder());
    return other.storedCard(number, field).toString();
}

// A workplace whose card file holds one card, current, in number order.
struct OneCard {
    test::Workplace w;
    qint64 number = 0;
    bool ready = false;
    OneCard() {
        if (!w.open()) return;
        number = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        ready = number > 0 && t.seek(number);
    }
};

} // namespace

class TestSavePattern : public QObject {
    Q_OBJECT
private slots:
    void commitStores() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        const SaveResult saved = runSave(w.session(), SaveOperation::Change, {&t}, [&] {
            return t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        });
        QVERIFY(saved.stored());
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("ROMA"));
        // A change that gives up is neither stored nor a failure.
        const SaveResult abandoned = runSave(w.session(), SaveOperation::Change, {&t}, [&] {
            t.setValue(QStringLiteral("citta"), QStringLiteral("BARI"));
            return false;
        });
        QCOMPARE(abandoned.outcome, SaveResult::Outcome::Abandoned);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("ROMA"));
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
    }

    void failedCommitChangesNothing() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        storeElsewhere(w, n, QStringLiteral("citta"), QStringLiteral("MILANO"));
        const SaveResult saved = runSave(w.session(), SaveOperation::Change, {&t}, [&] {
            return t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA")) &&
                   t.setValue(QStringLiteral("cap"), QStringLiteral("00100"));
        });
        QVERIFY(saved.failed());
        QCOMPARE(saved.why.kind, DbResult::Kind::Conflict);
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("MILANO"));
        QCOMPARE(stored(w, n, QStringLiteral("cap")), QString());
        // The buffer is as before the save: nothing pending, the row shows what is stored.
        QVERIFY(!t.hasChanges());
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("MILANO"));
        // With force a change goes over the other one.
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        storeElsewhere(w, n, QStringLiteral("citta"), QStringLiteral("TORINO"));
        QVERIFY(!t.commit());
        QVERIFY(t.commit(true));
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("ROMA"));
    }

    void editFailureKeepsTheEditOpen() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        w.session().begin();
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        storeElsewhere(w, n, QStringLiteral("cap"), QStringLiteral("20100"));
        const SaveResult saved = confirmEdit(w.session(), SaveOperation::Change, t);
        QVERIFY(saved.failed());
        QCOMPARE(saved.why.kind, DbResult::Kind::Conflict);
        // Still editing, with what was typed.
        QCOMPARE(w.session().depth(), 1);
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
        // Cancel: the stored values come back.
        QVERIFY(cancelEdit(w.session()));
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(t.text(QStringLiteral("citta")), QString());
        QCOMPARE(t.text(QStringLiteral("cap")), QStringLiteral("20100"));
    }

    void nestedTransactions() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        const qint64 second = w.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        Table& t = w.cards();
        DataSession& s = w.session();
        QCOMPARE(s.depth(), 0);
        s.begin();
        QVERIFY(t.seek(n));
        t.setValue(QStringLiteral("note"), QStringLiteral("nota esterna"));
        QVERIFY(t.commit());
        s.begin();
        QCOMPARE(s.depth(), 2);
        QVERIFY(t.seek(second));
        t.setValue(QStringLiteral("note"), QStringLiteral("nota interna"));
        QVERIFY(t.commit());
        // The inner rollback drops only what the inner level changed.
        QVERIFY(s.rollback());
        QCOMPARE(s.depth(), 1);
        QVERIFY(t.seek(second));
        QCOMPARE(t.text(QStringLiteral("note")), QString());
        QVERIFY(t.seek(n));
        QCOMPARE(t.text(QStringLiteral("note")), QStringLiteral("nota esterna"));
        // An inner level that ends hands its changes to the outer one; nothing is stored for anyone else yet.
        s.begin();
        QVERIFY(t.seek(second));
        t.setValue(QStringLiteral("citta"), QStringLiteral("COMO"));
        QVERIFY(t.commit());
        QVERIFY(s.end());
        QCOMPARE(s.depth(), 1);
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("COMO"));
        QCOMPARE(stored(w, second, QStringLiteral("citta")), QString());
        QCOMPARE(stored(w, n, QStringLiteral("note")), QString());
        // The outermost end stores both.
        QVERIFY(s.end());
        QCOMPARE(s.depth(), 0);
        QCOMPARE(stored(w, n, QStringLiteral("note")), QStringLiteral("nota esterna"));
        QCOMPARE(stored(w, second, QStringLiteral("citta")), QStringLiteral("COMO"));
        QCOMPARE(stored(w, second, QStringLiteral("note")), QString());
        // After the end the card can be changed again without a conflict: the cursor has the new version.
        t.setValue(QStringLiteral("cap"), QStringLiteral("22100"));
        QVERIFY(t.commit());
        QVERIFY(!s.end());
        QVERIFY(!s.rollback());
    }

    // A rollback of the outer level takes back what an inner level that ended had changed.
    void outerRollbackDropsAnEndedInnerLevel() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        Table& t = w.cards();
        DataSession& s = w.session();
        s.begin();
        s.begin();
        t.setValue(QStringLiteral("note"), QStringLiteral("nota interna"));
        QVERIFY(t.commit());
        QVERIFY(s.end());
        QCOMPARE(t.text(QStringLiteral("note")), QStringLiteral("nota interna"));
        QVERIFY(s.rollback());
        QCOMPARE(s.depth(), 0);
        QCOMPARE(t.text(QStringLiteral("note")), QString());
        QCOMPARE(stored(w, one.number, QStringLiteral("note")), QString());
    }

    void rollbackRestoresTheBuffer() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        // A change pending before the transaction is there again after its rollback.
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        w.session().begin();
        t.setValue(QStringLiteral("cap"), QStringLiteral("00100"));
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        w.session().rollback();
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), n);
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
        QCOMPARE(t.text(QStringLiteral("cap")), QString());
        QCOMPARE(t.count(), 1);
        QVERIFY(t.hasChanges());
    }

    void additionsAndDeletionsWaitForTheEnd_data() {
        QTest::addColumn<bool>("ended");
        QTest::newRow("rolled back") << false;
        QTest::newRow("ended") << true;
    }
    void additionsAndDeletionsWaitForTheEnd() {
        QFETCH(bool, ended);
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 a = w.addCard(QStringLiteral("A"), {});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        w.session().begin();
        QVERIFY(t.seek(a));
        t.markDeleted();
        QVERIFY(t.commit());
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("B"));
        QVERIFY(t.commit());
        // The new card has no number until it is stored, and shows as this workstation will store it.
        QCOMPARE(t.integer(QStringLiteral("cnt_ide")), 0);
        QVERIFY(t.currentIsAppended());
        QCOMPARE(t.count(), 1);
        QCOMPARE(t.reccount(), 2);
        QVERIFY(!t.seek(a));
        QVERIFY(t.first());
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("B"));
        QCOMPARE(stored(w, a, QStringLiteral("cognome")), QStringLiteral("A"));
        if (ended) {
            QVERIFY(w.session().end());
            // The number of the deleted card was free again, and the new card took it; the cursor follows it.
            QCOMPARE(t.integer(QStringLiteral("cnt_ide")), a);
            QVERIFY(t.rid() > 0);
            QCOMPARE(stored(w, a, QStringLiteral("cognome")), QStringLiteral("B"));
            QCOMPARE(t.reccount(), 2);
        } else {
            QVERIFY(w.session().rollback());
            QCOMPARE(stored(w, a, QStringLiteral("cognome")), QStringLiteral("A"));
            QVERIFY(t.seek(a));
            QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("A"));
            QCOMPARE(t.reccount(), 1);
        }
        QCOMPARE(t.count(), 1);
    }

    // When another workstation stored a row the transaction changed, the end stores nothing at all and says so.
    void endThatConflictsStoresNothing() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        const qint64 other = w.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        Table& t = w.cards();
        w.session().begin();
        QVERIFY(t.seek(other));
        t.setValue(QStringLiteral("citta"), QStringLiteral("COMO"));
        QVERIFY(t.commit());
        QVERIFY(t.seek(n));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        t.append();
        t.setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        QVERIFY(t.commit());
        storeElsewhere(w, n, QStringLiteral("citta"), QStringLiteral("NAPOLI"));
        const DbResult r = w.session().end();
        QVERIFY(!r);
        QCOMPARE(r.kind, DbResult::Kind::Conflict);
        // Still open, and nothing of it stored: not the other card, not the new one.
        QCOMPARE(w.session().depth(), 1);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("NAPOLI"));
        QCOMPARE(stored(w, other, QStringLiteral("citta")), QString());
        test::Station reader(w.infoFolder());
        QCOMPARE(reader.table(QStringLiteral("contatto")).count(), 2);
        QVERIFY(w.session().rollback());
        QVERIFY(t.seek(n));
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("NAPOLI"));
        QCOMPARE(t.count(), 2);
    }

    // Setting fields on every card: the cursor's own filter does not count, deleted cards are left alone, nobody
    // else sees it before the end, a rollback drops it, and the end stores it as one change.
    void updateAllWaitsForTheEnd_data() {
        QTest::addColumn<bool>("ended");
        QTest::newRow("rolled back") << false;
        QTest::newRow("ended") << true;
    }
    void updateAllWaitsForTheEnd() {
        QFETCH(bool, ended);
        test::Workplace w;
        QVERIFY(w.open());
        for (int i = 0; i < 5; ++i)
            w.addCard({{QStringLiteral("cognome"), QStringLiteral("C%1").arg(i)}, {QStringLiteral("e03"), 1},
                       {QStringLiteral("ce03"), i % 2}, {QStringLiteral("np03"), i}, {QStringLiteral("cn03"), 1}});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(5));
        t.markDeleted();
        QVERIFY(t.commit());
        t.setFilter(Filter::sameText(QStringLiteral("cognome"), QStringLiteral("C0")));
        QVERIFY(t.first());
        w.session().begin();
        qint64 changed = 0;
        const QList<QPair<QString, QVariant>> reset{{QStringLiteral("e03"), 0}, {QStringLiteral("ce03"), 0}, {QStringLiteral("np03"), 0}};
        QVERIFY(t.updateAll(Filter(), reset, &changed));
        QCOMPARE(changed, 4);
        QCOMPARE(t.integer(QStringLiteral("e03")), 0);
        test::Station other(w.infoFolder());
        for (qint64 n = 1; n <= 4; ++n) QCOMPARE(other.storedCard(n, QStringLiteral("e03")).toLongLong(), 1);
        QVERIFY(!t.updateAll(Filter(), {{QStringLiteral("cognome"), QStringLiteral("X")}}));
        // A filter on a field the waiting change sets sees the values as they will be stored.
        t.setFilter(Filter().add(QStringLiteral("e03"), Condition::Op::Equals, 1));
        QVERIFY(!t.first());
        QCOMPARE(t.count(), 0);
        t.setFilter(Filter().add(QStringLiteral("e03"), Condition::Op::Equals, 0));
        QCOMPARE(t.count(), 4);
        QVERIFY(t.first());
        QCOMPARE(t.window(10, true, true).size(), 4);
        if (ended) {
            QVERIFY(w.session().end());
            for (qint64 n = 1; n <= 4; ++n) {
                QCOMPARE(other.storedCard(n, QStringLiteral("e03")).toLongLong(), 0);
                QCOMPARE(other.storedCard(n, QStringLiteral("np03")).toLongLong(), 0);
                QCOMPARE(other.storedCard(n, QStringLiteral("cn03")).toLongLong(), 1);
            }
            QCOMPARE(t.count(), 4);
        } else {
            QVERIFY(w.session().rollback());
            for (qint64 n = 1; n <= 4; ++n) {
                QCOMPARE(other.storedCard(n, QStringLiteral("e03")).toLongLong(), 1);
                QCOMPARE(other.storedCard(n, QStringLiteral("ce03")).toLongLong(), (n - 1) % 2);
                QCOMPARE(other.storedCard(n, QStringLiteral("np03")).toLongLong(), n - 1);
            }
            QCOMPARE(t.count(), 0);
        }
    }

    // Row changes and set-wide changes of one transaction, in any order, come out as they were made.
    void rowAndSetChangesTogether() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard({{QStringLiteral("cognome"), QStringLiteral("A")}, {QStringLiteral("e01"), 1}, {QStringLiteral("e02"), 1}});
        const qint64 m = w.addCard({{QStringLiteral("cognome"), QStringLiteral("B")}, {QStringLiteral("e01"), 1}});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        w.session().begin();
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        QVERIFY(t.updateAll(Filter(), {{QStringLiteral("e01"), 0}}));
        QVERIFY(t.updateAll(Filter(), {{QStringLiteral("e02"), 0}}));
        QCOMPARE(t.integer(QStringLiteral("e01")), 0);
        // Invited again after the reset: this card's own change comes last and stays.
        QVERIFY(t.seek(m));
        t.setValue(QStringLiteral("e01"), 1);
        QVERIFY(t.commit());
        QVERIFY(w.session().end());
        test::Station other(w.infoFolder());
        QCOMPARE(other.storedCard(n, QStringLiteral("e01")).toLongLong(), 0);
        QCOMPARE(other.storedCard(n, QStringLiteral("e02")).toLongLong(), 0);
        QCOMPARE(other.storedCard(n, QStringLiteral("citta")).toString(), QStringLiteral("ROMA"));
        QCOMPARE(other.storedCard(m, QStringLiteral("e01")).toLongLong(), 1);
    }

    void failedSecondTableRollsBackTheFirst() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Table& cards = w.cards();
        Table& g = w.table(QStringLiteral("gmemory"));
        cards.setOrder(QStringLiteral("v0"));
        QVERIFY(cards.seek(n));
        QVERIFY(g.first());
        {
            test::Station other(w.infoFolder());
            Table& og = other.table(QStringLiteral("gmemory"));
            og.setValue(QStringLiteral("orga"), QStringLiteral("ALTRO ENTE"));
            QVERIFY(og.commit());
        }
        const SaveResult saved = runSave(w.session(), SaveOperation::Change, {&cards, &g}, [&] {
            cards.setValue(QStringLiteral("e01"), 1);
            return g.setValue(QStringLiteral("orga"), QStringLiteral("MIO ENTE"));
        });
        QVERIFY(saved.failed());
        QCOMPARE(saved.why.kind, DbResult::Kind::Conflict);
        QCOMPARE(stored(w, n, QStringLiteral("e01")), QStringLiteral("0"));
        QCOMPARE(cards.integer(QStringLiteral("e01")), 0);
    }
};

QTEST_GUILESS_MAIN(TestSavePattern)
#include "test_save_pattern.moc"
