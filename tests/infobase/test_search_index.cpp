// The index of the search key on both stores: what a search finds through it is what a scan finds, it follows
// every store, delete and rebuild, a base written before it existed gets it when opened, and on a file a damaged
// index is found by the verification and made again with no card lost.
#include "infobase/connection/paths.h"
#include "infobase/error_monitor.h"
#include "infobase/queries/call_queries.h"
#include "infobase/queries/card_queries.h"
#include "infobase/safety/rebuild.h"
#include "shell/environment.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/search_index.h"
#include "support/workplace.h"

#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace zev;

namespace {

// The cards of every case, in row-id order 1..7; the last is marked deleted.
void addCards(test::Workplace& place) {
    const QList<QVariantMap> cards{
        {{"cognome", "Dellò"}, {"nome", "Anna"}, {"note", "richiamare"}},
        {{"cognome", "D'Angelo"}, {"nome", "Mario"}, {"teluff", "06 3456 789"}},
        {{"cognome", "Rossi"}, {"nome", "Luca"}, {"email", "l.rossi@ente.it"}},
        {{"cognome", "ROSSINI"}, {"nome", "Gioacchino"}, {"cell", "3456"}},
        {{"cognome", "Rosso"}, {"nome", "Sì"}, {"note", "detto \"il moro\" 50%_sconto"}},
        {{"cognome", "Ñúñez"}, {"nome", "Çelik"}, {"ente", "Città di Lecce"}},
        {{"cognome", "Rossi"}, {"nome", "Cancellato"}},
    };
    for (const QVariantMap& c : cards) QVERIFY(place.addCard(c) > 0);
    QVERIFY(place.cards().markDeleted());
    QVERIFY(place.cards().commit());
}

// The base without its index, as a base of the previous version or a server without pg_trgm: searched by a scan.
bool dropIndex(Database& db) {
    if (db.isPostgreSql()) return bool(db.exec(QStringLiteral("DROP INDEX contatto_search")));
    for (const char* trigger : {"contatto_search_ai", "contatto_search_ad", "contatto_search_au"})
        if (!db.exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)))) return false;
    return bool(db.exec(QStringLiteral("DROP TABLE contatto_search")));
}

QList<qint64> found(Database& db, const QString& fragment) {
    const CardRids r = cardsContaining(db, keys::upperTrimmed(fragment));
    return r.result ? r.rids : QList<qint64>{-1};
}

} // namespace

