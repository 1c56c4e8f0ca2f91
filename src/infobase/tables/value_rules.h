#pragma once
// What a text value must be for the store to take it, the same on a folder and on a server: no more characters
// than its field holds, and no control character but tab, CR and LF (a server cannot carry NUL at all, and none
// of the others is anything a user typed). A value that breaks them is refused at the commit, never cut.
#include "infobase/result.h"
#include "infobase/tables/schema.h"

#include <QVariant>

namespace zev {

class Row;

namespace values {

// The first control character a text holds that may not be stored, or -1.
qsizetype forbiddenCharacter(const QString& text);
// Why the value cannot be stored in the field, in the user's words; empty when it can.
QString refusal(const FieldDef& field, const QVariant& value);
// The first value of `row` that cannot be stored, among the fields it changes from `before` (all of them without
// `before`): a value that is stored already is not refused again when another field of its row changes.
DbResult checkRow(const TableDef& table, const Row& row, const Row* before = nullptr);

} // namespace values
} // namespace zev
