#pragma once
// The month panel of the date picker, without widgets: which day buttons carry a number, the month heading,
// the date label and the moves from month to month.
#include <QDate>
#include <QString>

namespace zev {

// "Gennaio" ... "Dicembre" for 1 ... 12; the empty text for any other number.
QString monthName(int month);
// "LUN" ... "DOM" for Qt's week days 1 (Monday) ... 7 (Sunday); the empty text for any other number.
QString weekDayAbbreviation(int dayOfWeek);

class CalendarMonth {
public:
    // The panel shows the month of `current`, which is also the date the picker gives back.
    explicit CalendarMonth(const QDate& current);
    // The picker opens on the date passed in, or on today when the date passed in is empty.
    static CalendarMonth opening(const QDate& passed, const QDate& today);

    static constexpr int dayButtons = 31;

    QDate currentDate() const { return m_current; }
    int currentMonth() const { return m_current.month(); }
    int currentYear() const { return m_current.year(); }

    // The last day of the shown month (28 ... 31); 0 when there is no valid current date.
    int lastDay() const;
    // Button `day` (1 ... 31) shows its number only when the shown month has that day.
    bool hasDay(int day) const;
    // "1" ... "31", or the empty text for a day the shown month does not have.
    QString dayCaption(int day) const;
    // The date of `day` in the shown month; an invalid (empty) date for a day the month does not have.
    QDate dateOfDay(int day) const;

    // "Marzo 2024"
    QString monthHeading() const;
    // "LUN, 04 Marzo 2024"
    QString dateLabel() const;

    // One month back or forward, across the turn of the year. A day number the month reached does not have
    // (29 to 31) becomes that month's last day, so that the panel always moves by exactly one month.
    void previousMonth();
    void nextMonth();

private:
    QDate m_current;
};

} // namespace zev
