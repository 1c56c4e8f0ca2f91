// Carriage-return line breaks of the system's messages, as the forms show them.
#include "platform/line_breaks.h"

#include <QTest>

using namespace zev;

// Runs withLineFeeds() over a table of texts and compares the whole result, so characters that
// must stay count as much as the breaks that change.
class LineBreaksTest : public QObject {
    Q_OBJECT
private slots:
    void turnsBreaksIntoLineFeeds_data();
    void turnsBreaksIntoLineFeeds();
};

void LineBreaksTest::turnsBreaksIntoLineFeeds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("single carriage returns") << "uno\rdue\rtre"
                                             << "uno\ndue\ntre";
    // Replacing the \r alone would leave "uno\n\ndue", an empty line that the text never had.
    QTest::newRow("carriage return and line feed is one break") << "uno\r\ndue"
                                                                << "uno\ndue";
    // Each \r not followed by \n is a break of its own, also at the start and the end: three
    // returns give three line feeds.
    QTest::newRow("empty lines kept") << "\r\runo\r"
                                      << "\n\nuno\n";
    QTest::newRow("line feeds untouched") << "uno\ndue"
                                          << "uno\ndue";
    QTest::newRow("no break") << "Riprovare più tardi ..."
                              << "Riprovare più tardi ...";
}

void LineBreaksTest::turnsBreaksIntoLineFeeds() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(withLineFeeds(text), shown);
}

QTEST_GUILESS_MAIN(LineBreaksTest)
#include "test_line_breaks.moc"
