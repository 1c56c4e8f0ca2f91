#pragma once
// The questions the call register asks of the store as a whole: the calls of a period of days, found by the day
// key of `when` through its index, and the card a new card made from a call would repeat.
#include "infobase/result.h"

#include <QList>
#include <QString>

namespace zev {

class Database;

// The row ids, in storage order, of the calls not marked deleted whose day ("yyyyMMdd", the key of tag v2) lies
// from `fromDay` to `toDay`, both included. An empty bound is open.
struct CallRids {
    QList<qint64> rids;
    DbResult result;
};
CallRids callsOfPeriod(Database& db, const QString& fromDay, const QString& toDay);

// The first card not marked deleted whose upper-trimmed surname contains `surname` and whose upper-trimmed name
// contains `name` (both upper-trimmed already; an empty one asks nothing of its field); 0 when there is none.
// Both empty find nothing: such a call names no one.
struct CardMatch {
    qint64 rid = 0;
    DbResult result;
};
CardMatch cardWithNameParts(Database& db, const QString& surname, const QString& name);

} // namespace zev
