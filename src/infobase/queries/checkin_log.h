#pragma once
// The check-in log of the door. Every scan is one row, never changed or removed: an entry, a repeat of a card
// already inside, or an annulment naming the entry it cancels. The card's present mark prNN follows from the
// log in the same commit, so the lists and counts that read the card see the door at once.
//
// The mark is a field the door owns: writing it does not raise the card's version, so a card open in
// "Modifica" on another workstation is neither waited for nor made to conflict, and the edit's own store,
// which writes only the fields it changed, puts back the log's mark should it have changed prNN itself.
#include "infobase/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace zev {

class Database;
struct TableChanges;

// One scan as a station makes it.
struct ScanRecord {
    qint64 card = 0;
    int slot = 0;       // the event, 1 .. 10
    int station = 0;    // the workstation number
    QString scanId;     // unique for every scan, made by the station (kept in its own file while offline)
    QDateTime when;     // by the station's clock
    QString entrance;   // "B", "Principale", ...
    QString user;
    // A walk-in the office lets in: the card need not be invited (it must still be a card not deleted).
    bool walkIn = false;
};

// What the store found about the card scanned.
struct CardAtDoor {
    qint64 card = 0;
    QString titolo, cognome, nome, ente;
    int persons = 1; // npNN, at least one
};

struct ScanOutcome {
    enum class Verdict {
        Entered,  // the first live entry of the card for the event
        Repeat,   // the card was already inside: the first entry stands, the scan is recorded as a repeat
        NotInvited,
        NotFound,
        Deleted,
        Known,    // a scan id already in the log (a merge done twice): nothing changed
    };
    Verdict verdict = Verdict::NotFound;
    CardAtDoor card;
    QDateTime firstAt;      // Repeat: when the standing entry was scanned
    QString firstEntrance;  // Repeat: where
    DbResult result;        // the store's failure; the verdict means nothing when it failed
};

// Decides one scan inside one write: validity first (the card, its deleted mark, its invitation), then the
// repeat, by the unique rule on the live entry, so two entrances scanning the same card at once get one entry.
ScanOutcome recordScan(Database& db, const ScanRecord& scan);

struct AnnulOutcome {
    enum class Verdict { Annulled, NotLive, Unknown, Known };
    Verdict verdict = Verdict::Unknown;
    DbResult result;
};
// Cancels the live entry with the scan id `entryScanId` by a row of its own (`by` names the station, its new
// scan id, moment and user); the card's present mark goes back to 0 in the same commit.
AnnulOutcome annulEntry(Database& db, const QString& entryScanId, const ScanRecord& by);

struct CheckinRow {
    qint64 rid = 0;
    qint64 card = 0;
    int slot = 0;
    int station = 0;
    QString scanId;
    QDateTime when;
    QChar kind;        // 'E', 'R', 'A', 'X' (the event's invitations were reset)
    QString cancels;
    int persons = 0;
    QString entrance;
    QString user;
    bool annulled = false; // an entry that an annulment cancels
    QString cognome, nome; // of the card, as it is stored now
};

// The rows of the log of one event (0: every event) in the order they were written, handed one at a time.
DbResult readCheckinLog(Database& db, int slot, const std::function<void(const CheckinRow&)>& onRow);
// The last `count` rows of one event, newest first; only one station's when `station` is not 0.
QList<CheckinRow> lastScans(Database& db, int slot, int station, int count, DbResult* result = nullptr);

struct DoorCounts {
    qint64 invited = 0;          // cards not marked deleted with eNN = 1
    qint64 answered = 0;         // among them, those with ceNN or cnNN
    qint64 confirmed = 0;        // the sum of ceNN over them
    qint64 confirmedPersons = 0; // the sum of npNN over the confirmed ones
    qint64 present = 0;          // live entries of the event
    qint64 presentPersons = 0;   // the persons they let in
};
DoorCounts doorCounts(Database& db, int slot, DbResult* result = nullptr);

// The moments of the live entries of one event with their persons, in time order (for the chart).
QList<QPair<QDateTime, int>> liveEntryMoments(Database& db, int slot, DbResult* result = nullptr);

// Inside the write that stores a change set: the cards whose present mark the change set cleared get it back
// where the log holds their live entry.
DbResult keepDoorMarks(Database& db, const TableChanges& cards);

// Inside the write that stores a change set: the reset of an event's invitations over the whole card file (its
// eNN set to 0 everywhere) closes the event's entries at the door, by a row of the log, so the event held next
// in the same slot starts with nobody inside. The present marks stay as the reset leaves them.
DbResult closeDoorRounds(Database& db, const TableChanges& cards, const QDateTime& when);

// A new scan id, unique across stations.
QString newScanId();

} // namespace zev
