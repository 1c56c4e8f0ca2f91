/*
 * Turns dates and moments into text and back, in a day-first form for display and an ISO form for
 * storage. The writers give the empty text for an invalid value, and the readers give an invalid
 * value for text they cannot read. The display readers use a regular expression and the C locale,
 * while both storage readers go by fixed character positions through isoDate() and digits().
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
    // The pattern checks only the shape; "31-02-2021" matches it, and QDate then turns the
    // impossible day into an invalid date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QDateTime parseDateTimeText(const QString& text) {
    const QString t = text.trimmed();
    // The first blank parts date from time: in "23-09-2021 03:04:05 PM" it is at 10, and the later
    // blank before PM stays with the time.
    const int blank = t.indexOf(QLatin1Char(' '));
    if (blank < 0) return {};
    const QDate d = parseDateText(t.left(blank));
    const QTime time = cLocale().toTime(t.mid(blank + 1).trimmed(), QStringLiteral("hh:mm:ss AP"));
    if (!d.isValid() || !time.isValid()) return {};
    return QDateTime(d, time);
}

QString fileDateText(const QDate& date) { return dateText(date); }

QString storageDate(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

namespace {
// Storage texts are always ISO and read for every row shown, so they are read by hand, not by a parser.
bool digits(const QString& t, int from, int count, int& value) {
    value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    return true;
}

QDate isoDate(const QString& t) {
    int y, m, d;
    // The size test comes first because the indexing after it needs ten characters. Longer text
    // passes, which lets fromStorageDateTime() hand over a whole moment.
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || !digits(t, 0, 4, y) ||
        !digits(t, 5, 2, m) || !digits(t, 8, 2, d))
        return {};
    return QDate(y, m, d);
}
} // namespace

QDate fromStorageDate(const QString& text) { return text.isEmpty() ? QDate() : isoDate(text); }

QString storageDateTime(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QDateTime fromStorageDateTime(const QString& text) {
    if (text.size() < 19 || text[10] != QLatin1Char('T')) return {};
    const QDate d = isoDate(text);
    int h, mi, s;
    if (!d.isValid() || !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) return {};
    // digits() accepts numbers such as hour 25, so the range is checked by QTime's own validity.
    const QTime t(h, mi, s);
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}

} // namespace zev
