#include "infobase/tables/keys.h"

#include <cstring>

namespace zev::keys {

QString upperTrimmed(const QString& text) { return text.trimmed().toUpper(); }

QString nameKey(const QString& cognome, const QString& nome) { return upperTrimmed(cognome) + upperTrimmed(nome); }

QString momentKey(const QDateTime& moment) {
    return moment.isValid() ? moment.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

QString dayKey(const QDateTime& moment) {
    return moment.isValid() ? moment.date().toString(QStringLiteral("yyyyMMdd")) : QString();
}

bool sameText(const QString& a, const QString& b) { return upperTrimmed(a) == upperTrimmed(b); }

bool startsWithText(const QString& text, const QString& prefix) {
    return upperTrimmed(text).startsWith(upperTrimmed(prefix));
}

bool containsText(const QString& text, const QString& fragment) {
    return upperTrimmed(text).contains(upperTrimmed(fragment));
}

int compareText(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const int n = std::min(ua.size(), ub.size());
    const int c = n > 0 ? std::memcmp(ua.constData(), ub.constData(), size_t(n)) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return ua.size() == ub.size() ? 0 : (ua.size() < ub.size() ? -1 : 1);
}

} // namespace zev::keys
