#pragma once
// The system breaks the lines of its messages with single carriage returns; Qt's labels and text boxes
// break only on line feeds.
#include <QString>

namespace zev {

// The text with every "\r\n" and every lone "\r" turned into one "\n".
QString withLineFeeds(const QString& text);

} // namespace zev
