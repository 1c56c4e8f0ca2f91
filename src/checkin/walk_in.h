#pragma once
// A walk-in at the door who has no card yet: a quick new card with the little the door asks, in a category
// of its own so the office finds these cards afterwards, and checked in at once by the caller.
#include "infobase/result.h"

#include <QDateTime>
#include <QString>

namespace zev {

class Database;

namespace checkin {

// The category of the cards made at the door.
inline constexpr char kWalkInCategory[] = "OSPITE NON INVITATO";

struct WalkIn {
    QString cognome, nome, ente;
};

// Stores the new card in a commit of its own and answers its number (0 and the reason when it failed).
qint64 addWalkInCard(Database& db, const WalkIn& who, const QString& user, const QDateTime& when,
                     DbResult* result = nullptr);

} // namespace checkin
} // namespace zev
