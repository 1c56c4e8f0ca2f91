#pragma once
// Keeping the key columns of stored rows right: the rebuild makes them anew, and so does the opening of a
// container written by an older version, whose new key columns are still empty.
#include "infobase/result.h"

namespace zev {

class Database;
struct TableDef;

// Computes every key column of every row again from its fields and stores those that differ.
DbResult recomputeKeys(Database& db, const TableDef& table);

} // namespace zev
