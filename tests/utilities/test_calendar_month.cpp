/*
 * Runs CalendarMonth through fixed dates with no window on screen, checking the opening date, the
 * length of the month, the Italian texts and the moves between months. QtTest calls each slot
 * ending in _data first, then runs the slot of the same name once for each row, and QFETCH reads
 * that row's columns by name. Every expected value is written out or comes from QDate, so the
 * machine's own date has no influence. The tests build their own CalendarMonth and share no state,
 * so their order does not matter.
 */
#include "utilities/calendar_month.h"

#include <QTest>

using zev::CalendarMonth;

// QtTest finds the tests through the private slots, and pairs a test with its rows by name alone:
// renaming fitting slots must be done on both, or QFETCH finds no data.
class TestCalendarMonth : public QObject {
    Q_OBJECT
private slots:
    void openingDate_data();
    void openingDate();
    void dayButtons_data();
    void dayButtons();
    void texts_data();
    void texts();
    void navigation_data();
    void navigation();
    void dayOfShownMonth();
    void namesOutOfRange();
};

void TestCalendarMonth::openingDate_data() {
    QTest::addColumn<QDate>("passed");
    QTest::addColumn<QDate>("expected");
    // The same day is written again in openingDate(), which passes it as today. Changing only one
    // of the two makes the empty-date row fail.
    const QDate today(2024, 6, 12);
    QTest::newRow("empty date opens on today") << QDate() << today;
    QTest::newRow("a date opens on itself") << QDate(2023, 2, 28) << QDate(2023, 2, 28);
}

void TestCalendarMonth::openingDate() {
    QFETCH(QDate, passed);
    QFETCH(QDate, expected);
    // Today is handed in as an argument, so the empty date gives 12 June 2024 on whatever day the
    // test runs.
    const auto month = CalendarMonth::opening(passed, QDate(2024, 6, 12));
    QCOMPARE(month.currentDate(), expected);
    QCOMPARE(month.currentMonth(), expected.month());
    QCOMPARE(month.currentYear(), expected.year());
}

void TestCalendarMonth::dayButtons_data() {
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("February of a leap year") << QDate(2024, 2, 10) << 29;
    QTest::newRow("February of a common year") << QDate(2023, 2, 10) << 28;
    // The two century rows hold the Gregorian rule: 2100 divides by 100 but not by 400, so
    // February has 28 days, while 2000 divides by 400 and has 29.
    QTest::newRow("century that is no leap year") << QDate(2100, 2, 1) << 28;
    QTest::newRow("century that is a leap year") << QDate(2000, 2, 1) << 29;
    QTest::newRow("thirty days") << QDate(2024, 4, 30) << 30;
    QTest::newRow("December") << QDate(2024, 12, 31) << 31;
}

void TestCalendarMonth::dayButtons() {
    QFETCH(QDate, shown);
    QFETCH(int, lastDay);
    const CalendarMonth month(shown);
    QCOMPARE(month.lastDay(), lastDay);
    // The loop runs over all the buttons and not just the real days, so the blank ones are checked
    // too. For February 2023, day 28 gives "28" and a date, while day 29 must give no day, an
    // empty caption and a null date.
    for (int day = 1; day <= CalendarMonth::dayButtons; ++day) {
        const bool exists = day <= lastDay;
        QCOMPARE(month.hasDay(day), exists);
        QCOMPARE(month.dayCaption(day), exists ? QString::number(day) : QString());
        QCOMPARE(month.dateOfDay(day), exists ? QDate(shown.year(), shown.month(), day) : QDate());
    }
    // The numbers on either side of 1 to 31 belong to no month and must be refused.
    QVERIFY(!month.hasDay(0));
    QVERIFY(!month.hasDay(32));
}

// Between them the rows name all seven week days and all twelve months, so a wrong entry for one
// of them shows up. The label pads the day to two figures, as in "04".
void TestCalendarMonth::texts_data() {
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("label");
    QTest::newRow("Monday") << QDate(2024, 3, 4) << "Marzo 2024"
                            << "LUN, 04 Marzo 2024";
    QTest::newRow("Sunday") << QDate(2024, 3, 31) << "Marzo 2024"
                            << "DOM, 31 Marzo 2024";
    QTest::newRow("Tuesday") << QDate(2024, 1, 2) << "Gennaio 2024"
                             << "MAR, 02 Gennaio 2024";
    QTest::newRow("Wednesday") << QDate(2024, 2, 14) << "Febbraio 2024"
                               << "MER, 14 Febbraio 2024";
    QTest::newRow("Thursday") << QDate(2024, 5, 9) << "Maggio 2024"
                              << "GIO, 09 Maggio 2024";
    QTest::newRow("Friday") << QDate(2024, 8, 16) << "Agosto 2024"
                            << "VEN, 16 Agosto 2024";
    QTest::newRow("Saturday") << QDate(2024, 9, 21) << "Settembre 2024"
                              << "SAB, 21 Settembre 2024";
    QTest::newRow("Aprile") << QDate(2025, 4, 1) << "Aprile 2025"
                            << "MAR, 01 Aprile 2025";
    QTest::newRow("Giugno") << QDate(2025, 6, 1) << "Giugno 2025"
                            << "DOM, 01 Giugno 2025";
    QTest::newRow("Luglio") << QDate(2025, 7, 1) << "Luglio 2025"
                            << "MAR, 01 Luglio 2025";
    QTest::newRow("Ottobre") << QDate(2025, 10, 1) << "Ottobre 2025"
                             << "MER, 01 Ottobre 2025";
    QTest::newRow("Novembre") << QDate(2025, 11, 1) << "Novembre 2025"
                              << "SAB, 01 Novembre 2025";
    QTest::newRow("Dicembre") << QDate(2025, 12, 1) << "Dicembre 2025"
                              << "LUN, 01 Dicembre 2025";
    // A null date must give two empty texts, with no stray comma or zero left over from the
    // label's pattern.
    QTest::newRow("empty date") << QDate() << ""
                                << "";
}

