#pragma once
// Who stored the cards of a base: the count of those another author than one made, for the tools that may only
// write into a base of their own making.
#include "infobase/result.h"

#include <QString>

namespace zev {

class Database;

// The stored cards, those marked deleted as well, whose `createdby` (upper-trimmed) is not `author`
// (upper-trimmed); -1 with the reason in `result` when the count cannot be had.
qint64 cardsNotCreatedBy(Database& db, const QString& author, DbResult* result = nullptr);

} // namespace zev
