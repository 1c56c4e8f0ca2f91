/*
 * Writes dates and date-times as text and reads them back, with an empty text or an invalid value
 * for bad input. The date-time functions build on the date ones and treat the first blank as the
 * border between date and time.
 */
#include "utilities/dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace zev {

namespace {
// AM/PM must not follow the machine's locale: the system always writes the English markers.
const QLocale& cLocale() {
    static const QLocale c = QLocale::c();
    return c;
}
} // namespace

QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString(); }

QString dateTimeText(const QDateTime& moment) {
    if (!moment.isValid()) return {};
    return dateText(moment.date()) + QLatin1Char(' ') +
           cLocale().toString(moment.time(), QStringLiteral("hh:mm:ss AP"));
}

QDate parseDateText(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})[-/.](\d{1,2})[-/.](\d{4})\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch()) return {};
    // The pattern checks only the shape; QDate checks the calendar, so "31-02-2024" matches but
    // gives an invalid date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDateTime parseDateTimeText(const QString& text) {
    const QString t = text.trimmed();
    // Trimming comes first, or a leading blank would be taken for the border and leave an empty
    // date.
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0) return {};
    const QDate d = parseDateText(t.left(blank));
    const QTime time = cLocale().toTime(t.mid(blank + 1).trimmed(), QStringLiteral("hh:mm:ss AP"));
    if (!d.isValid() || !time.isValid()) return {};
    return QDateTime(d, time);
}

QString fileDateText(const QDate& date) { return dateText(date); }
} // namespace zev
