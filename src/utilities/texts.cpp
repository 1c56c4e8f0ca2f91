#include "utilities/texts.h"

#include <QTextBoundaryFinder>

namespace zev {

QString upperTrim(const QString& text) {
    return text.trimmed().toUpper();
}

bool sameText(const QString& a, const QString& b) {
    return upperTrim(a) == upperTrim(b);
}

bool startsWithText(const QString& text, const QString& prefix) {
    return upperTrim(text).startsWith(upperTrim(prefix));
}

bool containsText(const QString& text, const QString& fragment) {
    return upperTrim(text).contains(upperTrim(fragment));
}

QString fitWidth(const QString& text, int width) {
    if (width <= 0 || text.size() <= width) return text;
    // The cut goes back to the last boundary between characters as they are seen, so that it never leaves half
    // of a surrogate pair, a letter without its accent mark or one half of a flag.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(width);
    const qsizetype end = boundaries.isAtBoundary() ? width : boundaries.toPreviousBoundary();
    return text.left(qMax<qsizetype>(end, 0));
}

} // namespace zev
