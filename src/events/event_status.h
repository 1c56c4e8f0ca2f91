#pragma once
// The status of one event across the card file: how many cards are invited, and among them the positive and
// negative confirmations and the persons who come. Read from the stored cards in one aggregate query, so that
// neither a card being edited on this workstation nor the card form's view filter changes it.
#include "infobase/result.h"

#include <QString>

namespace zev {

class Database;
class InfoBase;

struct EventStatus {
    QString name;            // gmemory.deNN without surrounding blanks
    qint64 invited = 0;      // cards not marked deleted with eNN = 1
    qint64 positive = 0;     // the sum of ceNN over them
    qint64 negative = 0;     // the sum of cnNN over them
    qint64 participants = 0; // the sum of npNN over them
};

// The counts of event 1..10 (without its name). Sums over no card are 0.
EventStatus eventCounts(Database& db, int event, DbResult* result = nullptr);
// Name and counts of event 1..10 as the session's information base holds them now.
EventStatus readEventStatus(InfoBase& infoBase, int event, DbResult* result = nullptr);

inline constexpr char kEventStatusVersion[] = "Versione 2.7 - Ult. Agg.: 20/05/2013";

} // namespace zev
