/*
 * Normalises line breaks in a copy of the text.
 */
#include "platform/line_breaks.h"

namespace zev {

QString withLineFeeds(const QString& text) {
    // Pairs go first, or "\r\n" would become "\n\n".
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace zev