void TestCalendarMonth::texts() {
    QFETCH(QDate, date);
    QFETCH(QString, heading);
    QFETCH(QString, label);
    const CalendarMonth month(date);
    QCOMPARE(month.monthHeading(), heading);
    QCOMPARE(month.dateLabel(), label);
}

void TestCalendarMonth::navigation_data() {
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("steps"); // negative: previous month
    QTest::addColumn<QDate>("expected");
    QTest::newRow("next keeps the day") << QDate(2024, 3, 15) << 1 << QDate(2024, 4, 15);
    QTest::newRow("previous keeps the day") << QDate(2024, 3, 15) << -1 << QDate(2024, 2, 15);
    QTest::newRow("December to January") << QDate(2024, 12, 10) << 1 << QDate(2025, 1, 10);
    QTest::newRow("January to December") << QDate(2025, 1, 10) << -1 << QDate(2024, 12, 10);
    // A day the new month lacks is lowered to its last day: 31 January becomes 29 February in 2024
    // and 28 February in 2023.
    QTest::newRow("31 January to February, leap year") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("31 January to February, common year") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 28);
    QTest::newRow("29 January to February, common year") << QDate(2023, 1, 29) << 1 << QDate(2023, 2, 28);
    QTest::newRow("31 March back to February, leap year") << QDate(2024, 3, 31) << -1 << QDate(2024, 2, 29);
    QTest::newRow("31 March back to February, common year") << QDate(2023, 3, 31) << -1 << QDate(2023, 2, 28);
    QTest::newRow("31 May to June") << QDate(2024, 5, 31) << 1 << QDate(2024, 6, 30);
    QTest::newRow("31 December back to November") << QDate(2024, 12, 31) << -1 << QDate(2024, 11, 30);
    // The day is limited in the month passed through; it does not come back later.
    QTest::newRow("31 January two months on") << QDate(2024, 1, 31) << 2 << QDate(2024, 3, 29);
    // Day 29 survives the eleven steps up to January 2025 and is lowered to 28 only at the
    // twelfth, in February 2025.
    QTest::newRow("29 February a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
}

void TestCalendarMonth::navigation() {
    QFETCH(QDate, from);
    QFETCH(int, steps);
    QFETCH(QDate, expected);
    CalendarMonth month(from);
    // The moves are made one month at a time, because the result depends on the months in between:
    // 31 January 2024 goes to 29 February and then 29 March, where a single jump of two months
    // could have kept the 31.
    for (int i = 0; i < qAbs(steps); ++i)
        steps > 0 ? month.nextMonth() : month.previousMonth();
    QCOMPARE(month.currentDate(), expected);
    QCOMPARE(month.currentMonth(), expected.month());
    QCOMPARE(month.currentYear(), expected.year());
    // The length of the month has to follow the move as well, since the day buttons depend on it.
    QCOMPARE(month.lastDay(), expected.daysInMonth());
}

void TestCalendarMonth::dayOfShownMonth() {
    // Choosing a day uses the month on the panel, not the date the picker was opened with.
    CalendarMonth month(QDate(2024, 10, 31));
    // The move lowers 31 October to 30 November, so the panel now shows a month without a day 31.
    month.nextMonth();
    QCOMPARE(month.dateOfDay(5), QDate(2024, 11, 5));
    // Day 31 gives a null date here and does not roll over to 1 December.
    QCOMPARE(month.dateOfDay(31), QDate());
}

// Months count from 1 to 12 and week days from 1 to 7. The first number outside each end must give
// an empty text.
void TestCalendarMonth::namesOutOfRange() {
    QCOMPARE(zev::monthName(0), QString());
    QCOMPARE(zev::monthName(13), QString());
    QCOMPARE(zev::weekDayAbbreviation(0), QString());
    QCOMPARE(zev::weekDayAbbreviation(8), QString());
}

// CalendarMonth is tested without an application object, so this main creates none.
QTEST_APPLESS_MAIN(TestCalendarMonth)
#include "test_calendar_month.moc"
