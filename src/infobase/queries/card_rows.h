#pragma once
// Every stored row of a table that names a card, those marked deleted and not yet purged as well: what the base
// holds about that card.
#include "infobase/result.h"
#include "infobase/tables/row.h"

#include <vector>

namespace zev {

class Database;

// The rows of `def` whose card column (schema::cardReferences) holds `number`, in storage order.
DbResult rowsNamingCard(Database& db, const TableDef& def, qint64 number, std::vector<Row>* out);

} // namespace zev
