// Cutting a text to the width of a field: never more units than the width, never half a character.
#include "utilities/texts.h"

#include <QTest>

using namespace zev;

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void fitWidth_data();
    void fitWidth();
};

// Widths count UTF-16 units, as QString::size() does, so one visible character can take several.
void TestTexts::fitWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    const QString smile = QStringLiteral("\U0001F600");           // two units
    const QString boldA = QStringLiteral("\U0001D400");           // a letter outside the 16-bit range
    const QString italy = QStringLiteral("\U0001F1EE\U0001F1F9"); // a flag: two pairs
    // Three pairs and two joiners make 8 units that show as one character. After "a" it fits a
    // width of 9 whole, while a width of 5 drops all of it.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");

    QTest::newRow("ASCII cut") << "abcdef" << 4 << "abcd";
    QTest::newRow("fits exactly") << "abcd" << 4 << "abcd";
    QTest::newRow("shorter") << "ab" << 4 << "ab";
    // A width of 0 means no limit, not an empty result.
    QTest::newRow("no width") << "abcdef" << 0 << "abcdef";
    QTest::newRow("pair across the cut") << "abc" + smile + "d" << 4 << "abc";
    QTest::newRow("pair ends at the cut") << "abc" + smile + "d" << 5 << "abc" + smile;
    // One pair takes 2 units and two take 4, so a width of 3 leaves room for one.
    QTest::newRow("pairs only") << smile + smile + smile << 3 << smile;
    QTest::newRow("letter outside the 16-bit range") << "DELL" + boldA + boldA << 7 << "DELL" + boldA;
    QTest::newRow("pair as the only character") << smile << 1 << "";
    // The mark belongs to the O before it, so when the mark does not fit, the O goes too.
    QTest::newRow("accent mark after the cut") << QStringLiteral("DELLO\u0300") << 5 << "DELL";
    QTest::newRow("accent mark kept") << QStringLiteral("DELLO\u0300X") << 6 << QStringLiteral("DELLO\u0300");
    QTest::newRow("flag across the cut") << "it" + italy << 4 << "it";
    QTest::newRow("joined emoji across the cut") << "a" + family << 5 << "a";
    QTest::newRow("joined emoji kept") << "a" + family + "b" << 9 << "a" + family;
}

void TestTexts::fitWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);

    const QString cut = zev::fitWidth(text, width);
    QCOMPARE(cut, expected);
    // Width 0 is left out, as it sets no limit.
    if (width > 0) QVERIFY(cut.size() <= width);
    QVERIFY(text.startsWith(cut));
    // back() needs a text that is not empty. A high surrogate at the end would be half a pair.
    if (!cut.isEmpty()) QVERIFY(!cut.back().isHighSurrogate());
}

QTEST_APPLESS_MAIN(TestTexts)
#include "test_texts.moc"
