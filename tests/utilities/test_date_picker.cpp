/*
 * Drives the DatePicker dialog with simulated clicks and keys, then checks what it shows and which
 * date it hands back. Each test gets its own picker from open(), acts on it while it is visible,
 * and reads result() and chosenDate() after it has closed. The widgets are reached by object name,
 * so those names are a contract between the dialog and these tests. A clock fixed on 12 June 2024
 * stands for today throughout. The ways of leaving differ: a day or Return accepts, Closing keeps
 * the date navigated to, and Escape restores the date passed in.
 */
#include "support/fakes.h"
#include "utilities/ui/date_picker.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

using zev::DatePicker;

namespace {
// Gives the object name of a day button, padded with a zero to two figures: 5 becomes "D05" and 30
// becomes "D30". The dialog must use the same form, or findChild() returns null.
QString dayName(int day) {
    return QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0'));
}
} // namespace

class TestDatePicker : public QObject {
    Q_OBJECT
private slots:
    void opensOnThePassedMonth();
    void dayButtonsFollowTheMonth_data();
    void dayButtonsFollowTheMonth();
    void choosingADay();
    void navigationThenClosing_data();
    void navigationThenClosing();
    void emptyDateClosedAtOnceGivesToday();
    void blankButtonCannotBeChosen();
    void escapeGivesBackThePassedDate_data();
    void escapeGivesBackThePassedDate();
    void windowForm();
    void keysMoveAndChooseTheDay_data();
    void keysMoveAndChooseTheDay();
    void weekDayHeadingsAndToday();

private:
    // Shows the picker with show() and not exec(), which would block until the dialog closed and
    // leave the test no chance to click. The picker has no parent, so the returned pointer is its
    // sole owner and keeps it readable after it closes.
    std::unique_ptr<DatePicker> open(const QDate& start) {
        auto picker = std::make_unique<DatePicker>(nullptr, start, m_clock);
        picker->show();
        // Shortcuts reach only the active window; offscreen nothing activates it by itself.
        QApplication::setActiveWindow(picker.get());
        return picker;
    }
    static QPushButton* day(DatePicker& picker, int n) { return picker.findChild<QPushButton*>(dayName(n)); }
    // Has to return void, because QVERIFY leaves a function with a bare return. It leaves this
    // helper only: when the button is missing the failure is recorded, but the calling test
    // carries on.
    static void press(DatePicker& picker, const char* name) {
        auto* button = picker.findChild<QToolButton*>(QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QString text(DatePicker& picker, const char* label) {
        return picker.findChild<QLabel*>(QLatin1String(label))->text();
    }

    // The tests for the empty date and for the mark on today expect exactly this day, so it cannot
    // be changed without them.
    zev::FakeClock m_clock{QDateTime(QDate(2024, 6, 12), QTime(10, 30))};
};

void TestDatePicker::opensOnThePassedMonth() {
    auto picker = open(QDate(2024, 3, 4));
    QCOMPARE(text(*picker, "Mese"), QStringLiteral("Marzo 2024"));
    QCOMPARE(text(*picker, "LCurrentDate"), QStringLiteral("LUN, 04 Marzo 2024"));
    // The message names the first button that is missing, which a bare null check would not tell.
    for (int n = 1; n <= 31; ++n)
        QVERIFY2(day(*picker, n), qPrintable(dayName(n)));
}

void TestDatePicker::dayButtonsFollowTheMonth_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("February 2024") << QDate(2024, 2, 1) << 29;
    QTest::newRow("February 2023") << QDate(2023, 2, 1) << 28;
    QTest::newRow("February 2100") << QDate(2100, 2, 1) << 28;
    QTest::newRow("April") << QDate(2024, 4, 1) << 30;
    QTest::newRow("July") << QDate(2024, 7, 1) << 31;
}

void TestDatePicker::dayButtonsFollowTheMonth() {
    QFETCH(QDate, start);
    QFETCH(int, lastDay);
    auto picker = open(start);
    // All the buttons stay in place in a shorter month. Those past its end lose their text and are
    // disabled: in April, D30 reads "30" and D31 is blank.
    for (int n = 1; n <= 31; ++n) {
        QPushButton* button = day(*picker, n);
        QCOMPARE(button->text(), n <= lastDay ? QString::number(n) : QString());
        QCOMPARE(button->isEnabled(), n <= lastDay);
    }
}

void TestDatePicker::choosingADay() {
    // Day 5 on the panel of November 2024, whatever date was passed in.
    auto picker = open(QDate(2024, 10, 20));
    // From 20 October the panel moves to November, so a click on 5 must give 5 November and not 5
    // October.
    press(*picker, "MS");
    QCOMPARE(text(*picker, "Mese"), QStringLiteral("Novembre 2024"));
    QTest::mouseClick(day(*picker, 5), Qt::LeftButton);
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->result(), int(QDialog::Accepted));
    QCOMPARE(picker->chosenDate(), QDate(2024, 11, 5));
}

