#pragma once
// What an import of cards asks the card file as a whole: the cards by the value of the field that the import
// matches its rows on, and the cards that an import made or changed, for its undo. They read stored cards only.
#include "infobase/result.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace zev {

class Database;

// The cards not marked deleted by the upper-trimmed value of one text field of contatto: the row id and version of
// the one card that holds it, or a row id of -1 where several cards hold the same value. Blank values are left out.
struct CardAtValue {
    qint64 rid = 0;
    qint64 version = 0;
};
struct CardsByValue {
    QHash<QString, CardAtValue> rids;
    DbResult result;
};
CardsByValue cardsByValue(Database& db, const QString& field);

// The cards not marked deleted that carry the number of an import, with their versions as stored.
struct ImportedCard {
    qint64 rid = 0;
    qint64 number = 0;
    qint64 version = 0;
};
struct ImportedCards {
    QList<ImportedCard> cards;
    DbResult result;
};
ImportedCards importedCards(Database& db, qint64 importNumber);

} // namespace zev

namespace zev {

// A card as the duplicate finder weighs it: its number, the fields it compares and its match keys.
struct MatchCard {
    qint64 rid = 0;
    qint64 number = 0;
    QString cognome, nome, email, ente, citta, teluff, cell;
    QString nameKey, emailKey, phoneKey;
    // The surname, first name, body and city folded as the match keys are, filled by whoever weighs the card.
    QString foldedSurname, foldedName, foldedBody, foldedCity;
};
// The cards not marked deleted that share a match key with another card, one group per key value (of the name,
// the e-mail and the telephone keys); a group of more than `largestGroup` cards (a switchboard, a shared mailbox)
// is counted in `tooLarge` and left out.
struct MatchGroups {
    QList<QList<MatchCard>> groups;
    int tooLarge = 0;
    DbResult result;
};
MatchGroups cardsSharingMatchKeys(Database& db, int largestGroup);

// The pairs of card numbers marked as no duplicates, the lower number first.
struct NumberPairs {
    QList<QPair<qint64, qint64>> pairs;
    DbResult result;
};
NumberPairs notDuplicatePairs(Database& db);

} // namespace zev
