#pragma once
// Text comparison as the whole system does it: surrounding blanks removed, upper case, then exact or prefix.
#include <QString>

namespace zev {

// The text without surrounding blanks, in upper case (Unicode: "dellò" gives "DELLÒ").
QString upperTrim(const QString& text);
// Equal after trimming and upper-casing both sides.
bool sameText(const QString& a, const QString& b);
// `text` begins with `prefix`, both trimmed and upper-cased; an empty prefix matches everything.
bool startsWithText(const QString& text, const QString& prefix);
// `text` contains `fragment`, both trimmed and upper-cased; an empty fragment matches everything.
bool containsText(const QString& text, const QString& fragment);
// The text cut to at most `width` characters (fixed-width fields never hold more).
QString fitWidth(const QString& text, int width);

} // namespace zev
