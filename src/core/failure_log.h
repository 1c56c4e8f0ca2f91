#pragma once
// The last failures of the store that the user was told about, with the driver's or the system's own text, which
// the user never reads: kept for the diagnostic listing.
#include "infobase/result.h"

#include <QStringList>

namespace zev {

// Keeps one failure: what was being done, its kind and its raw text.
void noteFailure(const QString& what, const DbResult& why);
// The failures kept, oldest first, one line each.
QStringList recentFailures();

} // namespace zev
