/*
 * Builds the text keys that index tags order by, and compares two of them.
 */
#include "infobase/keys.h"

#include "utilities/texts.h"

#include <cstring>

namespace zev::keys {

QString upperTrimmed(const QString& text) { return upperTrim(text); }

// Nothing separates the parts: " ab " with "cd" gives "ABCD", and so does "a" with "bcd".
QString nameKey(const QString& cognome, const QString& nome) { return upperTrim(cognome) + upperTrim(nome); }

QString momentKey(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

QString dayKey(const QDateTime& moment) {
    return moment.isValid() ? moment.date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

int compareText(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const int n = std::min(ua.size(), ub.size());
    const int c = n > 0 ? std::memcmp(ua.constData(), ub.constData(), size_t(n)) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    // When one key begins with the other, the shorter comes first: "AB" before "ABC".
    return ua.size() == ub.size() ? 0 : (ua.size() < ub.size() ? -1 : 1);
}

} // namespace zev::keys
