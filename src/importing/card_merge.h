#pragma once
// Two cards of one person made one, in one transaction: the card of the lower number is kept with the value of
// each field chosen from either card (the non-empty one proposed), the event slots of both (a slot filled on both
// is chosen by the user, never guessed), the notes of both joined and the calls of the register tied to it; the
// other card is marked deleted, and the merge's record says which card it went into. The last merge can be
// undone while the kept card is unchanged since. A card that another workstation changed after the cards were
// read makes the merge fail whole, with its reason.
#include "infobase/result.h"
#include "infobase/tables/row.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace zev {
class InfoBase;
}

namespace zev::importing {

// The two cards as stored, the lower number first.
struct MergePair {
    Row first;
    Row second;
    DbResult result;
    QString message; // why they cannot be read, in the user's words
    bool ok() const { return !first.isNull() && !second.isNull(); }
};
MergePair loadMergePair(InfoBase& infoBase, qint64 numberA, qint64 numberB);

// A field of the choice: both values and the side proposed.
struct FieldChoice {
    QString field;
    QString caption;
    QString first, second;
    bool fromSecond = false; // proposed: the second card's value (the first card's is empty)
};
// The fields to choose between, those that differ only; the notes, numbers and dates of the cards are not asked.
QList<FieldChoice> fieldChoices(const Row& first, const Row& second);
// The events 1..10 whose slot holds something on each card.
QList<int> filledSlots(const Row& card);
QList<int> slotsFilledOnBoth(const Row& first, const Row& second);

struct MergeRequest {
    qint64 first = 0;          // the numbers, as loaded
    qint64 second = 0;
    qint64 firstVersion = 0;   // the versions as loaded: a card changed since is not merged
    qint64 secondVersion = 0;
    QSet<QString> fromSecond;  // the fields that take the second card's value
    QMap<int, bool> slotFromSecond; // for each slot filled on both: true for the second card's
    QString user;
    QDateTime now;
};

struct MergeOutcome {
    bool merged = false;
    qint64 kept = 0;
    int calls = 0;    // calls tied to the kept card
    QString message;  // why not, in the user's words
    DbResult why;
};
MergeOutcome mergeCards(InfoBase& infoBase, const MergeRequest& request);

struct MergeUndo {
    bool done = false;
    qint64 kept = 0;
    qint64 restored = 0; // the number of the card made again
    QString message;
    DbResult why;
};
MergeUndo undoLastMerge(InfoBase& infoBase, const QDateTime& now);

} // namespace zev::importing
