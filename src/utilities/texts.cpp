#include "utilities/texts.h"

#include "infobase/tables/keys.h"
#include "infobase/tables/storage_values.h"

namespace zev {

// Texts compare the way the store computes its keys, so that what a form finds equal the store finds equal too.
QString upperTrim(const QString& text) { return keys::upperTrimmed(text); }

bool sameText(const QString& a, const QString& b) { return keys::sameText(a, b); }

bool startsWithText(const QString& text, const QString& prefix) { return keys::startsWithText(text, prefix); }

bool containsText(const QString& text, const QString& fragment) { return keys::containsText(text, fragment); }

QString fitWidth(const QString& text, int width) { return storage::fitWidth(text, width); }

} // namespace zev
