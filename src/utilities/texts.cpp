#include "utilities/texts.h"

namespace zev {

QString upperTrim(const QString& text) { return text.trimmed().toUpper(); }

bool sameText(const QString& a, const QString& b) { return upperTrim(a) == upperTrim(b); }

bool startsWithText(const QString& text, const QString& prefix) {
    return upperTrim(text).startsWith(upperTrim(prefix));
}

bool containsText(const QString& text, const QString& fragment) {
    return upperTrim(text).contains(upperTrim(fragment));
}

QString fitWidth(const QString& text, int width) { return width > 0 && text.size() > width ? text.left(width) : text; }

} // namespace zev
