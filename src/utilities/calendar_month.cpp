/*
 * Derives from a single held date what a month panel shows: headings, captions and the date behind
 * each day number. An invalid date makes lastDay() 0, so hasDay() refuses each day and the
 * captions and dates built on it come out empty. Moving by a month replaces the held date, so the
 * texts must be read again afterwards.
 */
#include "utilities/calendar_month.h"

#include <array>

namespace zev {

namespace {
// Pads with zeros on the left to four digits: 2024 stays "2024", 987 becomes "0987".
QString fourDigits(int number) {
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}
} // namespace

QString monthName(int month) {
    static const std::array<const char*, 12> names = {"Gennaio",   "Febbraio", "Marzo",    "Aprile",
                                                      "Maggio",    "Giugno",   "Luglio",   "Agosto",
                                                      "Settembre", "Ottobre",  "Novembre", "Dicembre"};
    if (month < 1 || month > 12) return {};
    // The range check above keeps the index within 0 to 11; month 3 reads names[2], "Marzo".
    return QString::fromLatin1(names[month - 1]);
}

QString weekDayAbbreviation(int dayOfWeek) {
    static const std::array<const char*, 7> names = {"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};
    if (dayOfWeek < 1 || dayOfWeek > 7) return {};
    return QString::fromLatin1(names[dayOfWeek - 1]);
}

CalendarMonth::CalendarMonth(const QDate& current) : m_current(current) {}

CalendarMonth CalendarMonth::opening(const QDate& passed, const QDate& today) {
    return CalendarMonth(passed.isValid() ? passed : today);
}

int CalendarMonth::lastDay() const {
    return m_current.isValid() ? m_current.daysInMonth() : 0;
}

bool CalendarMonth::hasDay(int day) const {
    return day >= 1 && day <= lastDay();
}

QString CalendarMonth::dayCaption(int day) const {
    return hasDay(day) ? QString::number(day) : QString();
}

QDate CalendarMonth::dateOfDay(int day) const {
    if (!hasDay(day)) return {};
    return QDate(currentYear(), currentMonth(), day);
}

QString CalendarMonth::monthHeading() const {
    if (!m_current.isValid()) return {};
    return monthName(currentMonth()) + QLatin1Char(' ') + fourDigits(currentYear());
}

QString CalendarMonth::dateLabel() const {
    if (!m_current.isValid()) return {};
    return weekDayAbbreviation(m_current.dayOfWeek()) + QStringLiteral(", ") +
           QStringLiteral("%1").arg(m_current.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') + monthHeading();
}

// QDate::addMonths keeps the day when the month reached has it and takes that month's last day otherwise.
void CalendarMonth::previousMonth() {
    if (m_current.isValid()) m_current = m_current.addMonths(-1);
}

// A shortened day is not restored later: 31 January 2024 moves to 29 February and then to 29
// March.
void CalendarMonth::nextMonth() {
    if (m_current.isValid()) m_current = m_current.addMonths(1);
}

} // namespace zev
