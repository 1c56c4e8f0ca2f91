#pragma once
// Real damage in a database file, as a failing disk or an interrupted copy leaves it.
#include <QString>

namespace zev::test {

// Overwrites one leaf page of `table`'s own b-tree (not of its indexes) with garbage: the page in the middle of
// the table's leaves. Answers the page number, 0 when the file has no such page or cannot be written. The file
// must not be open.
int damageTablePage(const QString& path, const QString& table);

// A database file emptied to no byte, as a copy cut off at its start leaves it.
bool emptyFile(const QString& path);
// The first page of a database file overwritten by another file's bytes: no longer a database at all.
bool overwriteHeader(const QString& path);
// A table dropped from a database file, as a tool run on the wrong file leaves it.
bool dropTable(const QString& path, const QString& table);

} // namespace zev::test