class TestSearchIndex : public QObject {
    Q_OBJECT
private slots:
    void indexedEqualsScan_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QList<qint64>>("expected");
        using L = QList<qint64>;
        QTest::newRow("case") << "ross" << L{3, 4, 5};
        QTest::newRow("whole surname") << "ROSSI" << L{3, 4};
        QTest::newRow("accent") << "dellò" << L{1};
        QTest::newRow("accent alone") << "llò" << L{1};
        QTest::newRow("other letters") << "ñúñ" << L{6};
        QTest::newRow("accented town") << "à di" << L{6};
        QTest::newRow("apostrophe") << "d'ang" << L{2};
        QTest::newRow("apostrophe short") << "'" << L{2};
        QTest::newRow("digits") << "3456" << L{2, 4};
        QTest::newRow("digits short") << "34" << L{2, 4};
        QTest::newRow("spaces inside") << "06 34" << L{2};
        QTest::newRow("across two fields") << "rossiluca" << L{};
        QTest::newRow("across two fields spaced") << "rossi luca" << L{};
        QTest::newRow("e-mail") << "@ente.it" << L{3};
        QTest::newRow("quotes") << "\"il moro\"" << L{5};
        QTest::newRow("percent and underscore as themselves") << "50%_s" << L{5};
        QTest::newRow("wildcards match nothing else") << "S_I" << L{};
        QTest::newRow("percent alone") << "%" << L{5};
        QTest::newRow("repeated trigram") << "ssiss" << L{};
        QTest::newRow("only on a deleted card") << "cancellato" << L{};
        QTest::newRow("nowhere") << "zzz" << L{};
        QTest::newRow("two letters") << "si" << L{3, 4};
    }
    void indexedEqualsScan() {
        QFETCH(QString, fragment);
        QFETCH(QList<qint64>, expected);
        test::Workplace place;
        QVERIFY(place.open());
        addCards(place);
        Database& db = *place.infoBase().container();
        QVERIFY(search_index::present(db));
        QCOMPARE(found(db, fragment), expected);
        QVERIFY(dropIndex(db));
        QCOMPARE(found(db, fragment), expected);
    }

    // The duplicate search of a new contact: the first card whose surname and name hold the parts, the same
    // through the index as by a scan.
    void namePartsByIndexEqualScan_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("both") << "ROSS" << "LUCA" << qint64(3);
        QTest::newRow("surname only") << "ROSSINI" << "" << qint64(4);
        QTest::newRow("name only") << "" << "GIOACCHINO" << qint64(4);
        QTest::newRow("short name") << "ROSS" << "S" << qint64(5);
        QTest::newRow("short surname") << "D'" << "MARIO" << qint64(2);
        QTest::newRow("both short") << "RO" << "LU" << qint64(3);
        QTest::newRow("part in another field") << "ENTE" << "" << qint64(0);
        QTest::newRow("parts swapped") << "LUCA" << "ROSSI" << qint64(0);
        QTest::newRow("deleted card only") << "ROSSI" << "CANCELLATO" << qint64(0);
        QTest::newRow("nobody") << "NESSUNOCOSI" << "MAI" << qint64(0);
    }
    void namePartsByIndexEqualScan() {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(qint64, expected);
        test::Workplace place;
        QVERIFY(place.open());
        addCards(place);
        Database& db = *place.infoBase().container();
        CardMatch match = cardWithNameParts(db, surname, name);
        QVERIFY(match.result);
        QCOMPARE(match.rid, expected);
        QVERIFY(dropIndex(db));
        match = cardWithNameParts(db, surname, name);
        QVERIFY(match.result);
        QCOMPARE(match.rid, expected);
    }

    // Stores, deleted marks and the rebuild's removal of deleted cards reach the index in the same commit.
    void indexFollowsTheCards() {
        test::Workplace place;
        QVERIFY(place.open());
        addCards(place);
        Database& db = *place.infoBase().container();
        Table& cards = place.cards();
        QVERIFY(cards.gotoRid(3));
        cards.setValue(QStringLiteral("cognome"), QStringLiteral("Bianchi"));
        cards.setValue(QStringLiteral("email"), QStringLiteral("l.bianchi@ente.it"));
        QVERIFY(cards.commit());
        QCOMPARE(found(db, "ross"), (QList<qint64>{4, 5}));
        QCOMPARE(found(db, "bianchi"), (QList<qint64>{3}));
        // Another workstation's store is found by this one's next search.
        test::Station other(place.infoFolder());
        QVERIFY(other.valid());
        QVERIFY(other.storeCard(4, QStringLiteral("note"), QStringLiteral("bianchi anche lui")));
        QCOMPARE(found(db, "bianchi"), (QList<qint64>{3, 4}));
        QVERIFY(cards.gotoRid(5));
        QVERIFY(cards.markDeleted());
        QVERIFY(cards.commit());
        QCOMPARE(found(db, "ross"), (QList<qint64>{4}));
        if (!place.onServer()) {
            ErrorMonitor monitor;
            QVERIFY(SetInfoBase(place.infoBase(), place.infoFolder(), false, true, monitor).copied);
            QVERIFY2(monitor.em_number == 0, qPrintable(monitor.em_msg));
            Database& again = *place.infoBase().container();
            QVERIFY(search_index::present(again));
            QVERIFY(search_index::problems(again, true).isEmpty());
            QCOMPARE(found(again, "ross"), (QList<qint64>{4}));
            QCOMPARE(found(again, "ñúñ"), (QList<qint64>{6}));
        }
    }

    // More cards than one read of the index takes: every one found once, in row-id order, as by the scan.
    void manyCardsAcrossReads() {
        test::Workplace place;
        QVERIFY(place.open());
        Database& db = *place.infoBase().container();
        const int cards = 10007;
        const QString rows = db.isPostgreSql()
                                 ? QStringLiteral("SELECT 'PAGINA', 'PAGINA' || chr(1) FROM generate_series(1, %1)")
                                 : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                                                  "< %1) SELECT 'PAGINA', 'PAGINA' || char(1) FROM n");
        QVERIFY(db.exec(QStringLiteral("INSERT INTO contatto (cognome, k_search) ") + rows.arg(cards)));
        const QList<qint64> indexed = found(db, "pagina");
        QCOMPARE(indexed.size(), cards);
        for (int i = 1; i < indexed.size(); ++i) QVERIFY(indexed[i - 1] < indexed[i]);
        QVERIFY(dropIndex(db));
        QCOMPARE(found(db, "pagina"), indexed);
    }

    // A workstation killed in the middle of its commits leaves an index that names exactly the stored cards: the
    // entries of a card go with its commit, or not at all.
    void killedWhileCommitting() {
        test::Workplace place;
        QVERIFY(place.open());
        place.close();
        test::Worker worker({QStringLiteral("commitloop"), place.infoFolder()});
        int acknowledged = 0;
        while (acknowledged < 100) {
            const QString line = worker.readLine();
            QVERIFY2(line.startsWith(QLatin1String("ACK ")), qPrintable(line));
            ++acknowledged;
        }
        ::kill(pid_t(worker.process().processId()), SIGKILL);
        worker.process().waitForFinished(10000);
        QVERIFY(place.open());
        Database& db = *place.infoBase().container();
        if (!db.isPostgreSql()) QVERIFY(search_index::problems(db, true).isEmpty());
        const QList<qint64> indexed = found(db, "loop");
        QVERIFY(indexed.size() >= acknowledged);
        QCOMPARE(qint64(indexed.size()), place.cards().count());
        QVERIFY(dropIndex(db));
        QCOMPARE(found(db, "loop"), indexed);
    }

    // A base of the previous version has no index: opening it makes one from its cards.
    void previousVersionGetsTheIndex() {
        test::Workplace place;
        QVERIFY(place.open());
        addCards(place);
        Database* db = place.infoBase().container();
        QVERIFY(dropIndex(*db));
        QVERIFY(db->setSchemaVersion(4));
        QVERIFY(!search_index::present(*db));
        // Without it the search scans and finds the same.
        QCOMPARE(found(*db, "ross"), (QList<qint64>{3, 4, 5}));
        place.close();
        QVERIFY(place.open());
        db = place.infoBase().container();
        QCOMPARE(db->schemaVersion(), schema::kSchemaVersion);
        QVERIFY(search_index::present(*db));
        QCOMPARE(found(*db, "ross"), (QList<qint64>{3, 4, 5}));
        QCOMPARE(found(*db, "3456"), (QList<qint64>{2, 4}));
    }

    // An index that lost a card's entries (a store past the triggers) is damage to an index: the verification
    // finds it, makes the index again and loses no card.
    void damagedIndexIsMadeAgain() {
        test::Workplace place;
        if (place.onServer()) QSKIP("the server's indexes are checked and made again by the server");
        QVERIFY(place.open());
        addCards(place);
        Database& db = *place.infoBase().container();
        QVERIFY(db.exec(QStringLiteral("INSERT INTO contatto_search (contatto_search, rowid, k_search) "
                                       "SELECT 'delete', rid, k_search FROM contatto WHERE rid = 3")));
        QCOMPARE(found(db, "ross"), (QList<qint64>{4, 5}));
        QVERIFY(!search_index::problems(db, false).isEmpty());
        place.close();
        {
            DataSession data;
            InfoBase ib(data);
            QVERIFY(ib.openProgramFolder(place.programFolder()));
            ErrorMonitor monitor;
            const VerifyReport report = verifyInformationBase(ib, place.location(), monitor);
            QVERIFY2(report.outcome == VerifyReport::Outcome::IndexesRebuilt ||
                         report.outcome == VerifyReport::Outcome::Salvaged,
                     qPrintable(report.message));
        }
        QVERIFY(place.open());
        Database& again = *place.infoBase().container();
        QVERIFY(search_index::problems(again, true).isEmpty());
        QCOMPARE(found(again, "ross"), (QList<qint64>{3, 4, 5}));
        QCOMPARE(place.cards().count(), 6);
    }
};

QTEST_MAIN(TestSearchIndex)
#include "test_search_index.moc"
