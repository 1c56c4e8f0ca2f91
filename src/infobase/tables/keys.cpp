/*
 * Builds the normalised texts by which rows are compared, sorted and matched. upperTrimmed is the
 * base of the name key and the text tests; matchText goes further and drops accents, blanks and
 * punctuation. The functions share no state.
 */
#include "infobase/tables/keys.h"

#include <QRegularExpression>

#include <cstring>

namespace zev::keys {

QString upperTrimmed(const QString& text) { return text.trimmed().toUpper(); }

QString nameKey(const QString& cognome, const QString& nome) { return upperTrimmed(cognome) + upperTrimmed(nome); }

// Fixed width with leading zeros makes text order the same as time order.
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

QString matchText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Decomposition splits Ò into O and a combining mark; the mark is neither letter nor digit and
    // drops out.
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber()) out += c.toUpper();
    return out;
}

QString matchNameKey(const QString& cognome, const QString& nome) { return matchText(cognome) + matchText(nome); }

QString matchEmailKey(const QString& email) {
    // Looks at the first non-empty piece alone: if that has no '@', a later address is not tried.
    const QString first = email.section(QRegularExpression(QStringLiteral("[;,\\s]+")), 0, 0, QString::SectionSkipEmpty);
    return first.contains(QLatin1Char('@')) ? upperTrimmed(first) : QString();
}

QString matchPhoneKey(const QStringList& numbers) {
    for (const QString& number : numbers) {
        QString digits;
        for (const QChar c : number)
            if (c.isDigit()) digits += c;
        // 39061234567 has eleven digits and becomes 061234567. A ten-digit number beginning with
        // 39 stays whole, since it can be a mobile number. The prefix goes before the length test,
        // so it does not count towards the six digits.
        if (digits.startsWith(QLatin1String("0039"))) digits = digits.mid(4);
        else if (digits.startsWith(QLatin1String("39")) && digits.size() >= 11) digits = digits.mid(2);
        if (digits.size() >= 6) return digits;
    }
    return {};
}

int compareText(const QString& a, const QString& b) {
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    const int n = std::min(ua.size(), ub.size());
    // UTF-16 order would differ for characters beyond U+FFFF, hence the bytes. When one text
    // begins the other, the shorter comes first.
    const int c = n > 0 ? std::memcmp(ua.constData(), ub.constData(), size_t(n)) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    return ua.size() == ub.size() ? 0 : (ua.size() < ub.size() ? -1 : 1);
}

} // namespace zev::keys
