/*
 * Finds pairs of cards that may be one person, and stores the user's verdict that two cards are
 * not. The search reads the marked pairs first, then the groups of cards that share a match key,
 * folds their texts and weighs pairs inside a group only, so cards with no group in common are not
 * compared. What passes the threshold goes out sorted by score. A failed read ends the search with
 * its result and no pairs.
 */
#include "importing/duplicate_finder.h"

#include "infobase/infobase.h"
#include "infobase/tables/keys.h"
#include "infobase/tables/schema.h"
#include "infobase/tables/table.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace zev::importing {

namespace {

// The weights of the agreeing; a first name that differs on both cards speaks against them.
constexpr int kSameName = 40;
constexpr int kSameSurnameOnly = 15;
constexpr int kSameEmail = 35;
constexpr int kSamePhone = 30;
constexpr int kSameBody = 15;
constexpr int kSameCity = 10;
// With e-mail, telephone, body and city all equal, a different name still leaves 35 + 30 + 15 + 10
// - 45 = 45, under the threshold of 50. Raising another weight by 5 would let such pairs through.
constexpr int kOtherName = -45; // two people of one office share its mailbox, telephone and body

// The order of the arguments does not matter: 7 and 3 give 3 in the upper half and 7 in the lower
// either way. Different pairs keep different keys as long as the numbers fit in 32 bits.
quint64 pairKey(qint64 a, qint64 b) { return (quint64(std::min(a, b)) << 32) ^ quint64(std::max(a, b)); }

} // namespace

void foldForMatching(MatchCard& card) {
    card.foldedSurname = keys::matchText(card.cognome);
    card.foldedName = keys::matchText(card.nome);
    card.foldedBody = keys::matchText(card.ente);
    card.foldedCity = keys::matchText(card.citta);
}

DuplicateScore scorePair(const MatchCard& a, const MatchCard& b, bool withReasons) {
    DuplicateScore s;
    // A negative weight lowers the score and is named among the reasons, but is not counted as
    // agreeing.
    const auto add = [&s, withReasons](int weight, const char* reason) {
        s.score += weight;
        if (weight > 0) ++s.agreeing;
        if (withReasons) s.reasons << QString::fromUtf8(reason);
    };
    const QString& surnameA = a.foldedSurname;
    const QString& surnameB = b.foldedSurname;
    const QString& nameA = a.foldedName;
    const QString& nameB = b.foldedName;
    // One branch at most is taken, so surname and name together make a single signal. Two empty
    // keys are no agreement.
    if (!a.nameKey.isEmpty() && a.nameKey == b.nameKey) {
        add(kSameName, "stesso cognome e nome");
    } else if (!surnameA.isEmpty() && surnameA == surnameB) {
        // "ROSSI M." and "ROSSI MARIO": the initial agrees.
        if (!nameA.isEmpty() && !nameB.isEmpty() && (nameA.startsWith(nameB) || nameB.startsWith(nameA)))
            add(kSameName - 10, "stesso cognome, nome abbreviato");
        else if (nameA.isEmpty() || nameB.isEmpty())
            add(kSameSurnameOnly, "stesso cognome");
        else
            add(kOtherName, "nome diverso");
    } else if (!a.nameKey.isEmpty() && !b.nameKey.isEmpty()) {
        // A card without a name key is not penalised: a missing name speaks neither for nor
        // against.
        add(kOtherName, "nome diverso");
    }
    if (!a.emailKey.isEmpty() && a.emailKey == b.emailKey) add(kSameEmail, "stessa e-mail");
    if (!a.phoneKey.isEmpty() && a.phoneKey == b.phoneKey) add(kSamePhone, "stesso telefono");
    if (!a.foldedBody.isEmpty() && a.foldedBody == b.foldedBody) add(kSameBody, "stesso ente");
    if (!a.foldedCity.isEmpty() && a.foldedCity == b.foldedCity) add(kSameCity, "stessa città");
    return s;
}

DuplicateList findDuplicates(InfoBase& infoBase) {
    DuplicateList out;
    Database* db = infoBase.container();
    if (!db) {
        out.result = DbResult::error(QStringLiteral("no information base open"));
        return out;
    }
    const NumberPairs marked = notDuplicatePairs(*db);
    if (!marked.result) {
        out.result = marked.result;
        return out;
    }
    QSet<quint64> notDuplicates;
    for (const auto& [a, b] : marked.pairs) notDuplicates.insert(pairKey(a, b));
    MatchGroups groups = cardsSharingMatchKeys(*db, kLargestKeyGroup);
    if (!groups.result) {
        out.result = groups.result;
        return out;
    }
    out.tooLargeGroups = groups.tooLarge;
    // Must come before the weighing, since scorePair compares surname, name, body and city only in
    // their folded form.
    for (QList<MatchCard>& group : groups.groups)
        for (MatchCard& card : group) foldForMatching(card);
    QSet<quint64> seen;
    for (const QList<MatchCard>& group : groups.groups)
        for (int i = 0; i < group.size(); ++i)
            for (int j = i + 1; j < group.size(); ++j) {
                const MatchCard& a = group[i].number < group[j].number ? group[i] : group[j];
                const MatchCard& b = group[i].number < group[j].number ? group[j] : group[i];
                const quint64 key = pairKey(a.number, b.number);
                // Two cards may share several keys and so meet in several groups; the pair is
                // weighed the first time only.
                if (a.number == b.number || seen.contains(key) || notDuplicates.contains(key)) continue;
                seen.insert(key);
                const DuplicateScore s = scorePair(a, b, false);
                // An abbreviated name and the same telephone give 30 + 30 = 60 from two signals
                // and pass. The second call adds the reasons, for the pairs that are kept.
                if (s.score >= kDuplicateThreshold && s.agreeing >= 2) out.pairs.append({a, b, scorePair(a, b)});
            }
    // Equal scores fall back to the card numbers, so the order does not depend on how the groups
    // were read.
    std::sort(out.pairs.begin(), out.pairs.end(), [](const DuplicatePair& x, const DuplicatePair& y) {
        if (x.score.score != y.score.score) return x.score.score > y.score.score;
        return std::pair(x.first.number, x.second.number) < std::pair(y.first.number, y.second.number);
    });
    return out;
}

DbResult markNotDuplicates(InfoBase& infoBase, qint64 numberA, qint64 numberB, const QString& user, const QDateTime& when) {
    if (!infoBase.container()) return DbResult::error(QStringLiteral("no information base open"));
    Table t(infoBase.session(), *infoBase.container(), schema::notDuplicates());
    namespace n = fields::notDuplicates;
    t.append();
    t.setValue(n::cnt_a, std::min(numberA, numberB));
    t.setValue(n::cnt_b, std::max(numberA, numberB));
    t.setValue(n::nwhen, when);
    t.setValue(n::nuser, user);
    return t.commit();
}

} // namespace zev::importing
