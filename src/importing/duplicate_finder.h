#pragma once
// The duplicates of a card file: pairs of cards taken only from equal match keys (the name folded, the e-mail,
// the telephone digits), weighed by rules over surname and name, e-mail, telephone, body and city, and offered
// when their score reaches the threshold with two signals at least: one signal alone (a common name, an office's
// shared mailbox) is never enough. Pairs that a user marked as no duplicates are not offered again.
#include "infobase/queries/import_queries.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zev {
class InfoBase;
}

namespace zev::importing {

inline constexpr int kDuplicateThreshold = 50;
// A key shared by more cards than this (a switchboard, a mailbox) gives no pairs.
inline constexpr int kLargestKeyGroup = 50;

struct DuplicateScore {
    int score = 0;
    QStringList reasons; // "stesso nome", "stessa e-mail", ...
    int agreeing = 0; // the signals that speak for the pair
};
// The folded texts a score compares, made once for a card.
void foldForMatching(MatchCard& card);
// How much two cards look like one person; both folded first. The reasons are named only when asked for, since
// most pairs weighed are never shown.
DuplicateScore scorePair(const MatchCard& a, const MatchCard& b, bool withReasons = true);

struct DuplicatePair {
    MatchCard first;  // the lower number
    MatchCard second;
    DuplicateScore score;
};

struct DuplicateList {
    QList<DuplicatePair> pairs; // best first
    int tooLargeGroups = 0;
    DbResult result;
};
DuplicateList findDuplicates(InfoBase& infoBase);

// Remembers that two cards are not the same person; the pair is not offered again.
DbResult markNotDuplicates(InfoBase& infoBase, qint64 numberA, qint64 numberB, const QString& user, const QDateTime& when);

} // namespace zev::importing
