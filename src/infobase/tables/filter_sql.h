#pragma once
// A filter as SQL conditions on a table's stored rows, the same answer `Filter::matches` gives in C++.
#include "infobase/connection/dialect.h"
#include "infobase/tables/filter.h"

#include <QSet>
#include <QVariantList>

namespace zev {

// Appends " AND ..." for every condition of `filter` whose field is not in `leaveOut`, with its parameters.
void appendFilterSql(const Dialect& dialect, const TableDef& def, const Filter& filter, QString& where,
                     QVariantList& params, const QSet<QString>& leaveOut = {});

} // namespace zev
