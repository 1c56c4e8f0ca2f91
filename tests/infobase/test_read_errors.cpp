// A read that fails is an error, never the end of the table: a damaged page of the card table stops a walk with
// the reason kept, in every order and in both directions.
#include "infobase/connection/paths.h"
#include "support/damage.h"
#include "support/workplace.h"

#include <QTest>

using namespace zev;

namespace {

constexpr int kCards = 120;

// A card file with a damaged page in the middle of the card table, opened again.
struct DamagedCards {
    test::Workplace w;
    bool ready = false;
    DamagedCards() {
        if (!w.open()) return;
        for (int i = 0; i < kCards; ++i)
            w.addCard({{QStringLiteral("cognome"), QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))},
                       {QStringLiteral("note"), QString(300, QLatin1Char('n'))}});
        w.close();
        if (test::damageTablePage(paths::infoBaseFile(w.infoFolder()), QStringLiteral("contatto")) == 0) return;
        ready = w.open();
    }
};

} // namespace

class TestReadErrors : public QObject {
    Q_OBJECT
private slots:
    void walkStopsWithTheError_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("forward");
        QTest::newRow("storage order, forward") << QString() << true;
        QTest::newRow("storage order, backward") << QString() << false;
        QTest::newRow("by number, forward") << QStringLiteral("v0") << true;
        QTest::newRow("by name, backward") << QStringLiteral("v1") << false;
    }
    void walkStopsWithTheError() {
        QFETCH(QString, order);
        QFETCH(bool, forward);
        DamagedCards d;
        QVERIFY(d.ready);
        Table& cards = d.w.cards();
        QVERIFY(cards.setOrder(order));
        int seen = 0;
        for (bool on = forward ? cards.first() : cards.last(); on; on = forward ? cards.next() : cards.previous()) ++seen;
        QVERIFY(seen < kCards);
        QVERIFY(cards.readFailed());
        QCOMPARE(cards.lastError().nativeCode & 0xff, 11); // "database disk image is malformed"
        // Not the end of the table: the cursor stays on the last card it could read.
        QVERIFY(!cards.isEof() && !cards.isBof());
        QVERIFY(cards.onRow());
        // A list of the rows around it stops the same way.
        cards.first();
        QVERIFY(cards.window(kCards, true, true).size() < kCards);
        QVERIFY(cards.readFailed());
        // A read that works clears the error.
        QVERIFY(cards.first());
        QVERIFY(!cards.readFailed());
    }
};

QTEST_GUILESS_MAIN(TestReadErrors)
#include "test_read_errors.moc"
