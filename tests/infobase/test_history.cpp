// The change history on both stores: written by the store in the commit of the change, one row per changed field,
// gone with what is rolled back or refused, never holding a password digest; a base written before it gets it.
#include "infobase/connection/location.h"
#include "infobase/connection/paths.h"
#include "infobase/queries/history_queries.h"
#include "infobase/safety/verification.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace zev;

namespace {

std::vector<HistoryEntry> historyOf(Database& db, const QString& table, qint64 rid) {
    std::vector<HistoryEntry> out;
    if (!historyOfRow(db, table, rid, &out)) out.clear();
    return out;
}

std::vector<HistoryEntry> cardHistory(Database& db, qint64 number) {
    std::vector<HistoryEntry> out;
    if (!historyOfCard(db, number, &out)) out.clear();
    return out;
}

qint64 historyRows(Database& db) { return db.scalar(QStringLiteral("SELECT count(*) FROM history")).toLongLong(); }

// The fields of the entries, in their order.
QStringList fieldsOf(const std::vector<HistoryEntry>& entries) {
    QStringList out;
    for (const HistoryEntry& e : entries) out << e.field;
    return out;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // Added, changed, deleted: a row per changed field with its values, the author and the set it came with; the
    // bookkeeping fields stay out, and the history outlives the deleted card.
    void aCardsLifeIsRecorded() {
        test::Workplace w;
        QVERIFY(w.open());
        w.infoBase().setChangeUser(QStringLiteral("ROSSI"));
        const qint64 n = w.addCard({{QStringLiteral("cognome"), QStringLiteral("Dellò")},
                                    {QStringLiteral("nome"), QStringLiteral("Anna")},
                                    {QStringLiteral("vip"), true}});
        Table& t = w.cards();
        const qint64 rid = t.rid();
        Database& db = *w.infoBase().container();
        std::vector<HistoryEntry> added = historyOf(db, QStringLiteral("contatto"), rid);
        QCOMPARE(fieldsOf(added), (QStringList{QStringLiteral("cnt_ide"), QStringLiteral("cognome"), QStringLiteral("nome"),
                                               QStringLiteral("vip")}));
        QCOMPARE(added[0].after, QString::number(n));
        QCOMPARE(added[1].before, QString());
        QCOMPARE(added[1].after, QStringLiteral("Dellò"));
        QCOMPARE(added[3].after, QStringLiteral("1"));
        for (const HistoryEntry& e : added) {
            QCOMPARE(e.card, n);
            QCOMPARE(e.user, QStringLiteral("ROSSI"));
            QCOMPARE(e.set, added[0].set);
            QVERIFY(e.workstation.startsWith(QLatin1String("1 ")));
            QVERIFY(qAbs(e.when.secsTo(QDateTime::currentDateTime())) < 600);
        }
        QVERIFY(!added[0].set.isEmpty());

        t.setValue(QStringLiteral("citta"), QStringLiteral("Roma"));
        t.setValue(QStringLiteral("modify"), QDateTime::currentDateTime());
        t.setValue(QStringLiteral("de03"), QDate(2024, 5, 6));
        QVERIFY(t.commit());
        t.setValue(QStringLiteral("citta"), QStringLiteral("Milano"));
        QVERIFY(t.commit());
        QVERIFY(t.markDeleted());
        QVERIFY(t.commit());

        const std::vector<HistoryEntry> all = historyOf(db, QStringLiteral("contatto"), rid);
        QCOMPARE(fieldsOf(all).mid(4), (QStringList{QStringLiteral("citta"), QStringLiteral("de03"), QStringLiteral("citta"),
                                                    QStringLiteral("deleted")}));
        QCOMPARE(all[5].after, QStringLiteral("2024-05-06"));
        QCOMPARE(all[6].before, QStringLiteral("Roma"));
        QCOMPARE(all[6].after, QStringLiteral("Milano"));
        QCOMPARE(all[4].set, all[5].set);
        QVERIFY(all[4].set != all[6].set && all[6].set != all[7].set && all[0].set != all[4].set);
        QCOMPARE(cardHistory(db, n).size(), all.size());
        QCOMPARE(cardRowId(db, n), rid);
    }

    // A password digest never reaches the history: the row says only that the password changed.
    void aPasswordIsRecordedOnlyAsChanged() {
        test::Workplace w;
        QVERIFY(w.open());
        Table& users = w.table(QStringLiteral("users"));
        users.append();
        users.setValue(QStringLiteral("uname"), QStringLiteral("ROSSI"));
        users.setValue(QStringLiteral("upass"), QStringLiteral("$argon2id$v=19$first"));
        QVERIFY(users.commit());
        users.setValue(QStringLiteral("upass"), QStringLiteral("$argon2id$v=19$second"));
        users.setValue(QStringLiteral("luname"), QStringLiteral("Mario Rossi"));
        QVERIFY(users.commit());
        Database& db = *w.infoBase().container();
        const std::vector<HistoryEntry> h = historyOf(db, QStringLiteral("users"), users.rid());
        QCOMPARE(fieldsOf(h), (QStringList{QStringLiteral("uname"), QStringLiteral("upass"), QStringLiteral("luname"),
                                           QStringLiteral("upass")}));
        for (const int i : {1, 3}) {
            QCOMPARE(h[i].before, QString());
            QCOMPARE(h[i].after, QStringLiteral("(modificata)"));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM history WHERE hold LIKE '%argon%' OR hnew LIKE '%argon%'")).toInt(), 0);
    }

    // Inside a transaction the history waits with the changes: a rollback leaves none, the end writes the rows of
    // every table in one set, and a set-wide change writes one row per card it changes.
    void transactionsCarryTheirHistory() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 a = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        const qint64 b = w.addCard(QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        Database& db = *w.infoBase().container();
        const qint64 before = historyRows(db);
        Table& cards = w.cards();
        Table& lists = w.table(QStringLiteral("category"));
        cards.setOrder(QStringLiteral("v0"));

        w.session().begin();
        QVERIFY(cards.seek(a));
        cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(cards.commit());
        QVERIFY(cards.updateAll(Filter(), {{QStringLiteral("e01"), true}}));
        QVERIFY(w.session().rollback());
        QCOMPARE(historyRows(db), before);

        w.session().begin();
        QVERIFY(cards.seek(a));
        cards.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(cards.commit());
        lists.append();
        lists.setValue(QStringLiteral("hcode"), QStringLiteral("AUT"));
        lists.setValue(QStringLiteral("hdesc"), QStringLiteral("AUTORITÀ"));
        QVERIFY(lists.commit());
        qint64 changed = 0;
        QVERIFY(cards.updateAll(Filter(), {{QStringLiteral("e01"), true}, {QStringLiteral("np01"), 2}}, &changed));
        QCOMPARE(historyRows(db), before);
        QVERIFY(w.session().end());

        const std::vector<HistoryEntry> ha = cardHistory(db, a);
        const std::vector<HistoryEntry> hb = cardHistory(db, b);
        QCOMPARE(fieldsOf(ha).mid(3), (QStringList{QStringLiteral("citta"), QStringLiteral("e01"), QStringLiteral("np01")}));
        QCOMPARE(fieldsOf(hb).mid(3), (QStringList{QStringLiteral("e01"), QStringLiteral("np01")}));
        QCOMPARE(hb[3].before, QStringLiteral("0"));
        QCOMPARE(hb[3].after, QStringLiteral("1"));
        QCOMPARE(hb[4].after, QStringLiteral("2"));
        const std::vector<HistoryEntry> hl = historyOf(db, QStringLiteral("category"), lists.rid());
        QCOMPARE(hl.size(), size_t(2));
        QCOMPARE(hl[1].after, QStringLiteral("AUTORITÀ"));
        QCOMPARE(hl[0].card, qint64(0));
        for (const auto* h : {&ha, &hb, &hl}) QCOMPARE(h->back().set, ha.back().set);
        // A set-wide change that finds a card already as it asks changes nothing and records nothing.
        QVERIFY(cards.updateAll(Filter(), {{QStringLiteral("e01"), true}}));
        QCOMPARE(cardHistory(db, a).size(), ha.size());
    }

    // A workstation whose commit meets another's change stores nothing, history neither; the one that stored has
    // its rows with its own workstation.
    void aConflictStoresNoHistory() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        Database& db = *w.infoBase().container();
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        const size_t before = cardHistory(db, n).size();

        test::Worker other({QStringLiteral("modify"), w.infoFolder(), QString::number(n), QStringLiteral("citta"),
                            QStringLiteral("MILANO"), QStringLiteral("wait")});
        QCOMPARE(other.readLine(), QStringLiteral("READY"));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        other.send(QStringLiteral("GO"));
        QCOMPARE(other.readLine(), QStringLiteral("CONFLICT"));
        other.finish();
        std::vector<HistoryEntry> h = cardHistory(db, n);
        QCOMPARE(h.size(), before + 1);
        QCOMPARE(h.back().after, QStringLiteral("ROMA"));

        QCOMPARE(test::runWorker({QStringLiteral("modify"), w.infoFolder(), QString::number(n), QStringLiteral("cap"),
                                  QStringLiteral("20100")}),
                 QStringList{QStringLiteral("STORED")});
        h = cardHistory(db, n);
        QCOMPARE(h.size(), before + 2);
        QCOMPARE(h.back().field, QStringLiteral("cap"));
        QCOMPARE(h.back().after, QStringLiteral("20100"));
        QVERIFY(h.back().set != h[before].set);
    }

    // A workstation killed in the middle of its commits: every card stored has its history, and no history row
    // names a card that was not stored.
    void killedWhileCommittingKeepsHistoryWithItsCards() {
        test::Workplace w;
        QVERIFY(w.open());
        w.close();
        test::Worker worker({QStringLiteral("commitloop"), w.infoFolder()});
        for (int i = 0; i < 60; ++i) QVERIFY(worker.readLine().startsWith(QLatin1String("ACK ")));
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        worker.process().waitForFinished(10000);
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        const qint64 cards = db.scalar(QStringLiteral("SELECT count(*) FROM contatto WHERE deleted = 0")).toLongLong();
        QVERIFY(cards >= 60);
        // Each card of the loop: its number, its surname and its note.
        QCOMPARE(historyRows(db), 3 * cards);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM history h WHERE NOT EXISTS "
                                          "(SELECT 1 FROM contatto c WHERE c.rid = h.hrid AND c.cnt_ide = h.hcard)"))
                     .toLongLong(),
                 0);
    }

    // A workstation killed in the middle of its erasures: every card is either whole (card, call, history) with
    // no register row, or gone with all of them and registered once; every acknowledged one is gone.
    void killedWhileErasingLeavesWholeCardsOrNone() {
        test::Workplace w;
        QVERIFY(w.open());
        constexpr int kCards = 150;
        Table& cards = w.cards();
        Table& calls = w.table(QStringLiteral("cagenda"));
        w.session().begin();
        for (int i = 1; i <= kCards; ++i) {
            cards.append();
            cards.setValue(QStringLiteral("cnt_ide"), i);
            cards.setValue(QStringLiteral("cognome"), QStringLiteral("SCHEDA%1").arg(i));
            QVERIFY(cards.commit());
            calls.append();
            calls.setValue(QStringLiteral("cnt_rif"), i);
            calls.setValue(QStringLiteral("cognome"), QStringLiteral("SCHEDA%1").arg(i));
            QVERIFY(calls.commit());
        }
        QVERIFY(w.session().end());
        w.close();
        test::Worker worker({QStringLiteral("eraseloop"), w.infoFolder(), QStringLiteral("1"), QString::number(kCards)});
        QList<qint64> acknowledged;
        while (acknowledged.size() < 40) {
            const QString line = worker.readLine();
            QVERIFY2(line.startsWith(QLatin1String("ACK ")), qPrintable(line));
            acknowledged << line.mid(4).toLongLong();
        }
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        worker.process().waitForFinished(10000);
        for (const QString& line : QString::fromUtf8(worker.process().readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (line.startsWith(QLatin1String("ACK "))) acknowledged << line.mid(4).toLongLong();
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        const auto count = [&db](const char* sqlText, int n) { return db.scalar(QString::fromLatin1(sqlText), {n}).toInt(); };
        int gone = 0;
        for (int n = 1; n <= kCards; ++n) {
            const QList<int> found{count("SELECT count(*) FROM contatto WHERE cnt_ide = ?", n),
                                   count("SELECT count(*) FROM cagenda WHERE cnt_rif = ?", n),
                                   count("SELECT count(*) > 0 FROM history WHERE hcard = ?", n),
                                   count("SELECT count(*) FROM erasures WHERE ecard = ?", n)};
            const bool whole = found == QList<int>{1, 1, 1, 0};
            const bool erased = found == QList<int>{0, 0, 0, 1};
            QVERIFY2(whole || erased, qPrintable(QStringLiteral("card %1").arg(n)));
            if (acknowledged.contains(n)) QVERIFY2(erased, qPrintable(QStringLiteral("card %1").arg(n)));
            gone += erased;
        }
        QVERIFY(gone >= acknowledged.size());
    }

    // A base written by the previous version gets the history and the erasure register when opened, with its
    // rows as they were, and records from then on.
    void previousVersionIsBroughtUpToDate() {
        test::Workplace w;
        QVERIFY(w.open());
        const qint64 n = w.addCard(QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        {
            Database& db = *w.infoBase().container();
            QVERIFY(db.exec(QStringLiteral("DROP TABLE history")));
            QVERIFY(db.exec(QStringLiteral("DROP TABLE erasures")));
            QVERIFY(db.setSchemaVersion(4));
        }
        w.close();
        QVERIFY(w.open());
        Database& db = *w.infoBase().container();
        QCOMPARE(db.schemaVersion(), schema::kSchemaVersion);
        QVERIFY(db.tableExists(QStringLiteral("history")));
        QVERIFY(db.tableExists(QStringLiteral("erasures")));
        QCOMPARE(historyRows(db), 0);
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v0"));
        QVERIFY(t.seek(n));
        QCOMPARE(t.text(QStringLiteral("cognome")), QStringLiteral("ROSSI"));
        t.setValue(QStringLiteral("citta"), QStringLiteral("ROMA"));
        QVERIFY(t.commit());
        QCOMPARE(fieldsOf(cardHistory(db, n)), QStringList{QStringLiteral("citta")});

        // A base of a newer schema is still refused.
        QVERIFY(db.setSchemaVersion(schema::kSchemaVersion + 1));
        w.close();
        QVERIFY(!w.open());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
