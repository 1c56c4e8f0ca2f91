#include "infobase/tables/storage_values.h"

#include <QTextBoundaryFinder>

namespace zev::storage {

QString fitWidth(const QString& text, int width) {
    if (width <= 0 || text.size() <= width) return text;
    // The cut goes back to the last boundary between characters as they are seen, so that it never leaves half
    // of a surrogate pair, a letter without its accent mark or one half of a flag.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(width);
    const qsizetype end = boundaries.isAtBoundary() ? width : boundaries.toPreviousBoundary();
    return text.left(qMax<qsizetype>(end, 0));
}

QString dateToText(const QDate& date) { return date.isValid() ? date.toString(Qt::ISODate) : QString(); }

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
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') || !digits(t, 0, 4, y) ||
        !digits(t, 5, 2, m) || !digits(t, 8, 2, d))
        return {};
    return QDate(y, m, d);
}
} // namespace

QDate dateFromText(const QString& text) { return text.isEmpty() ? QDate() : isoDate(text); }

QString momentToText(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

QDateTime momentFromText(const QString& text) {
    if (text.size() < 19 || text[10] != QLatin1Char('T')) return {};
    const QDate d = isoDate(text);
    int h, mi, s;
    if (!d.isValid() || !digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) return {};
    const QTime t(h, mi, s);
    return t.isValid() ? QDateTime(d, t) : QDateTime();
}


QVariant toStorage(const FieldDef& field, const QVariant& value) {
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return text(value.toString());
    case FieldType::Integer:
    case FieldType::Flag: return value.toLongLong();
    case FieldType::Date: return text(dateToText(value.toDate()));
    case FieldType::DateTime: return text(momentToText(value.toDateTime()));
    }
    return value;
}

QVariant fromStorage(const FieldDef& field, const QVariant& stored) {
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo: return stored.toString();
    case FieldType::Integer:
    case FieldType::Flag: return stored.toLongLong();
    case FieldType::Date: return dateFromText(stored.toString());
    case FieldType::DateTime: return momentFromText(stored.toString());
    }
    return stored;
}

} // namespace zev::storage
