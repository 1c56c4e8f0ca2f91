// The tie of a call to its card by number: a card deleted, or purged by the rebuild, leaves its calls pointing at a
// number that no new card is given while they refer to it; and a call stored in one commit with the card made from
// it takes the number the store makes for that card.
#include "infobase/error_monitor.h"
#include "infobase/safety/rebuild.h"
#include "test_call_fixture.h"

using namespace zev;
using namespace zev::test;

namespace {

bool deleteCard(Workplace& w, qint64 number) {
    Table& t = w.cards();
    t.setOrder(QStringLiteral("v0"));
    return t.seek(number) && t.markDeleted() && t.commit();
}

} // namespace

class TestCallLinks : public QObject {
    Q_OBJECT
private slots:
    void deletedCardsNumberIsKeptForItsCalls_data();
    void deletedCardsNumberIsKeptForItsCalls();
    void purgedCardsNumberIsKeptForItsCalls();
    void callTakesTheNumberOfTheCardStoredWithIt();
};

void TestCallLinks::deletedCardsNumberIsKeptForItsCalls_data() {
    QTest::addColumn<bool>("called"); // the deleted card has a call
    QTest::addColumn<bool>("callDeleted");
    QTest::addColumn<qint64>("next");
    QTest::newRow("a call refers to it") << true << false << qint64(3);
    // As before: a deleted card nobody refers to gives its number again when it was the highest.
    QTest::newRow("no call refers to it") << false << false << qint64(2);
    QTest::newRow("its call is deleted too") << true << true << qint64(2);
}

void TestCallLinks::deletedCardsNumberIsKeptForItsCalls() {
    QFETCH(bool, called);
    QFETCH(bool, callDeleted);
    QFETCH(qint64, next);
    CallDesk d;
    QVERIFY(d.valid);
    QCOMPARE(d.place.addCard(QStringLiteral("UNO"), QString()), qint64(1));
    QCOMPARE(d.place.addCard(QStringLiteral("DUE"), QString()), qint64(2));
    if (called) {
        const qint64 call = d.addCall(at(22, 9), QStringLiteral("DUE"), 2);
        if (callDeleted) {
            QVERIFY(d.calls().gotoRid(call));
            QVERIFY(d.calls().markDeleted());
            QVERIFY(d.calls().commit());
        }
    }
    QVERIFY(deleteCard(d.place, 2));
    QCOMPARE(d.place.addCard(QStringLiteral("TRE"), QString()), next);
}

void TestCallLinks::purgedCardsNumberIsKeptForItsCalls() {
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("UNO"), QString());
    d.place.addCard(QStringLiteral("DUE"), QString());
    d.addCall(at(22, 9), QStringLiteral("DUE"), 2);
    QVERIFY(deleteCard(d.place, 2));
    ErrorMonitor monitor;
    const RebuildReport report = SetInfoBase(d.place.infoBase(), d.place.infoFolder(), false, true, monitor);
    QVERIFY(report.exclusive);
    QCOMPARE(report.removed, 1);
    QVERIFY(d.place.infoBase().open(QStringLiteral("contatto")));
    QVERIFY(d.place.infoBase().open(QStringLiteral("cagenda")));
    // The card is gone for good; its call keeps it, and the next card does not become the call's card.
    QCOMPARE(d.place.addCard(QStringLiteral("TRE"), QString()), qint64(3));
    Table& calls = d.calls();
    QVERIFY(calls.first());
    QCOMPARE(calls.integer(QStringLiteral("cnt_rif")), qint64(2));
}

void TestCallLinks::callTakesTheNumberOfTheCardStoredWithIt() {
    CallDesk d;
    QVERIFY(d.valid);
    d.place.addCard(QStringLiteral("UNO"), QString());
    DataSession& data = d.place.session();
    data.begin();
    Table& calls = d.calls();
    Table& cards = d.cards();
    calls.append();
    cards.append();
    cards.setValue(QStringLiteral("cognome"), QStringLiteral("NUOVO"));
    QVERIFY(calls.takeNumberOf(QStringLiteral("cnt_rif"), cards));
    QVERIFY(calls.commit());
    QVERIFY(cards.commit());
    // Another workstation takes number 2 meanwhile: the number is made when the set is stored.
    {
        Station other(d.place.infoFolder());
        QVERIFY(other.valid());
        Table& theirs = other.table(QStringLiteral("contatto"));
        theirs.append();
        QVERIFY(theirs.commit());
        QCOMPARE(theirs.integer(QStringLiteral("cnt_ide")), qint64(2));
    }
    QVERIFY(data.end());
    QCOMPARE(cards.integer(QStringLiteral("cnt_ide")), qint64(3));
    QCOMPARE(calls.integer(QStringLiteral("cnt_rif")), qint64(3));
    // A link to a row that is no new row is refused.
    QVERIFY(!calls.takeNumberOf(QStringLiteral("cnt_rif"), cards));
}

QTEST_MAIN(TestCallLinks)
#include "test_call_links.moc"
