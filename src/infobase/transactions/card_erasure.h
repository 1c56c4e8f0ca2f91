#pragma once
// Erasing a card for good: every row of every table that names its number removed (not marked deleted) and one
// row in the erasure register that says only when, by whom and which number, all in one write transaction.
#include "infobase/result.h"

#include <QString>

namespace zev {

class Database;

struct ErasedCard {
    qint64 rows = 0; // rows removed, over every table that names the card
};

// Erases card `number` with the connection's change author as the one who did it. Refused, with nothing
// changed, when no row of the base names that number. On a file, the space the rows took is overwritten too.
DbResult eraseCard(Database& db, qint64 number, ErasedCard* out = nullptr);

} // namespace zev
