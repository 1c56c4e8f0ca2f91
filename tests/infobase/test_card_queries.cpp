// The store's named queries over the card file: the search by key read in slices of row ids, and the event
// queries refusing a number that names no event.
#include "infobase/queries/card_queries.h"
#include "infobase/tables/schema.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

class TestCardQueries : public QObject {
    Q_OBJECT
private slots:
    // Cards on both sides of each slice edge (every 10,000 row ids) are found once, in row-id order, and a
    // card marked deleted never is.
    void searchCrossesSliceEdges() {
        test::Workplace place;
        QVERIFY(place.open());
        Database& db = *place.infoBase().container();
        QList<qint64> expected;
        for (qint64 before : {qint64(0), qint64(9999), qint64(19998)}) {
            if (before > 0)
                QVERIFY(db.setNextRowId(QStringLiteral("contatto"), before));
            for (int i = 0; i < 2; ++i) {
                QVERIFY(place.addCard({{"cognome", "ROSSI"}, {"note", QStringLiteral("richiamare %1").arg(i)}}) > 0);
                expected << place.cards().rid();
            }
        }
        QCOMPARE(expected, (QList<qint64>{1, 2, 10000, 10001, 19999, 20000}));
        place.addCard({{"cognome", "VERDI"}});
        QVERIFY(place.addCard({{"cognome", "ROSSI"}}) > 0);
        QVERIFY(place.cards().markDeleted());
        QVERIFY(place.cards().commit());

        CardRids found = cardsContaining(db, QStringLiteral("ROSSI"));
        QVERIFY(found.result);
        QCOMPARE(found.rids, expected);
        found = cardsContaining(db, QStringLiteral("RICHIAMARE 1"));
        QVERIFY(found.result);
        QCOMPARE(found.rids, (QList<qint64>{2, 10001, 20000}));
        // The separator of the searched fields would only match across two of them.
        found = cardsContaining(db, QStringLiteral("ROSSI") + QChar(schema::kSearchSeparator));
        QVERIFY(found.result);
        QVERIFY(found.rids.isEmpty());
    }

    void eventOutsideTheTenIsRefused_data() {
        QTest::addColumn<int>("event");
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
    }
    void eventOutsideTheTenIsRefused() {
        QFETCH(int, event);
        test::Workplace place;
        QVERIFY(place.open());
        place.addCard({{"cognome", "A"}, {"e01", 1}, {"e10", 1}, {"email", "a@x.it"}});
        Database& db = *place.infoBase().container();
        const InviteeAddresses addresses = inviteeAddresses(db, event, false);
        QVERIFY(!addresses.result);
        QVERIFY(addresses.addresses.isEmpty());
        const EventTotals totals = eventTotals(db, event);
        QVERIFY(!totals.result);
        QCOMPARE(totals.invited, 0);
        // The ends of the range are events.
        QCOMPARE(eventTotals(db, 1).invited, 1);
        QCOMPARE(inviteeAddresses(db, 10, false).addresses, QStringList{"a@x.it"});
    }
};

QTEST_MAIN(TestCardQueries)
#include "test_card_queries.moc"
