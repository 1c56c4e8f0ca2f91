// Transactions across workstations, each a process of its own: what one workstation changes inside a
// transaction is stored whole by its outermost end or not at all, and nobody else sees it before.
#include "infobase/connection/paths.h"
#include "infobase/safety/verification.h"
#include "support/workplace.h"

#include <QSet>
#include <QTest>
#include <csignal>

using namespace zev;

namespace {

const QList<QPair<QString, QVariant>> kResetEvent1{{QStringLiteral("e01"), 0}, {QStringLiteral("ce01"), 0}, {QStringLiteral("np01"), 0}};

// What the second workstation reads of a card.
QString shownElsewhere(test::Workplace& w, qint64 number, const QString& field) {
    const QStringList out = test::runWorker({QStringLiteral("show"), w.infoFolder(), QString::number(number), field});
    return out.value(0);
}

qint64 storedCount(test::Workplace& w) {
    test::Station reader(w.infoFolder());
    return reader.table(QStringLiteral("contatto")).count();
}

// ALFA is invited to event 1, has confirmed and brings 3 persons; two more cards beside it.
struct Office {
    test::Workplace w;
    qint64 alfa = 0;
    qint64 beta = 0;
    bool ready = false;
    Office() {
        if (!w.open()) return;
        alfa = w.addCard({{QStringLiteral("cognome"), QStringLiteral("ALFA")}, {QStringLiteral("e01"), 1},
                          {QStringLiteral("ce01"), 1}, {QStringLiteral("np01"), 3}});
        beta = w.addCard({{QStringLiteral("cognome"), QStringLiteral("BETA")}, {QStringLiteral("e01"), 1}});
        w.addCard(QStringLiteral("GAMMA"), {});
        w.cards().setOrder(QStringLiteral("v0"));
        ready = alfa > 0 && beta > 0;
    }
};

} // namespace

