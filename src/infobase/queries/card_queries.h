#pragma once
// The questions the card file answers as a whole, each in one named query of the store: the cards that hold a
// search key, the addresses of an event's invitees and the sums of an event. They read the stored cards, so
// neither a card being edited on this workstation nor a cursor's filter changes them.
#include "infobase/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zev {

class Database;

// The row ids of the cards not marked deleted whose search key (the sixteen searched fields, upper-trimmed)
// holds `key`, which is already upper-trimmed; in row-id order.
struct CardRids {
    QList<qint64> rids;
    DbResult result;
};
CardRids cardsContaining(Database& db, const QString& key);

// The e-mail fields, as stored, of the cards not marked deleted that are invited to event 1..10 and whose address
// is not blank; with `onlyUnanswered` only those with neither confirmation. In no particular order.
struct InviteeAddresses {
    QStringList addresses;
    DbResult result;
};
InviteeAddresses inviteeAddresses(Database& db, int event, bool onlyUnanswered);

// The sums of event 1..10 over the cards not marked deleted that are invited to it; 0 where none is.
struct EventTotals {
    qint64 invited = 0;      // cards with eNN = 1
    qint64 positive = 0;     // the sum of ceNN over them
    qint64 negative = 0;     // the sum of cnNN over them
    qint64 participants = 0; // the sum of npNN over them
    DbResult result;
};
EventTotals eventTotals(Database& db, int event);

// How many cards not marked deleted hold `text` in any of `fields` (fields of contatto, such as categoria, or
// classea and classeb), both upper-trimmed and equal: the cards that carry a description of a reference list.
// An empty text is carried by none; a field that is not one of contatto's is an error.
struct CardCount {
    qint64 cards = 0;
    DbResult result;
};
CardCount cardsCarrying(Database& db, const QStringList& fields, const QString& text);

} // namespace zev
