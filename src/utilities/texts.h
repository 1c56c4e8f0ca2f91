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
// The text cut to at most `width` UTF-16 units, the measure of the fixed-width fields and records, at a boundary
// between characters: a character made of several units (outside the 16-bit range, or with an accent mark of its
// own) is kept whole or left out whole. A width of 0 or less cuts nothing.
QString fitWidth(const QString& text, int width);

} // namespace zev
