#pragma once
// Keeping the key columns of stored rows right: the rebuild makes them anew, and so does the opening of a
// container written by an older version, whose new key columns are still empty.
#include "infobase/result.h"

namespace zev {

class Database;
struct TableDef;

enum class KeySelection { All, IndexTags };
// Computes the key columns of every row again from their fields and stores those that differ: all of them, or
// only those that index tags order by (the rebuild's index tags made anew).
DbResult recomputeKeys(Database& db, const TableDef& table, KeySelection which = KeySelection::All);

} // namespace zev
