// The save pattern and nested transactions: commits, failed commits, rollbacks that put rows and buffers back.
#include "infobase/save_pattern.h"
#include "support/test_prompter.h"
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

// The message of a change that could not be stored.
void expectChangeFailure(TestPrompter& prompter) {
    prompter.expect(PromptIcon::Exclamation, QStringLiteral("Messaggio per l'Utente"),
                    QStringLiteral("Registrazione modifiche momentaneamente non possibile.\rRiprovare più tardi ..."));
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
        TestPrompter prompter;
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        QVERIFY(runSave(w.session(), prompter, SaveOperation::Change, {&t}, [&] {
            return t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        }));
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("ROMA"));
        prompter.verifyDone();
    }

    void failedCommitChangesNothingAndSays() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        storeElsewhere(w, n, QStringLiteral("citta"), QStringLiteral("MILANO"));
        TestPrompter prompter;
        expectChangeFailure(prompter);
        QVERIFY(!runSave(w.session(), prompter, SaveOperation::Change, {&t}, [&] {
            return t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA")) &&
                   t.setValue(QStringLiteral("cap"), QStringLiteral("00100"));
        }));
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
        prompter.verifyDone();
    }

    void messagesOfEachOperation_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("change") << int(SaveOperation::Change) << "Messaggio per l'Utente" << "Registrazione modifiche momentaneamente non possibile.";
        QTest::newRow("addition") << int(SaveOperation::Addition) << "Messaggio per l'Utente" << "Aggiunta momentaneamente non possibile.";
        QTest::newRow("deletion") << int(SaveOperation::Deletion) << "Messaggio" << "Eliminazione momentaneamente non possibile.";
        QTest::newRow("clone") << int(SaveOperation::Clone) << "Messaggio per l'Utente" << "Clonazione momentaneamente non possibile.";
    }
    void messagesOfEachOperation() {
        QFETCH(int, operation);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        const SaveFailureText t = saveFailureText(SaveOperation(operation));
        QCOMPARE(t.title, title);
        QCOMPARE(t.text, firstLine + QStringLiteral("\rRiprovare più tardi ..."));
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
        TestPrompter prompter;
        expectChangeFailure(prompter);
        QVERIFY(!confirmEdit(w.session(), prompter, SaveOperation::Change, t));
        // Still editing, with what was typed.
        QCOMPARE(w.session().depth(), 1);
        QCOMPARE(t.text(QStringLiteral("citta")), QStringLiteral("ROMA"));
        // Cancel: the stored values come back.
        QVERIFY(cancelEdit(w.session()).ok);
        QCOMPARE(w.session().depth(), 0);
        QCOMPARE(t.text(QStringLiteral("citta")), QString());
        QCOMPARE(t.text(QStringLiteral("cap")), QStringLiteral("20100"));
        prompter.verifyDone();
    }

    void nestedTransactions() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        DataSession& s = w.session();
        QCOMPARE(s.depth(), 0);
        s.begin();
        s.begin();
        QCOMPARE(s.depth(), 2);
        t.setValue(QStringLiteral("note"), QStringLiteral("nota interna"));
        QVERIFY(t.commit());
        QVERIFY(s.end());
        QCOMPARE(s.depth(), 1);
        // What the inner level stored is there for everyone...
        QCOMPARE(stored(w, n, QStringLiteral("note")), QStringLiteral("nota interna"));
        // ...until the outer level is rolled back.
        const RollbackResult r = s.rollback();
        QVERIFY(r.ok);
        QCOMPARE(r.notRestored, 0);
        QCOMPARE(s.depth(), 0);
        QCOMPARE(stored(w, n, QStringLiteral("note")), QString());
        QCOMPARE(t.text(QStringLiteral("note")), QString());
        QVERIFY(!s.end());
        QVERIFY(!s.rollback().ok);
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

    void rollbackUndoesAdditionsAndDeletions() {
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
        // The number of the deleted card was free again, and the new card took it.
        QCOMPARE(stored(w, a, QStringLiteral("cognome")), QStringLiteral("B"));
        w.session().rollback();
        QCOMPARE(stored(w, a, QStringLiteral("cognome")), QStringLiteral("A"));
        QCOMPARE(t.count(), 1);
        QCOMPARE(t.reccount(), 1);
    }

    // An undo never overwrites what another workstation stored after this one.
    void rollbackKeepsAnotherWorkstationsLaterChange() {
        OneCard one;
        QVERIFY(one.ready);
        test::Workplace& w = one.w;
        const qint64 n = one.number;
        Table& t = w.cards();
        w.session().begin();
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        storeElsewhere(w, n, QStringLiteral("citta"), QStringLiteral("NAPOLI"));
        const RollbackResult r = w.session().rollback();
        QCOMPARE(r.notRestored, 1);
        QCOMPARE(stored(w, n, QStringLiteral("citta")), QStringLiteral("NAPOLI"));
    }

    // Setting fields on every card: the cursor's own filter does not count, deleted cards are left alone,
    // and a rollback puts every card back as it was.
    void updateAllAndItsRollback() {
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
        for (qint64 n = 1; n <= 4; ++n) {
            QCOMPARE(other.storedCard(n, QStringLiteral("e03")).toLongLong(), 0);
            QCOMPARE(other.storedCard(n, QStringLiteral("cn03")).toLongLong(), 1);
        }
        QVERIFY(!t.updateAll(Filter(), {{QStringLiteral("cognome"), QStringLiteral("X")}}));
        QVERIFY(w.session().rollback().ok);
        for (qint64 n = 1; n <= 4; ++n) {
            QCOMPARE(other.storedCard(n, QStringLiteral("e03")).toLongLong(), 1);
            QCOMPARE(other.storedCard(n, QStringLiteral("ce03")).toLongLong(), (n - 1) % 2);
            QCOMPARE(other.storedCard(n, QStringLiteral("np03")).toLongLong(), n - 1);
        }
        QCOMPARE(t.integer(QStringLiteral("e03")), 1);
    }

    // A row stored twice in one transaction comes back as it was before the first store.
    void rollbackOfARowStoredTwice() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard({{QStringLiteral("cognome"), QStringLiteral("A")}, {QStringLiteral("e01"), 1}, {QStringLiteral("e02"), 1}});
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        w.session().begin();
        QVERIFY(t.updateAll(Filter(), {{QStringLiteral("e01"), 0}}));
        QVERIFY(t.updateAll(Filter(), {{QStringLiteral("e02"), 0}}));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        t.markDeleted();
        QVERIFY(t.commit());
        const RollbackResult r = w.session().rollback();
        QCOMPARE(r.notRestored, 0);
        test::Station other(w.infoFolder());
        QCOMPARE(other.storedCard(n, QStringLiteral("e01")).toLongLong(), 1);
        QCOMPARE(other.storedCard(n, QStringLiteral("e02")).toLongLong(), 1);
        QCOMPARE(other.storedCard(n, QStringLiteral("citta")).toString(), QString());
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
        TestPrompter prompter;
        expectChangeFailure(prompter);
        QVERIFY(!runSave(w.session(), prompter, SaveOperation::Change, {&cards, &g}, [&] {
            cards.setValue(QStringLiteral("e01"), 1);
            return g.setValue(QStringLiteral("orga"), QStringLiteral("MIO ENTE"));
        }));
        QCOMPARE(stored(w, n, QStringLiteral("e01")), QStringLiteral("0"));
        prompter.verifyDone();
    }
};

QTEST_GUILESS_MAIN(TestSavePattern)
#include "test_save_pattern.moc"