class TestTransactions : public QObject {
    Q_OBJECT
private slots:
    // The global configuration resets event 1 inside its transaction; meanwhile a second workstation stores a city
    // on ALFA. Abandoned, ALFA keeps its invitation and both keep the city; stored, the reset reaches ALFA and the
    // city stays.
    void resetAndAnotherWorkstationsChange_data() {
        QTest::addColumn<bool>("ended");
        QTest::newRow("abandoned") << false;
        QTest::newRow("stored") << true;
    }
    void resetAndAnotherWorkstationsChange() {
        QFETCH(bool, ended);
        Office o;
        QVERIFY(o.ready);
        Table& cards = o.w.cards();
        QVERIFY(cards.seek(o.alfa));
        o.w.session().begin();
        qint64 changed = 0;
        QVERIFY(cards.updateAll(Filter(), kResetEvent1, &changed));
        QCOMPARE(changed, 2);
        QCOMPARE(cards.integer(QStringLiteral("np01")), 0);
        // The other workstation still reads the invitation, and its change goes through.
        QCOMPARE(shownElsewhere(o.w, o.alfa, QStringLiteral("e01")), QStringLiteral("VALUE 1"));
        QCOMPARE(test::runWorker({QStringLiteral("modify"), o.w.infoFolder(), QString::number(o.alfa), QStringLiteral("citta"),
                                  QStringLiteral("MILANO")}),
                 QStringList{QStringLiteral("STORED")});
        if (ended) {
            QVERIFY(o.w.session().end());
        } else {
            QVERIFY(o.w.session().rollback());
        }
        test::Station reader(o.w.infoFolder());
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("e01")).toLongLong(), ended ? 0 : 1);
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("ce01")).toLongLong(), ended ? 0 : 1);
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("np01")).toLongLong(), ended ? 0 : 3);
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("citta")).toString(), QStringLiteral("MILANO"));
        QCOMPARE(reader.storedCard(o.beta, QStringLiteral("e01")).toLongLong(), ended ? 0 : 1);
        // This workstation's card form shows the same.
        QVERIFY(cards.seek(o.alfa));
        QCOMPARE(cards.integer(QStringLiteral("np01")), ended ? 0 : 3);
        QCOMPARE(cards.text(QStringLiteral("citta")), QStringLiteral("MILANO"));
    }

    // What an inner level stored is seen by nobody else until the outermost end.
    void innerCommitsUnseenUntilTheOutermostEnd() {
        Office o;
        QVERIFY(o.ready);
        Table& cards = o.w.cards();
        DataSession& s = o.w.session();
        s.begin();
        s.begin();
        QVERIFY(cards.seek(o.beta));
        cards.setValue(QStringLiteral("note"), QStringLiteral("interna"));
        QVERIFY(cards.commit());
        QVERIFY(s.end());
        cards.append();
        cards.setValue(QStringLiteral("cognome"), QStringLiteral("DELTA"));
        QVERIFY(cards.commit());
        QCOMPARE(shownElsewhere(o.w, o.beta, QStringLiteral("note")), QStringLiteral("VALUE "));
        QCOMPARE(shownElsewhere(o.w, 4, QStringLiteral("cognome")), QStringLiteral("NOCARD"));
        QCOMPARE(cards.count(), 4);
        QVERIFY(s.end());
        QCOMPARE(shownElsewhere(o.w, o.beta, QStringLiteral("note")), QStringLiteral("VALUE interna"));
        QCOMPARE(shownElsewhere(o.w, 4, QStringLiteral("cognome")), QStringLiteral("VALUE DELTA"));
        // The cursor moved from the temporary row to the stored one.
        QCOMPARE(cards.integer(QStringLiteral("cnt_ide")), 4);
        QVERIFY(cards.rid() > 0);
    }

    // Another workstation stores a card this transaction changed: the end fails and stores nothing of it.
    void endThatConflictsStoresNothing() {
        Office o;
        QVERIFY(o.ready);
        Table& cards = o.w.cards();
        DataSession& s = o.w.session();
        s.begin();
        QVERIFY(cards.seek(o.beta));
        cards.setValue(QStringLiteral("citta"), QStringLiteral("COMO"));
        QVERIFY(cards.commit());
        QVERIFY(cards.updateAll(Filter(), kResetEvent1));
        QVERIFY(cards.seek(o.alfa));
        cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(cards.commit());
        cards.append();
        cards.setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
        QVERIFY(cards.commit());
        QCOMPARE(test::runWorker({QStringLiteral("modify"), o.w.infoFolder(), QString::number(o.alfa), QStringLiteral("cap"),
                                  QStringLiteral("20100")}),
                 QStringList{QStringLiteral("STORED")});
        const DbResult r = s.end();
        QCOMPARE(r.kind, DbResult::Kind::Conflict);
        QCOMPARE(s.depth(), 1);
        test::Station reader(o.w.infoFolder());
        QCOMPARE(reader.storedCard(o.beta, QStringLiteral("citta")).toString(), QString());
        QCOMPARE(reader.storedCard(o.beta, QStringLiteral("e01")).toLongLong(), 1);
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("citta")).toString(), QString());
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("cap")).toString(), QStringLiteral("20100"));
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("np01")).toLongLong(), 3);
        QCOMPARE(storedCount(o.w), 3);
        QVERIFY(s.rollback());
        QVERIFY(cards.seek(o.alfa));
        QCOMPARE(cards.text(QStringLiteral("cap")), QStringLiteral("20100"));
    }

    // A workstation killed between its commits and its end leaves the information base as it was, and holds
    // nothing that keeps the others from storing.
    void killedBeforeTheEndLeavesTheBase() {
        Office o;
        QVERIFY(o.ready);
        test::Worker worker({QStringLiteral("txnedit"), o.w.infoFolder(), QString::number(o.alfa), QStringLiteral("citta"),
                             QStringLiteral("PERSA"), QStringLiteral("5")});
        QCOMPARE(worker.readLine(), QStringLiteral("READY"));
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        QVERIFY(worker.process().waitForFinished(10000));
        test::Station reader(o.w.infoFolder());
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("citta")).toString(), QString());
        QCOMPARE(storedCount(o.w), 3);
        QVERIFY(checkInfoBase(o.w.location(), {}).sound);
        QVERIFY(o.w.addCard(QStringLiteral("EPSILON"), {}) > 0);

        // The same worker allowed to end stores it all.
        test::Worker ending({QStringLiteral("txnedit"), o.w.infoFolder(), QString::number(o.alfa), QStringLiteral("citta"),
                             QStringLiteral("TENUTA"), QStringLiteral("2")});
        QCOMPARE(ending.readLine(), QStringLiteral("READY"));
        ending.send(QStringLiteral("END"));
        QCOMPARE(ending.readLine(), QStringLiteral("ENDED"));
        QCOMPARE(ending.finish(), 0);
        QCOMPARE(reader.storedCard(o.alfa, QStringLiteral("citta")).toString(), QStringLiteral("TENUTA"));
        QCOMPARE(storedCount(o.w), 6);
    }

    // Two workstations end their additions at the same moment: every new card gets a number of its own.
    void newNumbersAtTheEndAreUnique() {
        test::Workplace w;
        QVERIFY(w.open());
        const int each = 15;
        std::vector<std::unique_ptr<test::Worker>> workers;
        for (const char* label : {"PRIMA", "SECONDA"})
            workers.push_back(std::make_unique<test::Worker>(
                QStringList{QStringLiteral("txnadd"), w.infoFolder(), QString::number(each), QString::fromLatin1(label)}));
        for (auto& worker : workers) QCOMPARE(worker->readLine(), QStringLiteral("READY"));
        QCOMPARE(storedCount(w), 0);
        for (auto& worker : workers) worker->send(QStringLiteral("GO"));
        QSet<qint64> numbers;
        for (auto& worker : workers) {
            QCOMPARE(worker->finish(120000), 0);
            const QStringList lines = QString::fromUtf8(worker->process().readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(lines.value(0), QStringLiteral("ENDED"));
            QCOMPARE(lines.count(), each + 2);
            for (const QString& line : lines)
                if (line.startsWith(QLatin1String("NUMBER "))) numbers.insert(line.mid(7).toLongLong());
        }
        QCOMPARE(numbers.size(), 2 * each);
        for (qint64 n = 1; n <= 2 * each; ++n) QVERIFY2(numbers.contains(n), qPrintable(QString::number(n)));
        QCOMPARE(storedCount(w), 2 * each);
    }
};

QTEST_GUILESS_MAIN(TestTransactions)
#include "test_transactions.moc"
