#pragma once
// Consistent copies for the mirror: one snapshot of the whole container at one moment, and from it one plain
// table file per table, so that the copies of all tables show the same moment.
#include "infobase/result.h"

#include <QString>
#include <memory>

namespace zev {

class Database;
struct TableDef;

// Writes a consistent copy of the whole of `container` into the new file `file`, which must not exist.
DbResult writeSnapshot(Database& container, const QString& file);
// Opens a snapshot that writeSnapshot made; nullptr and the reason in `error` when it cannot be had.
std::unique_ptr<Database> openSnapshot(const QString& file, DbResult* error);
// Writes `table` of the snapshot `snapshot` into the new table file `file`, which must not exist: every row not
// marked deleted, in row-id order, with all its fields and nothing else (no row id, version, mark or index).
DbResult writeLiveRows(Database& snapshot, const TableDef& table, const QString& file);

} // namespace zev
