// Keys of the index tags: Unicode upper case, trimming, the name order and prefix seeks.
#include "infobase/tables/keys.h"
#include "support/workplace.h"
#include "utilities/texts.h"

#include <QTest>

using namespace zev;

// Checks the key functions on fixed cases, then checks a real card table against them. The table
// tests add cards through a Workplace, set the order v1, and walk the table or seek in it. Each
// test opens its own workplace, so no cards carry over from one test or data row to the next. A
// slot ending in _data fills the rows, and Qt Test runs the slot of the same name once per row.
class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void nameKey_data() {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("key");
        QTest::newRow("accented lower case") << "Dellò" << "Anna" << "DELLÒANNA";
        QTest::newRow("accented upper case") << "DELLÒ" << "ANNA" << "DELLÒANNA";
        QTest::newRow("blanks around") << "  rossi " << " mario  " << "ROSSIMARIO";
        // Surname and name are joined with no separator, so only the blank inside the surname is
        // left in the key.
        QTest::newRow("inner blank kept") << "DE LUCA" << "Ugo" << "DE LUCAUGO";
        QTest::newRow("apostrophe") << "d'angelo" << "" << "D'ANGELO";
        // The upper case of ß is two letters, so a key can be longer than its text: six letters
        // give seven here.
        QTest::newRow("german sharp s") << "Strauß" << "" << "STRAUSS";
        QTest::newRow("empty") << "" << "" << "";
    }
    void nameKey() {
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, key);
        QCOMPARE(keys::nameKey(cognome, nome), key);
    }

    void textHelpers() {
        QVERIFY(sameText(QStringLiteral(" città "), QStringLiteral("CITTÀ")));
        QVERIFY(!sameText(QStringLiteral("ROMA"), QStringLiteral("ROMANO")));
        QVERIFY(startsWithText(QStringLiteral("Romano"), QStringLiteral(" rom")));
        // An empty prefix matches, even as a null QString.
        QVERIFY(startsWithText(QStringLiteral("x"), QString()));
        QVERIFY(containsText(QStringLiteral("Via Dell'Orto 5"), QStringLiteral("dell'o")));
        QCOMPARE(fitWidth(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    }

    // The stored order must be the order the keys compare in, accents and all.
    void storedOrderFollowsKeys() {
        test::Workplace w;
        QVERIFY(w.open());
        const QStringList surnames{QStringLiteral("zanetti"), QStringLiteral("Dellò"), QStringLiteral("DELLA"),
                                   QStringLiteral(" abate"), QStringLiteral("Ämmerli"), QStringLiteral("DELL")};
        // The cards share one first name, so the surname alone decides their order.
        for (const QString& s : surnames) QVERIFY(w.addCard(s, QStringLiteral("x")) > 0);
        Table& t = w.cards();
        QVERIFY(t.setOrder(QStringLiteral("v1")));
        QStringList seen;
        for (bool on = t.first(); on; on = t.next()) seen << keys::upperTrimmed(t.text(QStringLiteral("cognome")));
        QStringList expected;
        for (const QString& s : surnames) expected << keys::upperTrimmed(s);
        // The X stands for the shared first name, because the key runs on from surname to name.
        // DELLA then compares as DELLAX and comes before DELLX, while the bare surnames would put
        // DELL first.
        std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
            return keys::compareText(a + QStringLiteral("X"), b + QStringLiteral("X")) < 0;
        });
        QCOMPARE(seen, expected);
    }

    void prefixSeek_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("current");
        QTest::newRow("exact prefix lower case") << "dellò" << true << "DELLÒ";
        // DEL also starts DELLÒANNA, but the blank in DEL PIEROALEX sorts first, so the seek stops
        // there.
        QTest::newRow("prefix of several") << "DEL" << true << "DEL PIERO";
        QTest::newRow("surname and name") << "ROSSIMA" << true << "ROSSI";
        // DELM sorts after DELLÒANNA, so the next key is ROSSIMARIO: the seek answers false, yet
        // the cursor stands on a card.
        QTest::newRow("missing lands near") << "DELM" << false << "ROSSI";
        QTest::newRow("beyond every key") << "ZZZ" << false << "";
    }
    void prefixSeek() {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        QFETCH(QString, current);
        test::Workplace w;
        QVERIFY(w.open());
        w.addCard(QStringLiteral("Rossi"), QStringLiteral("Mario"));
        w.addCard(QStringLiteral("Dellò"), QStringLiteral("Anna"));
        w.addCard(QStringLiteral("Del Piero"), QStringLiteral("Alex"));
        w.addCard(QStringLiteral("Bianchi"), QStringLiteral("Ugo"));
        Table& t = w.cards();
        t.setOrder(QStringLiteral("v1"));
        QCOMPARE(t.seek(typed, Table::Match::Prefix, true), found);
        QCOMPARE(t.text(QStringLiteral("cognome")).toUpper(), current);
        // An empty expected surname marks the end of the table, as the added cards have surnames.
        QCOMPARE(t.isEof(), current.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKeys)
#include "test_keys.moc"