void TestDatePicker::navigationThenClosing_data() {
    QTest::addColumn<QDate>("start");
    // One letter for each press: S clicks "MS", a month on, and P clicks "MP", a month back.
    QTest::addColumn<QByteArray>("presses");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("lastDay");
    QTest::newRow("15 March, next") << QDate(2024, 3, 15) << QByteArray("S") << QDate(2024, 4, 15) << "Aprile 2024"
                                    << 30;
    QTest::newRow("December, next") << QDate(2024, 12, 3) << QByteArray("S") << QDate(2025, 1, 3) << "Gennaio 2025"
                                    << 31;
    QTest::newRow("January, previous") << QDate(2025, 1, 3) << QByteArray("P") << QDate(2024, 12, 3) << "Dicembre 2024"
                                       << 31;
    QTest::newRow("31 January, next") << QDate(2024, 1, 31) << QByteArray("S") << QDate(2024, 2, 29) << "Febbraio 2024"
                                      << 29;
    QTest::newRow("31 March, previous") << QDate(2023, 3, 31) << QByteArray("P") << QDate(2023, 2, 28)
                                        << "Febbraio 2023" << 28;
    // The presses lead from March to February, January and back to February. Day 15 exists in all
    // of them, so it is kept.
    QTest::newRow("back and forth") << QDate(2024, 3, 15) << QByteArray("PPS") << QDate(2024, 2, 15) << "Febbraio 2024"
                                    << 29;
}

void TestDatePicker::navigationThenClosing() {
    QFETCH(QDate, start);
    QFETCH(QByteArray, presses);
    QFETCH(QDate, expected);
    QFETCH(QString, heading);
    QFETCH(int, lastDay);
    auto picker = open(start);
    for (char p : presses)
        press(*picker, p == 'S' ? "MS" : "MP");
    QCOMPARE(text(*picker, "Mese"), heading);
    // The expected label is built by CalendarMonth, so this checks that the dialog shows its text,
    // not how the text is spelled.
    QCOMPARE(text(*picker, "LCurrentDate"), zev::CalendarMonth(expected).dateLabel());
    QCOMPARE(day(*picker, lastDay)->text(), QString::number(lastDay));
    // The button after the last day must be blank. A month of 31 days is left out, as it has no
    // such button.
    if (lastDay < 31) QCOMPARE(day(*picker, lastDay + 1)->text(), QString());
    // Closing hands back the date reached by navigation, even though no day was clicked.
    press(*picker, "Closing");
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->chosenDate(), expected);
}

void TestDatePicker::emptyDateClosedAtOnceGivesToday() {
    // With no date passed in, the picker opens on the clock's day, and Closing turns that into the
    // answer.
    auto picker = open(QDate());
    QCOMPARE(text(*picker, "Mese"), QStringLiteral("Giugno 2024"));
    press(*picker, "Closing");
    QCOMPARE(picker->chosenDate(), QDate(2024, 6, 12));
}

void TestDatePicker::blankButtonCannotBeChosen() {
    auto picker = open(QDate(2023, 2, 10));
    // February 2023 has no day 30, so the click must neither close the picker nor move its date
    // from the 10th.
    QTest::mouseClick(day(*picker, 30), Qt::LeftButton);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->month().currentDate(), QDate(2023, 2, 10));
    // The same button is a real day once the panel reaches a month that has it.
    press(*picker, "MS");
    QTest::mouseClick(day(*picker, 30), Qt::LeftButton);
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->chosenDate(), QDate(2023, 3, 30));
}

void TestDatePicker::escapeGivesBackThePassedDate_data() {
    QTest::addColumn<QDate>("start");
    QTest::newRow("a date") << QDate(2024, 3, 15);
    QTest::newRow("empty date") << QDate();
}

void TestDatePicker::escapeGivesBackThePassedDate() {
    QFETCH(QDate, start);
    auto picker = open(start);
    // Moving on a month first makes the test mean something: the picker then stands on another
    // date than the one passed in, and Escape must drop it. For the empty row the answer is a null
    // date, where Closing would give today.
    press(*picker, "MS");
    QTest::keyClick(picker.get(), Qt::Key_Escape);
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->result(), int(QDialog::Rejected));
    QCOMPARE(picker->chosenDate(), start);
}

