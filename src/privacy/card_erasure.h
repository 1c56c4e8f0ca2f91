#pragma once
// The erasure of a card as the administrator asks for it: the store removes every row that names the card and
// registers the erasure; this workstation's work files, which may hold copies of the card from its last prints,
// go with it.
#include "infobase/result.h"
#include "infobase/transactions/card_erasure.h"

namespace zev {

class InfoBase;

// Erases card `number` of the open information base. The cursors on the tables it touched show storage again.
DbResult eraseCardOf(InfoBase& infoBase, qint64 number, ErasedCard* out = nullptr);

// The confirmation the administrator answers before an erasure.
QString erasureQuestion(qint64 number, const QString& name);
// What the administrator is told once it is done.
QString erasureDoneText(qint64 number, qint64 rows);

} // namespace zev