void TestDatePicker::windowForm() {
    auto picker = open(QDate(2024, 3, 15));
    // The leading space belongs to the title.
    QCOMPARE(picker->windowTitle(), QStringLiteral(" CALENDARIO"));
    QVERIFY(!(picker->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(picker->isModal());
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(picker->minimumSize(), picker->maximumSize());
    // Alt+X, sent by the F12 hot key, closes it like the Closing button.
    press(*picker, "MS");
    QTest::keySequence(picker.get(), QKeySequence(Qt::ALT | Qt::Key_X));
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->chosenDate(), QDate(2024, 4, 15));
}

void TestDatePicker::keysMoveAndChooseTheDay_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("keys"); // L R U D: the arrows; < >: Page Up and Page Down; T: Tab
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QDate>("chosen"); // by Return
    QTest::newRow("Return at once") << QDate(2024, 3, 15) << ""
                                    << "Marzo 2024" << QDate(2024, 3, 15);
    QTest::newRow("next day") << QDate(2024, 3, 15) << "R"
                              << "Marzo 2024" << QDate(2024, 3, 16);
    QTest::newRow("a week on") << QDate(2024, 3, 15) << "D"
                               << "Marzo 2024" << QDate(2024, 3, 22);
    // Arrow keys cross the edge of the month and take the panel along: one day before 1 March 2024
    // is 29 February, so the heading changes too.
    QTest::newRow("back into February") << QDate(2024, 3, 1) << "L"
                                        << "Febbraio 2024" << QDate(2024, 2, 29);
    // Up goes back seven days, from 3 January 2025 to 27 December 2024.
    QTest::newRow("a week back across the year") << QDate(2025, 1, 3) << "U"
                                                 << "Dicembre 2024" << QDate(2024, 12, 27);
    QTest::newRow("next month") << QDate(2024, 3, 15) << ">"
                                << "Aprile 2024" << QDate(2024, 4, 15);
    QTest::newRow("previous month") << QDate(2024, 3, 15) << "<"
                                    << "Febbraio 2024" << QDate(2024, 2, 15);
    // Tab moves the focus from the 15th to the 16th, and Right goes on from there to the 17th. An
    // arrow therefore starts from the focused day and not from the date passed in.
    QTest::newRow("the day Tab reached") << QDate(2024, 3, 15) << "TR"
                                         << "Marzo 2024" << QDate(2024, 3, 17);
}

void TestDatePicker::keysMoveAndChooseTheDay() {
    QFETCH(QDate, start);
    QFETCH(QString, keys);
    QFETCH(QString, heading);
    QFETCH(QDate, chosen);
    auto picker = open(start);
    // The keys go to the focus widget, which is null until a window of the application is active,
    // so the wait must come first.
    QVERIFY(QTest::qWaitForWindowActive(picker.get()));
    QCOMPARE(QApplication::focusWidget(), day(*picker, start.day()));
    const QHash<QChar, Qt::Key> named{{'L', Qt::Key_Left}, {'R', Qt::Key_Right},  {'U', Qt::Key_Up},
                                      {'D', Qt::Key_Down}, {'<', Qt::Key_PageUp}, {'>', Qt::Key_PageDown},
                                      {'T', Qt::Key_Tab}};
    // The focus widget is asked for again at each key, because a key can move the focus to another
    // button.
    for (const QChar k : keys)
        QTest::keyClick(QApplication::focusWidget(), named.value(k));
    QCOMPARE(text(*picker, "Mese"), heading);
    if (!keys.endsWith(QLatin1Char('T')))
        QCOMPARE(text(*picker, "LCurrentDate"), zev::CalendarMonth(chosen).dateLabel());
    // Return on the focused day must do the same as clicking it: close the picker, accept and hand
    // back that day.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->result(), int(QDialog::Accepted));
    QCOMPARE(picker->chosenDate(), chosen);
}

void TestDatePicker::weekDayHeadingsAndToday() {
    auto picker = open(QDate(2024, 6, 3));
    // Monday first; each day stands under its week day (1 June 2024 is a Saturday, 3 June a Monday).
    const QStringList headings{"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};
    for (int w = 1; w <= 7; ++w)
        QCOMPARE(picker->findChild<QLabel*>(QStringLiteral("W%1").arg(w))->text(), headings[w - 1]);
    // Takes the middle of a widget, so a heading and a button of different widths still compare
    // equal when they stand in one column.
    auto column = [&](QWidget* w) { return w->geometry().center().x(); };
    auto* saturday = picker->findChild<QLabel*>(QStringLiteral("W6"));
    auto* monday = picker->findChild<QLabel*>(QStringLiteral("W1"));
    QCOMPARE(column(day(*picker, 1)), column(saturday));
    QCOMPARE(column(day(*picker, 3)), column(monday));
    QCOMPARE(column(day(*picker, 10)), column(monday));
    // The 3rd and the 10th share the Monday column, so a week later must also mean a lower row.
    QVERIFY(day(*picker, 10)->y() > day(*picker, 3)->y());
    // Today, 12 June 2024 by the test's clock, is marked; no other day is, and another month has none.
    for (int n = 1; n <= 30; ++n)
        QCOMPARE(day(*picker, n)->property("today").toBool(), n == 12);
    QVERIFY(day(*picker, 12)->font().bold());
    // July has a 12th as well, so this shows that the mark depends on the whole date and not on
    // the day number.
    press(*picker, "MS");
    for (int n = 1; n <= 31; ++n)
        QVERIFY(!day(*picker, n)->property("today").toBool());
    // The panel is laid out again for every month: in May 2024 the first is a Wednesday.
    press(*picker, "MP");
    // The first press only returns to June; this second one reaches May.
    press(*picker, "MP");
    QCOMPARE(text(*picker, "Mese"), QStringLiteral("Maggio 2024"));
    QCOMPARE(column(day(*picker, 1)), column(picker->findChild<QLabel*>(QStringLiteral("W3"))));
}

// Widgets need a QApplication, which this main creates before it runs the tests.
QTEST_MAIN(TestDatePicker)
#include "test_date_picker.moc"
